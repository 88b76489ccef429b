// A saver whose hook RegisterSaverClasses faults, linked with the real host,
// to show what the host's exception guard does. (A fault inside a window
// procedure would not do: Wine, like Windows, swallows faults in callbacks.)
#include "host/saver_hooks.h"

extern "C" LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultSaverProc(window, message, wParam, lParam);
}

extern "C" BOOL WINAPI ScreenSaverConfigureDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

extern "C" BOOL WINAPI RegisterSaverClasses(HINSTANCE) {
  *static_cast<volatile int*>(nullptr) = 1;
  return TRUE;
}

bool SaverWorkersRunning() { return false; }
