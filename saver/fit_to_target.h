// How a picture is fitted to the target (the screen, or the preview area).
#pragma once
#include <cstdint>

struct Fit {
  bool scale;      // false: shown at its own size
  int32_t width;   // the size to resample to when scale is true
  int32_t height;
};

// Pictures larger than the target in a direction shrink to fit when reduce
// is on; smaller ones grow when enlarge is on. The limiting side becomes the
// target's and the other is scaled by the same factor, computed in double
// precision in a fixed order of operations (2000 x 1000 on 1024 x 768 gives
// 1024 x 511). targetAspect is the target's width / height as stored by its
// owner. A computed side can be 0 for extreme shapes; callers treat that as
// no picture.
Fit FitToTarget(int32_t w, int32_t h, int32_t targetWidth, int32_t targetHeight, float targetAspect, bool reduce,
                bool enlarge);

// The scale, in eighths, at which a JPEG of w x h is decoded to be fitted:
// the smallest n in 1..8 whose scaled output (each side ceil(side * n / 8),
// as libjpeg rounds) is at least the fitted size in both directions, so that
// the resample from it still only reduces. 8 when the fit does not reduce
// the picture or leaves a side of 0.
int32_t ReducedDecodeScale(int32_t w, int32_t h, const Fit& fit);

// A reduced decode's request and result: the target it fits to, and the fit
// computed from the picture's full size once the decoder has read it.
struct ReducedDecode {
  int32_t targetWidth;
  int32_t targetHeight;
  float targetAspect;
  bool reduce;
  bool enlarge;
  Fit fit;
  bool motion = false;  // the decode covers the larger picture of PlanMotion
};

// The image library's scale chooser for a reduced decode (context: a
// ReducedDecode): fits the full size w x h and returns ReducedDecodeScale
// of that fit, or with motion of the picture PlanMotion prepares.
int32_t ChooseReducedScale(int32_t w, int32_t h, void* context);
