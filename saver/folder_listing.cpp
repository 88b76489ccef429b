#include "saver/folder_listing.h"

#include "host/windows_family.h"

namespace {

bool Advance(FolderListing& listing) {
  return listing.wide ? FindNextFileW(listing.search, &listing.wideData) != 0
                      : FindNextFileA(listing.search, &listing.ansiData) != 0;
}

// The ANSI name of the current entry: the exact conversion of its name, else
// its 8.3 name; false when it has neither.
bool AnsiNameOf(const WIN32_FIND_DATAW& data, char (&name)[MAX_PATH]) {
  if (ExactAnsiName(data.cFileName, name)) return true;
  return data.cAlternateFileName[0] && ExactAnsiName(data.cAlternateFileName, name);
}

}  // namespace

bool ExactAnsiName(const wchar_t* name, char (&out)[MAX_PATH]) {
  BOOL usedDefault = FALSE;
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, out, sizeof out, nullptr, &usedDefault);
  return length > 0 && !usedDefault;
}

bool OpenListing(FolderListing& listing) {
  listing = FolderListing{};
  listing.wide = !IsWindows95Family();
  listing.search = listing.wide ? FindFirstFileW(L"*.*", &listing.wideData) : FindFirstFileA("*.*", &listing.ansiData);
  listing.pending = listing.search != INVALID_HANDLE_VALUE;
  return listing.pending;
}

bool NextEntry(FolderListing& listing, FolderEntry& entry) {
  for (;;) {
    if (!listing.pending && !Advance(listing)) return false;
    listing.pending = false;
    if (!listing.wide) {
      lstrcpynA(entry.name, listing.ansiData.cFileName, sizeof entry.name);
      entry.directory = (listing.ansiData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      return true;
    }
    if (AnsiNameOf(listing.wideData, entry.name)) {
      entry.directory = (listing.wideData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      return true;
    }
  }
}

void CloseListing(FolderListing& listing) {
  if (listing.search != INVALID_HANDLE_VALUE) FindClose(listing.search);
  listing.search = INVALID_HANDLE_VALUE;
}
