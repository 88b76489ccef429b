#include "effects/reveal_slide.h"

#include "effects/patterns.h"
#include "effects/select_effect.h"
#include "effects/window_canvas.h"
#include "saver/message_pump.h"
#include "saver/settings.h"
#include "saver/show_state.h"

namespace {

// Fills the back buffer with black and puts the bitmap in its middle; a
// bitmap larger than the target is cropped to its middle.
void Compose(HDC bitmapDc, int bw, int bh) {
  PatBlt(BackBuffer, 0, 0, TargetWidth, TargetHeight, BLACKNESS);
  BitBlt(BackBuffer, (TargetWidth - bw) / 2, (TargetHeight - bh) / 2, bw, bh, bitmapDc, 0, 0, SRCCOPY);
}

}  // namespace

void CaptionBar(HDC window) {
  RECT bar;
  SetRect(&bar, 0, 0, TargetWidth, 20);
  FillRect(window, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(window, TRANSPARENT);
  SetTextColor(window, RGB(255, 255, 255));
  DrawTextA(window, CurrentPath, -1, &bar, DT_SINGLELINE | DT_CENTER);
}

void RevealSlide(HBITMAP displayBitmap, HWND window) {
  if (QuitFlag) return;
  HDC dc = GetDC(window);
  HDC bitmapDc = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(bitmapDc, displayBitmap);
  BITMAP size = {};
  GetObjectA(displayBitmap, sizeof size, &size);

  SelectEffect();
  Compose(bitmapDc, size.bmWidth, size.bmHeight);
  if (ColourDepth <= 8) {
    // A palette display shows the new slide's colours only once its palette
    // is realised; black in between hides the old picture's wrong colours.
    PatBlt(dc, 0, 0, TargetWidth, TargetHeight, BLACKNESS);
    SelectPalette(dc, SlidePalette, FALSE);
    RealizePalette(dc);
  }

  WindowSession session(window, dc);
  RevealCanvas canvas(session);
  RunPattern(CurrentEffect, canvas, TargetWidth, TargetHeight);
  if (Settings.showfname == 1 && !session.Gone()) CaptionBar(dc);

  SelectObject(bitmapDc, previous);
  DeleteDC(bitmapDc);
  if (!session.Gone()) ReleaseDC(window, dc);
}

void ClearScreenWipe(HWND window) {
  HDC dc = GetDC(window);
  SelectEffect();
  WindowSession session(window, dc);
  BlackWipeCanvas canvas(session);
  RunPattern(CurrentEffect, canvas, TargetWidth, TargetHeight);
  if (!session.Gone()) ReleaseDC(window, dc);
}
