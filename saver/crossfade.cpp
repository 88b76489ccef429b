/*
 * Maps time into the fade to the new picture's weight; NaN and negative times give 0.
 */
#include "saver/crossfade.h"

int32_t FadeWeight(double elapsedMs) {
  if (!(elapsedMs > 0)) return 0;
  if (elapsedMs >= kCrossfadeMs) return kBlendWhole;
  return static_cast<int32_t>(elapsedMs * kBlendWhole / kCrossfadeMs + 0.5);
}
