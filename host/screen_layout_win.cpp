/*
 * Reads the virtual screen, the primary size and the monitor list from the system, and passes them
 * to LayoutScreens.
 */
#include <windows.h>

#include "host/proc_address.h"
#include "host/screen_layout.h"

namespace {

struct FoundMonitors {
  ScreenRect rects[kMaxMonitors];
  int32_t count;
};

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM context) {
  auto* found = reinterpret_cast<FoundMonitors*>(context);
  // At most kMaxMonitors rectangles are held; enumeration stops there and keeps the first ones
  // listed.
  if (found->count == kMaxMonitors) return FALSE;
  // System rectangles give right and bottom edges; these become widths and heights.
  found->rects[found->count++] = {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
  return TRUE;
}

}  // namespace

ScreenLayout ReadScreenLayout() {
  // Windows 95 and NT 4.0 know no virtual screen and answer 0, and have no
  // EnumDisplayMonitors: it is looked up, never imported.
  const ScreenRect virtualScreen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                    GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  using EnumMonitors = BOOL(WINAPI*)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
  // user32.dll is already in use by the program, so GetModuleHandleA finds it. Without the
  // function, found stays empty and only the primary is listed.
  const auto enumerate = ProcAddress<EnumMonitors>(GetModuleHandleA("user32.dll"), "EnumDisplayMonitors");
  FoundMonitors found = {};
  if (enumerate) enumerate(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&found));
  return LayoutScreens(virtualScreen, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), found.rects,
                       found.count);
}
