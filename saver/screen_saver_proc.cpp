// The saver's window procedure. The slide show is not built yet: until it
// is, every message goes to the host's default processing, which closes the
// saver on user input.
#include "host/saver_hooks.h"

extern "C" LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultSaverProc(window, message, wParam, lParam);
}
