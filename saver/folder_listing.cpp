/*
 * Walks a folder's entries with FindFirstFile and FindNextFile, using the wide functions except on
 * the Windows 95 family. OpenListing reads the first entry and marks it pending. NextEntry hands
 * out that pending entry before advancing, and skips wide entries that have no name to open them
 * by. CloseListing ends the search and may also be called after a failed open.
 */
#include "saver/folder_listing.h"

#include <string>

#include "host/windows_family.h"
#include "saver/path_text_win.h"

namespace {

bool Advance(FolderListing& listing) {
  return listing.wide ? FindNextFileW(listing.search, &listing.wideData) != 0
                      : FindNextFileA(listing.search, &listing.ansiData) != 0;
}

// The name of the current entry: exact ANSI, else UTF-8 when any name is
// taken, else its 8.3 name; false when it has none of them.
bool NameOf(const WIN32_FIND_DATAW& data, bool anyName, FolderEntry& entry) {
  entry.utf8 = false;
  if (ExactAnsiName(data.cFileName, entry.name, sizeof entry.name)) return true;
  if (anyName && ExactNameInCodePage(CP_UTF8, data.cFileName, entry.name, sizeof entry.name)) {
    entry.utf8 = true;
    return true;
  }
  // Last comes the 8.3 short name, only when the file system recorded one, and it too must be
  // exact ANSI.
  return data.cAlternateFileName[0] && ExactAnsiName(data.cAlternateFileName, entry.name, sizeof entry.name);
}

template <typename FindData>
void Describe(const FindData& data, FolderEntry& entry) {
  entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // Sizes and times come as two 32-bit halves, joined high word first.
  entry.size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  entry.written = static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
}

}  // namespace

bool OpenListing(FolderListing& listing, const char* folder, bool anyName) {
  // The reset comes first, so a failed open leaves search at INVALID_HANDLE_VALUE, which
  // CloseListing then skips.
  listing = FolderListing{};
  listing.wide = !IsWindows95Family();
  listing.anyName = anyName;
  if (listing.wide) {
    std::string pattern = folder;
    pattern += "\\*.*";
    listing.search = FindFirstFileW(WideFilePath(pattern.c_str()).c_str(), &listing.wideData);
  } else {
    // The Windows 95 family opens no path of MAX_PATH characters or more.
    char pattern[MAX_PATH + 8];
    if (lstrlenA(folder) >= MAX_PATH) return false;
    wsprintfA(pattern, "%s\\*.*", folder);
    listing.search = FindFirstFileA(pattern, &listing.ansiData);
  }
  listing.pending = listing.search != INVALID_HANDLE_VALUE;
  return listing.pending;
}

bool NextEntry(FolderListing& listing, FolderEntry& entry) {
  for (;;) {
    // The first call takes the entry FindFirstFile already read instead of advancing past it.
    if (!listing.pending && !Advance(listing)) return false;
    listing.pending = false;
    if (!listing.wide) {
      // The ANSI branch copies the name as found, truncated to the buffer, and never skips an
      // entry.
      lstrcpynA(entry.name, listing.ansiData.cFileName, sizeof entry.name);
      entry.utf8 = false;
      Describe(listing.ansiData, entry);
      return true;
    }
    if (NameOf(listing.wideData, listing.anyName, entry)) {
      Describe(listing.wideData, entry);
      return true;
    }
  }
}

void CloseListing(FolderListing& listing) {
  if (listing.search != INVALID_HANDLE_VALUE) FindClose(listing.search);
  listing.search = INVALID_HANDLE_VALUE;
}
