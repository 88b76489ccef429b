// The entries of a folder, each under a name that opens that very entry.
//
// Windows hands an ANSI program "best-fit" names for characters its code page
// lacks (an "Omega" for a file named with the Greek letter, which may be
// another file) or names with "?" that open nothing. So on Windows NT the
// listing reads the directory with the wide-character functions and keeps a
// name that the code page holds exactly; any other comes in UTF-8, to be
// opened with the wide-character functions, when the listing takes names in
// any script ("allnames"), else by the entry's 8.3 short name, and the entry
// is skipped when it has neither. The Windows 95 family, whose
// wide-character functions are stubs, lists with the ANSI ones.
#pragma once
#include <windows.h>

#include <cstdint>

struct FolderListing {
  HANDLE search = INVALID_HANDLE_VALUE;
  bool wide = false;
  bool anyName = false;  // names the code page cannot hold come in UTF-8
  bool pending = false;  // the entry found by the last search call is unread
  WIN32_FIND_DATAW wideData;
  WIN32_FIND_DATAA ansiData;
};

// A name of MAX_PATH UTF-16 units takes three bytes for each in UTF-8.
constexpr int kEntryNameSize = 3 * MAX_PATH;

struct FolderEntry {
  char name[kEntryNameSize];
  bool utf8;          // the name is UTF-8, not ANSI
  bool directory;
  bool link;          // a symbolic link, junction or other reparse point
  uint64_t size;      // bytes
  uint64_t written;   // last write time, 100 ns units since 1601
};

// Starts listing the folder whose full path is `folder` (path text, no
// trailing backslash), with names in any script when anyName holds; false
// when it cannot be read.
bool OpenListing(FolderListing& listing, const char* folder, bool anyName);
// The next entry that has a name to open it by; false at the end.
bool NextEntry(FolderListing& listing, FolderEntry& entry);
void CloseListing(FolderListing& listing);
