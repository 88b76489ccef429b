// The slow pan and zoom of a slide with "motion": what the picture is
// prepared as, where on the target it shows, and the path a view takes
// across it during the slide's delay.
#pragma once
#include <cstdint>

#include "saver/fit_to_target.h"

// The largest zoom onto the fitted picture, and so the margin it is
// prepared with: up to 1.2 times the fitted size in each direction (never
// more than the picture's own size), so that the closest view still shows
// one prepared pixel per screen pixel.
constexpr double kMotionZoom = 1.2;

// A rectangle of the prepared picture in its pixels; fractions place it
// between pixels.
struct ViewRect {
  double left;
  double top;
  double width;
  double height;
};

struct MotionPlan {
  // How the upright picture is prepared: resampled to prepare's size when
  // prepare.scale, else its middle of that size cut out at its own size.
  Fit prepare;
  // The part of the target the slide covers, centred on it.
  int32_t areaWidth;
  int32_t areaHeight;
  // The view that fills the area at zoom 1, in prepared pixels.
  double viewWidth;
  double viewHeight;
  // The closest view is the zoom-1 view divided by this: 1 (no zoom, only a
  // pan where the picture is larger than the area) to kMotionZoom.
  double maxZoom;
};

// The plan for an upright picture of w x h fitted (FitToTarget) to a target
// of targetWidth x targetHeight. The zoom stays within what the fit itself
// scales by: a picture reduced to fit may be seen closer up to its own size,
// one shown at its own size or enlarged is never enlarged further (it only
// pans where it is larger than the target). A fitted side of 0 gives a plan
// with that side 0, which the caller shows as no picture.
MotionPlan PlanMotion(int32_t w, int32_t h, const Fit& fit, int32_t targetWidth, int32_t targetHeight);

// The view at the slide's start and at its end.
struct MotionPath {
  ViewRect from;
  ViewRect to;
};

// One zoom-1 view and one closest view at opposite places of the picture
// (a corner or the middle of an edge, eight ways), zooming in or out: draw
// (0..32767, a Random15 value) picks the way and the direction.
MotionPath ChooseMotionPath(const MotionPlan& plan, int32_t draw);

// The view at t (0 the start, 1 the end; clamped to that range): every edge
// moves at a steady speed from its place in from to its place in to.
ViewRect ViewAt(const MotionPath& path, double t);
