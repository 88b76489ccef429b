/*
 * Works out how a picture is fitted to a target and, for JPEGs, the eighths scale to decode at so
 * that the later resample only shrinks. FitToTarget chooses the fitted size, and
 * ReducedDecodeScale picks the scale from it. ChooseReducedScale joins the two as the decoder's
 * callback and stores the fit in the request for use after decoding.
 */
#include "saver/fit_to_target.h"

#include "saver/motion_path.h"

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
    // A picture of exactly the target's size, or a smaller one with enlarge off, stays unscaled;
    // otherwise dx and dy become the room to grow.
    if ((dx == 0 && dy == 0) || !enlarge) return unscaled;
    dx = targetWidth - w;
    dy = targetHeight - h;
    grow = true;
  }
  if (targetAspect < imageAspect) return {true, targetWidth, ScaledSide(h, w, dx, grow)};
  return {true, ScaledSide(w, h, dy, grow), targetHeight};
}

int32_t ReducedDecodeScale(int32_t w, int32_t h, const Fit& fit) {
  constexpr int32_t kFull = 8;
  if (!fit.scale || fit.width <= 0 || fit.height <= 0 || fit.width >= w || fit.height >= h) return kFull;
  auto scaled = [](int32_t side, int32_t n) { return (static_cast<int64_t>(side) * n + kFull - 1) / kFull; };
  int32_t n = 1;
  while (n < kFull && (scaled(w, n) < fit.width || scaled(h, n) < fit.height)) ++n;
  return n;
}

int32_t ChooseReducedScale(int32_t w, int32_t h, void* context) {
  auto* request = static_cast<ReducedDecode*>(context);
  request->fit = FitToTarget(w, h, request->targetWidth, request->targetHeight, request->targetAspect,
                             request->reduce, request->enlarge);
  // With motion, the decode must cover the larger prepared picture, not only the fitted one.
  if (request->motion) {
    return ReducedDecodeScale(w, h, PlanMotion(w, h, request->fit, request->targetWidth, request->targetHeight).prepare);
  }
  return ReducedDecodeScale(w, h, request->fit);
}
