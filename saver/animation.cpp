/*
 * Decides what one tick of the idle animation draws from the frame index and pause counter alone,
 * and draws nothing itself.
 */
#include "saver/animation.h"

namespace {
constexpr int32_t kRestTicks = 10;
}  // namespace

AnimationStep AnimationTick(AnimationState& state, bool preview, int32_t screenWidth, int32_t screenHeight) {
  AnimationStep step = {};
  if (state.pause > 0) {
    --state.pause;
    return step;
  }
  if (preview) {
    step.draws[step.count++] = {state.frame, 0, 28};
  } else {
    step.draws[step.count++] = {kCaptionElement, screenWidth / 2 - 119, screenHeight / 3 + 44};
    step.draws[step.count++] = {state.frame, screenWidth / 2 - 75, screenHeight / 3 - 26};
  }
  // The counter wraps to 1, not 0: frames 0 to 9, ten silent ticks with frame 9 left on screen,
  // then 1 to 9 again.
  if (++state.frame == kLogoFrames) {
    state.frame = 1;
    state.pause = kRestTicks;
  }
  return step;
}
