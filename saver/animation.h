// The idle animation's tick: the logo turning about its vertical axis in the
// preview and, with the caption under it, when no picture is found. Pure:
// which elements to draw where, from the frame index and the pause counter.
#pragma once
#include <cstdint>

// Elements 0 to 9 are the logo's frames (0 and 9 face-on), element 10 the
// caption; element i is bitmap resource i + 1.
constexpr int kLogoFrames = 10;
constexpr int kCaptionElement = 10;
constexpr int kAnimationElements = 11;

struct AnimationState {
  int32_t frame = 0;
  int32_t pause = 0;  // ticks left that draw nothing
};

struct AnimationDraw {
  int32_t element;
  int32_t x;
  int32_t y;
};

struct AnimationStep {
  int32_t count;  // 0, 1 or 2 draws, in this order
  AnimationDraw draws[2];
};

// One tick. The preview draws the logo at (0, 28); the no-images mode draws
// the caption and then the logo around a third of the screen's height. After
// the last frame the logo rests face-on for ten ticks and turns again from
// frame 1.
AnimationStep AnimationTick(AnimationState& state, bool preview, int32_t screenWidth, int32_t screenHeight);
