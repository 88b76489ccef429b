#include "effects/window_canvas.h"

#include "saver/message_pump.h"
#include "saver/show_state.h"

void RevealRect(HDC window, int x, int y, int w, int h) { BitBlt(window, x, y, w, h, BackBuffer, x, y, SRCCOPY); }

void SlideRect(HDC window, int dx, int dy, int w, int h, int sx, int sy) {
  BitBlt(window, dx, dy, w, h, BackBuffer, sx, sy, SRCCOPY);
}

bool WindowSession::Check() {
  const bool quit = PumpMessage() != 0;
  if (!IsWindow(window_) || !BackBuffer) gone_ = true;
  return quit;
}

void WindowSession::Pause(int ms) const { Sleep(static_cast<DWORD>(ms)); }

void RevealCanvas::Copy(int x, int y, int w, int h) {
  if (!session_.Gone()) RevealRect(session_.dc(), x, y, w, h);
}

void RevealCanvas::Slide(int dx, int dy, int w, int h, int sx, int sy) {
  if (!session_.Gone()) SlideRect(session_.dc(), dx, dy, w, h, sx, sy);
}

void BlackWipeCanvas::Fill(int x, int y, int w, int h) {
  if (!session_.Gone()) PatBlt(session_.dc(), x, y, w, h, BLACKNESS);
}
