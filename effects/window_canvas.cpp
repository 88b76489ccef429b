/*
 * Draws the reveal and wipe canvases onto a real window through a WindowSession, which holds the
 * gone state; each drawing call first asks the session whether the window and back buffer still
 * exist.
 */
#include "effects/window_canvas.h"

void RevealRect(HDC window, HDC backBuffer, int x, int y, int w, int h) {
  BitBlt(window, x, y, w, h, backBuffer, x, y, SRCCOPY);
}

void SlideRect(HDC window, HDC backBuffer, int dx, int dy, int w, int h, int sx, int sy) {
  BitBlt(window, dx, dy, w, h, backBuffer, sx, sy, SRCCOPY);
}

bool WindowSession::Check() {
  // The pump runs first because dispatching a message may destroy the window; the quit result is
  // returned after gone is updated.
  const bool quit = target_.pumpMessage() != 0;
  if (!IsWindow(window_) || !target_.backBuffer) gone_ = true;
  return quit;
}

void WindowSession::Pause(int ms) const {
  // Without a pause callback a pause costs no time.
  if (target_.pause) target_.pause(ms);
}

void RevealCanvas::Copy(int x, int y, int w, int h) {
  if (!session_.Gone()) RevealRect(session_.dc(), session_.backBuffer(), x, y, w, h);
}

void RevealCanvas::Slide(int dx, int dy, int w, int h, int sx, int sy) {
  if (!session_.Gone()) SlideRect(session_.dc(), session_.backBuffer(), dx, dy, w, h, sx, sy);
}

void BlackWipeCanvas::Fill(int x, int y, int w, int h) {
  if (!session_.Gone()) PatBlt(session_.dc(), x, y, w, h, BLACKNESS);
}
