#include "saver/cache_file.h"

#include <windows.h>

#include <cstdio>
#include <new>

#include "host/proc_address.h"

namespace {

// Larger cache files are not read: a million pictures take about 90 MB.
constexpr DWORD kMaxCacheBytes = 256u << 20;
constexpr int kLocalAppData = 0x1C;  // CSIDL_LOCAL_APPDATA
constexpr int kCreateFolder = 0x8000;  // CSIDL_FLAG_CREATE

using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

// The user's local application-data folder through SHGetFolderPathA, loaded
// at run time: Windows 95, 98 and NT 4.0 have it only with the shell's
// folder library.
bool LocalAppData(char (&folder)[MAX_PATH]) {
  for (const char* library : {"shell32.dll", "shfolder.dll"}) {
    HMODULE module = LoadLibraryA(library);
    if (!module) continue;
    const auto getFolderPath = ProcAddress<GetFolderPath>(module, "SHGetFolderPathA");
    const bool found = getFolderPath && getFolderPath(nullptr, kLocalAppData | kCreateFolder, nullptr, 0, folder) == S_OK;
    FreeLibrary(module);
    if (found) return true;
  }
  return false;
}

}  // namespace

bool CatalogueCachePath(char (&path)[MAX_PATH]) {
  char folder[MAX_PATH];
  if (LocalAppData(folder)) {
    char own[MAX_PATH];
    if (std::snprintf(own, sizeof own, "%s\\Pictavo", folder) < static_cast<int>(sizeof own)) {
      CreateDirectoryA(own, nullptr);
      if (std::snprintf(path, sizeof path, "%s\\catalogue.cache", own) < static_cast<int>(sizeof path) &&
          GetFileAttributesA(own) != INVALID_FILE_ATTRIBUTES) {
        return true;
      }
    }
  }
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return false;
  return std::snprintf(path, sizeof path, "%spictavo-catalogue.cache", folder) < static_cast<int>(sizeof path);
}

bool LoadCatalogueCache(CatalogueCache& cache) {
  cache = CatalogueCache{};
  char path[MAX_PATH];
  if (!CatalogueCachePath(path)) return false;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  bool whole = false;
  std::vector<uint8_t> bytes;
  if (GetFileType(file) == FILE_TYPE_DISK && size != INVALID_FILE_SIZE && high == 0 && size <= kMaxCacheBytes) {
    try {
      bytes.resize(size);
      DWORD read = 0;
      whole = ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
      whole = whole && DecodeCache(bytes.data(), bytes.size(), cache);
    } catch (const std::bad_alloc&) {
      cache = CatalogueCache{};
      whole = false;
    }
  }
  CloseHandle(file);
  return whole;
}

void SaveCatalogueCache(const CatalogueCache& cache) {
  char path[MAX_PATH], temporary[MAX_PATH + 8];
  if (!CatalogueCachePath(path)) return;
  // One name for every writer: a write cut short by the end of the process
  // leaves one file, which the next write takes over; a second writer at the
  // same moment finds it open and writes nothing.
  std::snprintf(temporary, sizeof temporary, "%s.new", path);
  std::vector<uint8_t> bytes;
  try {
    bytes = EncodeCache(cache);
  } catch (const std::bad_alloc&) {
    return;
  }
  HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                     written == bytes.size();
  CloseHandle(file);
  // Deleting and renaming works on every Windows (MoveFileExA is a stub on
  // the 95 family); a reader between the two finds no cache and scans.
  if (!whole || !(DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND) || !MoveFileA(temporary, path)) {
    DeleteFileA(temporary);
  }
}
