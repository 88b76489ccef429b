#include <windows.h>

#include "host/screen_layout.h"

ScreenLayout ReadScreenLayout() {
  // Windows 95 and NT 4.0 know no virtual screen and answer 0.
  const ScreenRect virtualScreen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                    GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  return LayoutScreens(virtualScreen, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}
