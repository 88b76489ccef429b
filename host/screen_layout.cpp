#include "host/screen_layout.h"

ScreenLayout LayoutScreens(const ScreenRect& virtualScreen, int32_t primaryWidth, int32_t primaryHeight) {
  ScreenLayout layout;
  const bool known = virtualScreen.width > 0 && virtualScreen.height > 0;
  layout.window = known ? virtualScreen : ScreenRect{0, 0, primaryWidth, primaryHeight};
  layout.primary = {-layout.window.left, -layout.window.top, primaryWidth, primaryHeight};
  return layout;
}
