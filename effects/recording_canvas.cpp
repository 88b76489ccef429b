/*
 * Implements the call log behind the recording canvases and turns its entries into text or a
 * coverage map; every canvas call appends one CanvasCall in order, and each check also counts
 * itself against quitAt.
 */
#include "effects/recording_canvas.h"

#include <algorithm>

bool CallLog::Check() {
  ++checks;
  // With quitAt 3, the first two checks return false and every check from the third on returns
  // true.
  const bool quit = quitAt > 0 && checks >= quitAt;
  calls.push_back({CanvasCall::kCheck, {}, quit});
  return quit;
}

void CallLog::Add(CanvasCall::Kind kind, int a, int b, int c, int d, int e, int f) {
  calls.push_back({kind, {a, b, c, d, e, f}, false});
}

std::string FormatCall(const CanvasCall& call) {
  auto numbers = [&call](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += " " + std::to_string(call.v[i]);
    return text;
  };
  switch (call.kind) {
    case CanvasCall::kCopy: return "copy" + numbers(4);
    case CanvasCall::kSlide: return "slide" + numbers(6);
    case CanvasCall::kFill: return "fill" + numbers(4);
    case CanvasCall::kPause: return "pause" + numbers(1);
    case CanvasCall::kCheck: return call.quit ? "check quit" : "check";
  }
  return "";
}

std::vector<bool> ReachedPixels(const std::vector<CanvasCall>& calls, int w, int h) {
  std::vector<bool> reached(static_cast<size_t>(w) * h, false);
  for (const CanvasCall& c : calls) {
    if (c.kind != CanvasCall::kCopy && c.kind != CanvasCall::kSlide) continue;
    // Clips to the target: a copy at x = -2 with w = 5 on a 4-wide target gives x0 = 0 and x1 = 3,
    // so columns 0 to 2; a slide counts by its destination.
    const int x0 = std::max(c.v[0], 0), y0 = std::max(c.v[1], 0);
    const int x1 = std::min(c.v[0] + c.v[2], w), y1 = std::min(c.v[1] + c.v[3], h);
    for (int y = y0; y < y1; ++y) {
      const auto row = reached.begin() + static_cast<size_t>(y) * w;
      // Taking max(x0, x1) keeps the range empty, not reversed, for a rectangle wholly left of the
      // target, such as x = -10 and w = 5.
      std::fill(row + x0, row + std::max(x0, x1), true);
    }
  }
  return reached;
}
