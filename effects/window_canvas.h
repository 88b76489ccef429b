// The canvases that draw on a real window: the reveal copies from the back
// buffer, the wipe fills black. A message check may dispatch the window's
// destruction, which releases the back buffer; from then on they draw
// nothing, while the pattern still runs its loops (so its Random15 draws
// stay the same) and soon stops at a check that finds the quit.
#pragma once
#include <windows.h>

#include "effects/canvas.h"
#include "effects/effect_target.h"

// Copies the w x h rectangle at (x, y) of the back buffer to the same place
// on the window; what falls outside, or has no area, changes nothing.
void RevealRect(HDC window, HDC backBuffer, int x, int y, int w, int h);
// Copies the w x h rectangle at (sx, sy) of the back buffer to (dx, dy).
void SlideRect(HDC window, HDC backBuffer, int dx, int dy, int w, int h, int sx, int sy);

// The window, drawing context and target of one running reveal or wipe.
class WindowSession {
 public:
  WindowSession(HWND window, HDC dc, const EffectTarget& target) : window_(window), dc_(dc), target_(target) {}
  HDC dc() const { return dc_; }
  HDC backBuffer() const { return target_.backBuffer; }
  // True once the window or the back buffer has gone.
  bool Gone() const { return gone_; }
  bool Check();
  void Pause(int ms) const;

 private:
  HWND window_;
  HDC dc_;
  const EffectTarget& target_;
  bool gone_ = false;
};

class RevealCanvas : public Canvas {
 public:
  explicit RevealCanvas(WindowSession& session) : session_(session) {}
  void Copy(int x, int y, int w, int h) override;
  void Slide(int dx, int dy, int w, int h, int sx, int sy) override;
  void Pause(int ms) override { session_.Pause(ms); }
  bool Check() override { return session_.Check(); }

 private:
  WindowSession& session_;
};

class BlackWipeCanvas : public WipeCanvas {
 public:
  explicit BlackWipeCanvas(WindowSession& session) : session_(session) {}
  void Pause(int ms) override { session_.Pause(ms); }
  bool Check() override { return session_.Check(); }

 protected:
  void Fill(int x, int y, int w, int h) override;

 private:
  WindowSession& session_;
};
