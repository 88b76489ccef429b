// Which family of Windows the program runs on.
#pragma once
#include <windows.h>

// Windows 95, 98 and Me (platform id 1), where the wide-character functions
// and MoveFileExA are stubs that fail.
inline bool IsWindows95Family() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}
