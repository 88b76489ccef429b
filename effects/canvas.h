// What a transition pattern draws through. Each pattern is written once
// against this interface: the reveal's canvas copies from the back buffer to
// the window, the clearing wipe's canvas fills the same rectangles with
// black, and the tests' canvas records every call.
#pragma once

class Canvas {
 public:
  virtual ~Canvas() = default;
  // The w x h rectangle at (x, y) of the back buffer to the same place.
  virtual void Copy(int x, int y, int w, int h) = 0;
  // The w x h rectangle at (sx, sy) of the back buffer to (dx, dy).
  virtual void Slide(int dx, int dy, int w, int h, int sx, int sy) = 0;
  virtual void Pause(int ms) = 0;
  // True when a quit waits; the pattern then stops as its rules say.
  virtual bool Check() = 0;
};

// A clearing wipe paints black exactly where the reveal of the same number
// brings picture: the target rectangle of every copy and every slide.
class WipeCanvas : public Canvas {
 public:
  void Copy(int x, int y, int w, int h) final { Fill(x, y, w, h); }
  void Slide(int dx, int dy, int w, int h, int, int) final { Fill(dx, dy, w, h); }

 protected:
  virtual void Fill(int x, int y, int w, int h) = 0;
};
