// The installer: carries the built screen saver and its help file as
// resources, writes both into the Windows directory, names the saver in
// system.ini and switches screen saving on. Every interaction is a message
// box without an owner.
#include <windows.h>

#include <cstdio>

#include "host/windows_family.h"
#include "installer/installer_resources.h"

namespace {

const char kCaption[] = "Install";

int Box(const char* text, UINT style) { return MessageBoxA(nullptr, text, kCaption, style); }

// Puts the written temporary file in the target's place. MoveFileExA is a
// stub that fails on the Windows 95 family: there the target goes first and
// the file is then renamed, so a failure leaves no file, never a cut one.
bool PutInPlace(const char* temporary, const char* path) {
  if (!IsWindows95Family()) return MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING) != 0;
  if (!DeleteFileA(path) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  return MoveFileA(temporary, path) != 0;
}

// Writes the whole resource to path: into a temporary file in the same
// directory first, which then replaces the target, so a write that fails or
// falls short never leaves a cut file in place of a good one.
bool WriteResource(HINSTANCE instance, int id, const char* directory, const char* path) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), "DATA");
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = found ? SizeofResource(instance, found) : 0;
  bool ok = false;
  char temporary[MAX_PATH];
  if (data && size > 0 && GetTempFileNameA(directory, "pic", 0, temporary)) {
    std::FILE* out = std::fopen(temporary, "wb");
    if (out) {
      const bool written = std::fwrite(data, 1, size, out) == size;
      ok = (std::fclose(out) == 0) && written;
    }
    ok = ok && PutInPlace(temporary, path);
    if (!ok) DeleteFileA(temporary);
  }
  if (loaded) FreeResource(loaded);
  return ok;
}

bool Exists(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace

int InstallerMain(HINSTANCE instance) {
  if (Box("Install Pictavo Screensaver (V1.8) ?    ", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 1;

  char directory[260];
  GetWindowsDirectoryA(directory, sizeof directory);
  const int length = lstrlenA(directory);
  if (length == 0 || directory[length - 1] != '\\') lstrcatA(directory, "\\");

  char helpPath[MAX_PATH + 16];
  wsprintfA(helpPath, "%s%s", directory, "pictavo.hlp");
  if (!WriteResource(instance, kHelpFileResource, directory, helpPath)) {
    Box("Write error", MB_OK | MB_ICONERROR);
    return 1;
  }

  char saverPath[MAX_PATH + 16];
  wsprintfA(saverPath, "%s%s", directory, "Pictavo.scr");
  if (Exists(saverPath)) {
    char question[MAX_PATH + 80];
    wsprintfA(question, "File : \"%s\" already exists   \n\nOverwrite this file ?", saverPath);
    if (Box(question, MB_YESNO | MB_ICONWARNING) != IDYES) {
      Box("Install aborted   ", MB_OK | MB_ICONWARNING);
      return 0;
    }
  }
  if (!WriteResource(instance, kSaverResource, directory, saverPath)) {
    Box("Write error", MB_OK | MB_ICONERROR);
    return 1;
  }

  // Without a short form (a file system that keeps none) the full path is
  // written: it names the same file.
  char shortPath[260];
  const DWORD shortLength = GetShortPathNameA(saverPath, shortPath, sizeof shortPath);
  const char* registered = shortLength > 0 && shortLength < sizeof shortPath ? shortPath : saverPath;
  WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", registered, "system.ini");
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_UPDATEINIFILE);

  Box("      Saver installed       ", MB_OK);
  return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return InstallerMain(instance); }
