#include "saver/fit_to_target.h"

namespace {

// side - side / (other / d), or side + side / (other / d): inner quotient
// first, then the outer one, then the sum; truncated toward zero. A zero d
// makes the inner quotient infinite and the outer one 0.
int32_t ScaledSide(int32_t side, int32_t other, int32_t d, bool grow) {
  const double s = side;
  const double change = s / (static_cast<double>(other) / static_cast<double>(d));
  return static_cast<int32_t>(grow ? s + change : s - change);
}

}  // namespace

Fit FitToTarget(int32_t w, int32_t h, int32_t targetWidth, int32_t targetHeight, float targetAspect, bool reduce,
                bool enlarge) {
  const Fit unscaled = {false, w, h};
  if (w <= 0 || h <= 0) return unscaled;  // no picture to fit
  int32_t dx = w - targetWidth;
  int32_t dy = h - targetHeight;
  const float imageAspect = static_cast<float>(w) / static_cast<float>(h);
  bool grow = false;
  if (dx > 0 || dy > 0) {
    if (!reduce) return unscaled;
  } else {
    if ((dx == 0 && dy == 0) || !enlarge) return unscaled;
    dx = targetWidth - w;
    dy = targetHeight - h;
    grow = true;
  }
  if (targetAspect < imageAspect) return {true, targetWidth, ScaledSide(h, w, dx, grow)};
  return {true, ScaledSide(w, h, dy, grow), targetHeight};
}
