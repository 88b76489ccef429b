// Where a reveal or a clearing wipe draws: the caller's back buffer and what
// the engine needs to know about its target. The slide show owns a
// screen-sized one, the effects dialog a preview-sized one.
//
// The engine reads the owner's struct through a reference for the whole
// effect, never a copy: a message check inside the effect can dispatch the
// window's destruction, whose handler releases the back buffer and sets
// backBuffer to null, and the engine must see that at once.
#pragma once
#include <windows.h>

#include <cstdint>

struct EffectTarget {
  HDC backBuffer = nullptr;  // width x height memory surface; null once released
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;  // where the target lies on the window (the primary monitor's place)
  int32_t top = 0;
  int32_t colourDepth = 0;     // 8 or less: a palette display (0: no saver window)
  HPALETTE palette = nullptr;  // the slide's palette on palette displays
  const char* caption = nullptr;  // the name drawn in the caption bar, or null for none
  // Draws the caption on the target's context instead of the bar of
  // CaptionBar (null: that bar).
  void (*drawCaption)(HDC dc, const EffectTarget& target) = nullptr;
  // The quit flag and the one-message pump that sets it: the pump returns 1,
  // leaving the quit message queued, when the quit waits.
  const int32_t* quitFlag = nullptr;
  int32_t (*pumpMessage)() = nullptr;
  // How the effect waits between its steps; null runs it without waiting
  // (tests that check what an effect draws, not how long it takes).
  void (*pause)(int32_t ms) = nullptr;
};
