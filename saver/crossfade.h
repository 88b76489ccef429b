// The change between two moving slides with "motion": the picture on screen
// fades into the new one over a fixed time, computed here rather than by
// the system (AlphaBlend is missing from Windows 95 and NT 4).
#pragma once
#include <cstdint>

#include "saver/blend_bytes.h"

constexpr double kCrossfadeMs = 1000;

// The new picture's weight for BlendBytes, 0 to kBlendWhole, elapsedMs
// into the fade: in proportion to the time, rounded, and kBlendWhole from
// kCrossfadeMs on.
int32_t FadeWeight(double elapsedMs);
