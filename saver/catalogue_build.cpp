#include "saver/catalogue_build.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "host/windows_family.h"
#include "imagelib/imagelib.h"
#include "saver/current_path.h"
#include "saver/folder_listing.h"
#include "saver/path_text.h"
#include "saver/path_text_win.h"
#include "saver/picture_formats.h"
#include "saver/picture_reader.h"

namespace {

// A folder however it was reached. Beside the volume and the file index, its
// creation time: Wine gives every Unix file system under one drive letter
// the same volume number, so two folders' indexes can meet there.
struct FolderId {
  DWORD volume, high, low, createdHigh, createdLow;
  bool operator<(const FolderId& o) const {
    return std::tie(volume, high, low, createdHigh, createdLow) <
           std::tie(o.volume, o.high, o.low, o.createdHigh, o.createdLow);
  }
};

// False when the folder cannot be opened as an object of its own, as on the
// Windows 95 family, which has no links to lead anywhere twice.
bool FolderIdOf(const char* folder, FolderId* id) {
  // The trailing backslash names the folder itself: "C:" alone is the
  // current folder of drive C:.
  const std::string path = std::string(folder) + "\\";
  HANDLE handle =
      OpenExistingPath(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (ok) {
    *id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, info.ftCreationTime.dwHighDateTime,
           info.ftCreationTime.dwLowDateTime};
  }
  return ok;
}

// The picture's size for the minimum-size filter; false when it has none: a
// file that cannot be opened, or one whose header cannot be read.
bool ProbeSize(const char* path, int32_t* width, int32_t* height) {
  ImgFile file = OpenPicture(path);
  if (!file) return false;
  const bool read = ProbePicture(file, FileTypeOf(path), width, height);
  ImgCloseFile(file);
  return read;
}

struct Scan {
  const SaverSettings& settings;
  ImageCatalogue& out;
  ScanControl& control;
  ScanMemory* memory;
  // "allnames" on Windows NT: names in any script, and folders and paths as
  // long as the current path holds; else names in the code page and the
  // limits of the ANSI file functions.
  bool anyName;
  size_t folderSize, pathSize;
  // A folder can be reached twice only through a link. Until the first link
  // the folders entered are only noted (opening each to learn its identity
  // would cost more than the scan); from then on every folder is known by
  // its identity.
  std::vector<std::string> beforeLinks;
  bool linked = false;
  std::set<FolderId> entered;
  bool full = false;  // no memory for another entry
};

// Whether the file passes the minimum-size filter, from the last scan's
// probe of it when it has not changed since.
bool LargeEnough(Scan& scan, const char* path, const FolderEntry& found, CachedFile& seen) {
  const CachedFile* known =
      scan.memory && scan.memory->known ? KnownProbe(*scan.memory->known, path, found.size, found.written) : nullptr;
  int32_t width = 0, height = 0;
  bool readable;
  if (known) {
    readable = (known->flags & kCachedReadable) != 0;
    width = known->width;
    height = known->height;
  } else {
    readable = ProbeSize(path, &width, &height);
  }
  seen.width = width;
  seen.height = height;
  seen.flags |= kCachedProbed | (readable ? kCachedReadable : 0);
  return readable && width >= scan.settings.minsizex && height >= scan.settings.minsizey;
}

bool Stopped(const Scan& scan) { return scan.control.stop != 0 || scan.full; }

// True the first time a folder is reached; a folder without an identity is
// always entered.
bool FirstVisit(Scan& scan, const char* folder, bool link) {
  if (!scan.linked && !link) {
    scan.beforeLinks.push_back(folder);
    return true;
  }
  if (!scan.linked) {
    scan.linked = true;
    FolderId id;
    for (const std::string& before : scan.beforeLinks) {
      if (FolderIdOf(before.c_str(), &id)) scan.entered.insert(id);
    }
    scan.beforeLinks.clear();
  }
  FolderId id;
  return !FolderIdOf(folder, &id) || scan.entered.insert(id).second;
}

void ScanFolder(Scan& scan, const char* folder, int depth) {
  FolderListing listing;
  if (!OpenListing(listing, folder, scan.anyName)) return;
  FolderEntry found;
  while (!Stopped(scan) && NextEntry(listing, found)) {
    const char* name = found.name;
    if (found.directory) {
      // The sub-folder's text is built from the name it was listed by: the
      // platform's own text of it may hold characters the code page lacks.
      char inner[kCurrentPathSize];
      if (name[0] == '.' || scan.settings.recurse != 1 || depth >= kMaxScanDepth) continue;
      if (!JoinPath(folder, name, found.utf8, inner, scan.folderSize) || !FirstVisit(scan, inner, found.link)) continue;
      ScanFolder(scan, inner, depth + 1);
      continue;
    }
    if (!ListedFormat(name, scan.settings)) continue;
    // A path longer than the current path holds is skipped, never cut into
    // another path.
    char path[kCurrentPathSize];
    if (!JoinPath(folder, name, found.utf8, path, scan.pathSize)) continue;
    CachedFile seen;
    seen.size = found.size;
    seen.written = found.written;
    const bool listed = scan.settings.minsize != 1 || LargeEnough(scan, path, found, seen);
    if (listed && !AppendEntry(scan.out, path)) {
      scan.full = true;
      break;
    }
    if (listed) InterlockedIncrement(&scan.control.found);
    if (scan.memory && scan.memory->seen && (listed || seen.flags)) {
      seen.path = path;
      seen.flags |= listed ? kCachedListed : 0;
      scan.memory->seen->push_back(std::move(seen));
    }
  }
  CloseListing(listing);
}

// Whether to read the list file as UTF-8 ("allnames"): when it starts with a
// byte-order mark or is well-formed UTF-8 throughout (as a file of ASCII
// alone is, which reads the same either way, but for its paths of MAX_PATH
// characters or more). The file is read from its start again after.
bool Utf8List(std::FILE* list) {
  char bytes[4096];
  Utf8Check check;
  bool marked = false;
  for (size_t read, total = 0; check.valid && (read = std::fread(bytes, 1, sizeof bytes, list)) > 0; total += read) {
    const size_t markLength = sizeof kUtf8ByteOrderMark - 1;
    if (total == 0) marked = read >= markLength && std::memcmp(bytes, kUtf8ByteOrderMark, markLength) == 0;
    FeedUtf8(check, bytes, read);
  }
  std::rewind(list);
  return marked || WellFormedUtf8(check);
}

// The list file, relative to the picture folder unless its name is a full
// path, and read only when it is a regular file on a disk: a device (COM1,
// AUX, \\.\COM1) would block the reads for ever.
void ReadListFile(const char* name, const char* folder, bool anyName, ImageCatalogue& out) {
  char path[kFolderTextSize + MAX_PATH + 2];
  const bool full = name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':');
  wsprintfA(path, full ? "%s" : "%s\\%s", full ? name : folder, name);
  char resolved[MAX_PATH];
  char* namePart = nullptr;
  const DWORD length = GetFullPathNameA(path, MAX_PATH, resolved, &namePart);
  // The system names a device "\\.\NAME" however the name was written.
  if (length == 0 || length >= MAX_PATH || std::strncmp(resolved, "\\\\.\\", 4) == 0) return;
  HANDLE file = CreateFileA(resolved, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return;
  }
  // The run-time's text mode from here on, as a list file has always been read.
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_TEXT);
  if (descriptor < 0) {
    CloseHandle(file);
    return;
  }
  std::FILE* list = _fdopen(descriptor, "rt");
  if (!list) {
    _close(descriptor);
    return;
  }
  if (anyName && Utf8List(list)) {
    ReadUtf8ImageList(out, list, PathTextOfUtf8);
  } else {
    ReadImageList(out, list);
  }
  std::fclose(list);
}

}  // namespace

