/*
 * Checks LayoutScreens against a table of monitor arrangements. Each case gives the virtual screen
 * and the monitors in the system's order, and expects a window rectangle plus monitor rectangles
 * relative to the window's origin, with the primary first. A last case feeds twenty side-by-side
 * monitors and expects the list cut at kMaxMonitors in the system's order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/screen_layout.h"

namespace {

// Two rectangles are equal when left, top, width and height all match.
bool operator==(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(ScreenLayout, TheWindowCoversTheVirtualScreenAndTheShowKeepsToThePrimary) {
  struct Case {
    const char* name;
    ScreenRect virtualScreen;
    std::vector<ScreenRect> found;  // as the system lists them
    ScreenRect window;
    std::vector<ScreenRect> monitors;  // relative to the window, the primary first
  };
  // Same 1024 x 768 size that every LayoutScreens call below receives as its two size arguments.
  const ScreenRect primary = {0, 0, 1024, 768};
  // Monitors are shifted by minus the virtual screen's origin. With the virtual screen at (-800,
  // 0), the primary at x 0 lands at 800 and the left monitor at -800 lands at 0, and the primary
  // moves to the front although listed second. An empty list yields the primary alone, and a zero
  // virtual screen falls back to a 1024 x 768 window with one monitor.
  const Case cases[] = {
      {"one monitor", {0, 0, 1024, 768}, {primary}, {0, 0, 1024, 768}, {{0, 0, 1024, 768}}},
      {"a second to the right", {0, 0, 1824, 768}, {primary, {1024, 0, 800, 600}}, {0, 0, 1824, 768},
       {{0, 0, 1024, 768}, {1024, 0, 800, 600}}},
      {"a second to the left, listed first", {-800, 0, 1824, 768}, {{-800, 0, 800, 600}, primary},
       {-800, 0, 1824, 768}, {{800, 0, 1024, 768}, {0, 0, 800, 600}}},
      {"a second above, offset", {-100, -600, 1124, 1368}, {primary, {-100, -600, 800, 600}},
       {-100, -600, 1124, 1368}, {{100, 600, 1024, 768}, {0, 0, 800, 600}}},
      {"monitors not listed", {-800, 0, 1824, 768}, {}, {-800, 0, 1824, 768}, {{800, 0, 1024, 768}}},
      {"no virtual screen (Windows 95)", {0, 0, 0, 0}, {primary, {1024, 0, 800, 600}}, {0, 0, 1024, 768},
       {{0, 0, 1024, 768}}},
  };
  for (const Case& c : cases) {
    const ScreenLayout layout =
        LayoutScreens(c.virtualScreen, 1024, 768, c.found.data(), static_cast<int32_t>(c.found.size()));
    EXPECT_TRUE(layout.window == c.window) << c.name;
    EXPECT_TRUE(layout.primary == c.monitors[0]) << c.name;
    // ASSERT ends the test on a count mismatch, so the loop never reads monitors beyond the filled
    // count.
    ASSERT_EQ(layout.monitorCount, static_cast<int32_t>(c.monitors.size())) << c.name;
    for (size_t i = 0; i < c.monitors.size(); ++i) {
      EXPECT_TRUE(layout.monitors[i] == c.monitors[i]) << c.name << " " << i;
    }
  }
  // The system's first kMaxMonitors, the primary among them.
  std::vector<ScreenRect> many = {primary};
  // Monitor i sits at x = 1024 * i, so the last one kept, index kMaxMonitors - 1, is expected at
  // (kMaxMonitors - 1) * 1024; the primary is already first, so nothing is reordered.
  for (int32_t i = 1; i < 20; ++i) many.push_back({1024 * i, 0, 1024, 768});
  const ScreenLayout layout = LayoutScreens({0, 0, 20 * 1024, 768}, 1024, 768, many.data(), 20);
  EXPECT_EQ(layout.monitorCount, kMaxMonitors);
  EXPECT_TRUE(layout.monitors[kMaxMonitors - 1] == (ScreenRect{(kMaxMonitors - 1) * 1024, 0, 1024, 768}));
}

}  // namespace
