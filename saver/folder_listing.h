// The entries of a folder, each under a name that the ANSI file functions
// open as that very entry.
//
// Windows hands an ANSI program "best-fit" names for characters its code page
// lacks (an "Omega" for a file named with the Greek letter, which may be
// another file) or names with "?" that open nothing. So on Windows NT the
// listing reads the directory with the wide-character functions and keeps a
// name only when it converts exactly; otherwise it takes the entry's 8.3
// short name, and skips the entry when the volume has none. The Windows 95
// family, whose wide-character functions are stubs, lists with the ANSI ones.
#pragma once
#include <windows.h>

#include <cstdint>

struct FolderListing {
  HANDLE search = INVALID_HANDLE_VALUE;
  bool wide = false;
  bool pending = false;  // the entry found by the last search call is unread
  WIN32_FIND_DATAW wideData;
  WIN32_FIND_DATAA ansiData;
};

struct FolderEntry {
  char name[MAX_PATH];
  bool directory;
  bool link;          // a symbolic link, junction or other reparse point
  uint64_t size;      // bytes
  uint64_t written;   // last write time, 100 ns units since 1601
};

// Starts listing the folder whose full path is `folder` (no trailing
// backslash); false when it cannot be read.
bool OpenListing(FolderListing& listing, const char* folder);
// The next entry that has an ANSI name; false at the end.
bool NextEntry(FolderListing& listing, FolderEntry& entry);
void CloseListing(FolderListing& listing);

// The exact ANSI form of a wide-character name, or false when the code page
// cannot hold it (a default character or a best-fit one would be needed).
bool ExactAnsiName(const wchar_t* name, char (&out)[MAX_PATH]);
// The same in the given code page. UTF-8 (which Windows 10 and 11 offer as
// the ANSI code page) holds every name that is valid UTF-16; the converter
// takes neither the best-fit flag nor the default-character test for it.
bool ExactNameInCodePage(UINT codePage, const wchar_t* name, char (&out)[MAX_PATH]);
