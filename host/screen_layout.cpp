/*
 * Turns the system's screen metrics into rectangles relative to the saver window: the window takes
 * the virtual screen's rectangle, and each monitor, primary first, is shifted by the window's
 * corner.
 */
#include "host/screen_layout.h"

namespace {

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

}  // namespace

ScreenLayout LayoutScreens(const ScreenRect& virtualScreen, int32_t primaryWidth, int32_t primaryHeight,
                           const ScreenRect* found, int32_t foundCount) {
  ScreenLayout layout = {};
  const bool known = virtualScreen.width > 0 && virtualScreen.height > 0;
  layout.window = known ? virtualScreen : ScreenRect{0, 0, primaryWidth, primaryHeight};
  // Example: a 1920 by 1080 primary with a 1280 by 1024 monitor on its left gives the window
  // {-1280, 0, 3200, 1080}, the primary {1280, 0, 1920, 1080} and the other monitor {0, 0, 1280,
  // 1024}.
  layout.primary = {-layout.window.left, -layout.window.top, primaryWidth, primaryHeight};
  layout.monitors[0] = layout.primary;
  layout.monitorCount = 1;
  // Without a virtual screen only the primary screen is covered.
  const ScreenRect primaryOnScreen = {0, 0, primaryWidth, primaryHeight};
  for (int32_t i = 0; known && i < foundCount && layout.monitorCount < kMaxMonitors; ++i) {
    // The listed primary, matched by its exact rectangle, is skipped, as are empty monitors.
    if (SameRect(found[i], primaryOnScreen) || found[i].width <= 0 || found[i].height <= 0) continue;
    layout.monitors[layout.monitorCount++] = {found[i].left - layout.window.left, found[i].top - layout.window.top,
                                              found[i].width, found[i].height};
  }
  return layout;
}
