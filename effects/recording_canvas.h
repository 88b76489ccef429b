// Canvases that record every call instead of drawing: for the trace tool and
// the tests. A check reports a quit from the quitAt-th check on (never when
// quitAt is 0), as PumpMessage does once the quit message waits.
#pragma once
#include <string>
#include <vector>

#include "effects/canvas.h"

struct CanvasCall {
  enum Kind { kCopy, kSlide, kFill, kPause, kCheck } kind;
  int v[6];   // rectangle (x, y, w, h) and for a slide the source (sx, sy); a pause's ms in v[0]
  bool quit;  // for a check
};

struct CallLog {
  std::vector<CanvasCall> calls;
  int checks = 0;
  int quitAt = 0;

  bool Check();
  void Add(CanvasCall::Kind kind, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0);
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(CallLog& log) : log_(log) {}
  void Copy(int x, int y, int w, int h) override { log_.Add(CanvasCall::kCopy, x, y, w, h); }
  void Slide(int dx, int dy, int w, int h, int sx, int sy) override {
    log_.Add(CanvasCall::kSlide, dx, dy, w, h, sx, sy);
  }
  void Pause(int ms) override { log_.Add(CanvasCall::kPause, ms); }
  bool Check() override { return log_.Check(); }

 private:
  CallLog& log_;
};

class RecordingWipeCanvas : public WipeCanvas {
 public:
  explicit RecordingWipeCanvas(CallLog& log) : log_(log) {}
  void Pause(int ms) override { log_.Add(CanvasCall::kPause, ms); }
  bool Check() override { return log_.Check(); }

 protected:
  void Fill(int x, int y, int w, int h) override { log_.Add(CanvasCall::kFill, x, y, w, h); }

 private:
  CallLog& log_;
};

// The pixels of a w x h target that the recorded copies and slides reach,
// row by row (true = reached); parts outside the target are clipped.
std::vector<bool> ReachedPixels(const std::vector<CanvasCall>& calls, int w, int h);

// One line of effecttrace's output: "copy X Y W H", "slide DX DY W H SX SY",
// "fill X Y W H", "pause MS", "check" or "check quit".
std::string FormatCall(const CanvasCall& call);
