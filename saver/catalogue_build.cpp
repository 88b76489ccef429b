#include "saver/catalogue_build.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "imagelib/imagelib.h"
#include "saver/catalogue.h"
#include "saver/current_path.h"
#include "saver/file_type.h"
#include "saver/folder_listing.h"
#include "saver/settings.h"

namespace {

// The working directory's text without a trailing backslash (a drive root
// C:\ becomes C:, so joined paths have one separator); false when it does
// not fit the 259 characters of a path.
bool ReadFolderText(char (&folder)[259]) {
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return false;
  if (length > 1 && folder[length - 1] == '\\') folder[length - 1] = '\0';
  return true;
}

// Identifies a directory however it was reached, so a link that leads back
// up is noticed.
struct DirectoryId {
  DWORD volume, high, low;
  bool operator==(const DirectoryId& o) const { return volume == o.volume && high == o.high && low == o.low; }
};

bool CurrentDirectoryId(DirectoryId* id) {
  HANDLE handle = CreateFileA(".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (ok) *id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return ok;
}

// Whether the picture passes the minimum-size filter. A file that cannot be
// opened, or a JPEG whose header cannot be read, has no size to pass it.
bool LargeEnough(const char* path, FileType type, const SaverSettings& settings) {
  ImgFile file = ImgOpenFile(path);
  if (!file) return false;
  int32_t width = 0, height = 0, bits = 0;
  const bool read = type == FileType::Jpeg ? ImgGetJpegInfo(file, &width, &height, &bits) != 0
                                           : (ImgGetBmpInfo(file, &width, &height, &bits), true);
  ImgCloseFile(file);
  return read && width >= settings.minsizex && height >= settings.minsizey;
}

bool Wanted(const char* name, const SaverSettings& settings) {
  if (std::strlen(name) <= 4) return false;
  switch (FileTypeOf(name)) {
    case FileType::Jpeg:
      return settings.jpg == 1;
    case FileType::Bmp:
      return settings.bmp == 1;
    default:
      return false;
  }
}

void ScanFolder(const char* folder, std::vector<DirectoryId>& ancestors, const SaverSettings& settings) {
  FolderListing listing;
  if (!OpenListing(listing)) return;
  FolderEntry found;
  while (NextEntry(listing, found)) {
    const char* name = found.name;
    if (found.directory) {
      // The sub-folder's text is built from the name it was entered by: the
      // platform's own text of it may hold characters the code page lacks.
      char inner[259];
      const int length = std::snprintf(inner, sizeof inner, "%s\\%s", folder, name);
      if (name[0] == '.' || settings.recurse != 1 || length < 0 || length >= static_cast<int>(sizeof inner) ||
          !SetCurrentDirectoryA(name)) {
        continue;
      }
      DirectoryId id;
      const bool known = CurrentDirectoryId(&id);
      bool loop = false;
      for (const DirectoryId& a : ancestors) loop = loop || (known && a == id);
      if (!loop) {
        if (known) ancestors.push_back(id);
        ScanFolder(inner, ancestors, settings);
        if (known) ancestors.pop_back();
      }
      SetCurrentDirectoryA("..");
      continue;
    }
    if (!Wanted(name, settings)) continue;
    // A path longer than the current path holds is skipped, never cut into
    // another path.
    const int length = std::snprintf(CurrentPath, kCurrentPathSize, "%s\\%s", folder, name);
    if (length < 0 || length >= kCurrentPathSize) continue;
    if (settings.minsize == 1 && !LargeEnough(CurrentPath, FileTypeOf(name), settings)) continue;
    if (!AppendEntry(CurrentPath)) break;
  }
  CloseListing(listing);
}

}  // namespace

int32_t BuildCatalogue(const SaverSettings& settings) {
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  ClearEntries();
  char folder[259];
  if (SetCurrentDirectoryA(settings.dir) && ReadFolderText(folder)) {
    if (settings.useimagelist != 0) {
      ReadImageList(settings.imagelist);
    } else {
      std::vector<DirectoryId> ancestors;
      DirectoryId top;
      if (CurrentDirectoryId(&top)) ancestors.push_back(top);
      ScanFolder(folder, ancestors, settings);
    }
    if (Catalogue.count > 0) SortCatalogue();
  }
  SetCursor(previous);
  return Catalogue.count;
}
