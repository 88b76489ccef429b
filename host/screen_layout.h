// The saver's screen, from one source for the host and the show: the
// full-screen window covers the whole virtual screen (every monitor), and
// the show keeps to the primary monitor, which the system places at the
// virtual screen's origin. Other monitors may lie left of or above it, at
// negative coordinates; the window's background keeps them black.
#pragma once
#include <cstdint>

struct ScreenRect {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
};

constexpr int32_t kMaxMonitors = 16;

struct ScreenLayout {
  ScreenRect window;   // in virtual-screen coordinates
  ScreenRect primary;  // relative to the window
  // Every monitor relative to the window, the primary first; the system's
  // first kMaxMonitors.
  int32_t monitorCount;
  ScreenRect monitors[kMaxMonitors];
};

// From the virtual screen's metrics (sides of 0 where the system has none,
// as Windows 95 and NT 4.0: the window then covers the primary screen alone),
// the primary screen's size and the monitors the system lists, in
// virtual-screen coordinates (none where it cannot list them).
ScreenLayout LayoutScreens(const ScreenRect& virtualScreen, int32_t primaryWidth, int32_t primaryHeight,
                           const ScreenRect* found, int32_t foundCount);

// LayoutScreens of the system's metrics and monitors (Windows only).
ScreenLayout ReadScreenLayout();
