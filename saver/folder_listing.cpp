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

template <typename FindData>
void Describe(const FindData& data, FolderEntry& entry) {
  entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  entry.size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  entry.written = static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
}

}  // namespace

bool ExactAnsiName(const wchar_t* name, char (&out)[MAX_PATH]) { return ExactNameInCodePage(GetACP(), name, out); }

bool ExactNameInCodePage(UINT codePage, const wchar_t* name, char (&out)[MAX_PATH]) {
  // Every ANSI code page holds ASCII as it is: most names need no converter.
  size_t i = 0;
  for (; name[i] && name[i] < 0x80 && i < MAX_PATH - 1; ++i) out[i] = static_cast<char>(name[i]);
  if (!name[i]) {
    out[i] = '\0';
    return true;
  }
  if (codePage != CP_UTF8) {
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, name, -1, out, sizeof out, nullptr, &usedDefault);
    return length > 0 && !usedDefault;
  }
  // A lone surrogate would become U+FFFD: the name must come back as it was.
  const int length = WideCharToMultiByte(CP_UTF8, 0, name, -1, out, sizeof out, nullptr, nullptr);
  wchar_t back[MAX_PATH];
  if (length <= 0 || MultiByteToWideChar(CP_UTF8, 0, out, -1, back, MAX_PATH) <= 0) return false;
  for (i = 0; name[i] && back[i] == name[i]; ++i) {
  }
  return back[i] == name[i];
}

bool OpenListing(FolderListing& listing, const char* folder) {
  listing = FolderListing{};
  listing.wide = !IsWindows95Family();
  // The folder texts of the scan are shorter than 259 characters; the
  // system says whether the pattern is too long for it.
  char pattern[MAX_PATH + 8];
  if (lstrlenA(folder) >= MAX_PATH) return false;
  wsprintfA(pattern, "%s\\*.*", folder);
  if (listing.wide) {
    wchar_t widePattern[MAX_PATH + 8];
    if (!MultiByteToWideChar(CP_ACP, 0, pattern, -1, widePattern, MAX_PATH + 8)) return false;
    listing.search = FindFirstFileW(widePattern, &listing.wideData);
  } else {
    listing.search = FindFirstFileA(pattern, &listing.ansiData);
  }
  listing.pending = listing.search != INVALID_HANDLE_VALUE;
  return listing.pending;
}

bool NextEntry(FolderListing& listing, FolderEntry& entry) {
  for (;;) {
    if (!listing.pending && !Advance(listing)) return false;
    listing.pending = false;
    if (!listing.wide) {
      lstrcpynA(entry.name, listing.ansiData.cFileName, sizeof entry.name);
      Describe(listing.ansiData, entry);
      return true;
    }
    if (AnsiNameOf(listing.wideData, entry.name)) {
      Describe(listing.wideData, entry);
      return true;
    }
  }
}

void CloseListing(FolderListing& listing) {
  if (listing.search != INVALID_HANDLE_VALUE) FindClose(listing.search);
  listing.search = INVALID_HANDLE_VALUE;
}
