#include "effects/recording_canvas.h"

bool CallLog::Check() {
  ++checks;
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