bool PictureFolderText(const char* dir, char (&folder)[kFolderTextSize]) {
  char full[MAX_PATH];
  char* namePart = nullptr;
  const DWORD length = dir[0] ? GetFullPathNameA(dir, MAX_PATH, full, &namePart) : 0;
  if (length == 0 || length >= MAX_PATH) return false;
  const DWORD attributes = GetFileAttributesA(full);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // Without a trailing backslash (a drive root C:\ becomes C:), so joined
  // paths have one separator.
  if (length > 1 && full[length - 1] == '\\') full[length - 1] = '\0';
  if (std::strlen(full) >= sizeof folder) return false;
  std::strcpy(folder, full);
  return true;
}

bool ScanCatalogue(const SaverSettings& settings, ImageCatalogue& out, ScanControl& control, ScanMemory* memory) {
  char folder[kFolderTextSize];
  const bool anyName = settings.allnames != 0 && !IsWindows95Family();
  if (PictureFolderText(settings.dir, folder)) {
    if (settings.useimagelist != 0) {
      ReadListFile(settings.imagelist, folder, anyName, out);
      InterlockedExchange(&control.found, out.count);
      for (CatalogueEntry* entry = out.head; memory && memory->seen && entry; entry = entry->next) {
        CachedFile seen;
        seen.path = entry->path;
        seen.flags = kCachedListed;
        memory->seen->push_back(std::move(seen));
      }
    } else {
      Scan scan{settings, out, control, memory, anyName, anyName ? kCurrentPathSize : kFolderTextSize,
                anyName ? kCurrentPathSize : kAnsiPathSize, {}, false, {}};
      FirstVisit(scan, folder, false);
      ScanFolder(scan, folder, 0);
    }
  }
  if (control.stop != 0) {
    ClearEntries(out);
    return false;
  }
  if (out.count > 0) SortCatalogue(out);
  return true;
}

int32_t BuildCatalogue(const SaverSettings& settings) {
  ImageCatalogue built;
  ScanControl control;
  ScanCatalogue(settings, built, control, nullptr);
  ReplaceEntries(built);
  SetCurrentDirectoryA(settings.dir);
  return Catalogue.count;
}
