#include <gtest/gtest.h>

#include "host/screen_layout.h"

namespace {

bool operator==(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(ScreenLayout, TheWindowCoversTheVirtualScreenAndTheShowKeepsToThePrimary) {
  struct Case {
    const char* name;
    ScreenRect virtualScreen;
    ScreenRect window;
    ScreenRect primary;
  };
  const Case cases[] = {
      {"one monitor", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {"a second to the right", {0, 0, 1824, 768}, {0, 0, 1824, 768}, {0, 0, 1024, 768}},
      {"a second to the left", {-800, 0, 1824, 768}, {-800, 0, 1824, 768}, {800, 0, 1024, 768}},
      {"a second above, offset", {-100, -600, 1124, 1368}, {-100, -600, 1124, 1368}, {100, 600, 1024, 768}},
      {"no virtual screen (Windows 95)", {0, 0, 0, 0}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    const ScreenLayout layout = LayoutScreens(c.virtualScreen, 1024, 768);
    EXPECT_TRUE(layout.window == c.window) << c.name;
    EXPECT_TRUE(layout.primary == c.primary) << c.name;
  }
}

}  // namespace
