// The 41 numbered transition patterns: 0 is one full copy, 1 to 40 the
// reveal effects. A clearing wipe runs the same pattern through a canvas
// that fills black.
#pragma once

#include "effects/canvas.h"

constexpr int kEffectCount = 40;

// Runs pattern `effect` on a width x height target; numbers outside 0..40
// draw nothing.
void RunPattern(int effect, Canvas& canvas, int width, int height);
