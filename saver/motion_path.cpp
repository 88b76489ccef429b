#include "saver/motion_path.h"

#include <algorithm>

namespace {

// A rectangle of the view's shape at zoom, placed at (ax, ay) of the room
// left around it (0 one edge, 1 the other).
ViewRect Placed(const MotionPlan& plan, double zoom, double ax, double ay) {
  const double width = plan.viewWidth / zoom, height = plan.viewHeight / zoom;
  return {ax * (plan.prepare.width - width), ay * (plan.prepare.height - height), width, height};
}

// The eight places of a closest view: corners and the middles of edges.
constexpr double kPlaces[8][2] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};

}  // namespace

MotionPlan PlanMotion(int32_t w, int32_t h, const Fit& fit, int32_t targetWidth, int32_t targetHeight) {
  MotionPlan plan = {};
  if (fit.scale) {
    if (fit.width <= 0 || fit.height <= 0) {
      plan.prepare = fit;
      return plan;
    }
    // How much larger than its fitted size the picture itself is: the room
    // for a closer view without enlarging it.
    const double room = std::min(static_cast<double>(w) / fit.width, static_cast<double>(h) / fit.height);
    plan.maxZoom = std::clamp(room, 1.0, kMotionZoom);
    const auto width = static_cast<int32_t>(std::min<double>(w, fit.width * plan.maxZoom));
    const auto height = static_cast<int32_t>(std::min<double>(h, fit.height * plan.maxZoom));
    plan.prepare = {true, std::max(width, fit.width), std::max(height, fit.height)};
    plan.areaWidth = std::min(fit.width, targetWidth);
    plan.areaHeight = std::min(fit.height, targetHeight);
    plan.viewWidth = plan.prepare.width;
    plan.viewHeight = plan.prepare.height;
    return plan;
  }
  // At its own size: cut to the target and a margin, and panned where it is
  // larger than the target.
  plan.maxZoom = 1;
  plan.areaWidth = std::min(w, targetWidth);
  plan.areaHeight = std::min(h, targetHeight);
  plan.prepare = {false, static_cast<int32_t>(std::min<double>(w, targetWidth * kMotionZoom)),
                  static_cast<int32_t>(std::min<double>(h, targetHeight * kMotionZoom))};
  plan.viewWidth = plan.areaWidth;
  plan.viewHeight = plan.areaHeight;
  return plan;
}

MotionPath ChooseMotionPath(const MotionPlan& plan, int32_t draw) {
  const bool zoomIn = (draw & 1) != 0;
  const double* place = kPlaces[(draw >> 1) % 8];
  const ViewRect wide = Placed(plan, 1, 1 - place[0], 1 - place[1]);
  const ViewRect close = Placed(plan, plan.maxZoom, place[0], place[1]);
  return zoomIn ? MotionPath{wide, close} : MotionPath{close, wide};
}

ViewRect ViewAt(const MotionPath& path, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const ViewRect& a = path.from;
  const ViewRect& b = path.to;
  // Edges rather than sizes, so that the right and bottom edges move
  // steadily too and the view never leaves the picture.
  const double left = a.left + (b.left - a.left) * t;
  const double top = a.top + (b.top - a.top) * t;
  const double right = (a.left + a.width) + ((b.left + b.width) - (a.left + a.width)) * t;
  const double bottom = (a.top + a.height) + ((b.top + b.height) - (a.top + a.height)) * t;
  return {left, top, right - left, bottom - top};
}
