#include "effects/reveal_slide.h"

#include "effects/patterns.h"
#include "effects/window_canvas.h"
#include "saver/path_text_win.h"

namespace {

// Fills the back buffer with black and puts the bitmap in its middle; a
// bitmap larger than the target is cropped to its middle.
void Compose(const EffectTarget& target, HDC bitmapDc, int bw, int bh) {
  PatBlt(target.backBuffer, 0, 0, target.width, target.height, BLACKNESS);
  BitBlt(target.backBuffer, (target.width - bw) / 2, (target.height - bh) / 2, bw, bh, bitmapDc, 0, 0, SRCCOPY);
}

// The window's context with the target's place as its origin.
HDC TargetDc(HWND window, const EffectTarget& target) {
  HDC dc = GetDC(window);
  SetViewportOrgEx(dc, target.left, target.top, nullptr);
  return dc;
}

}  // namespace

void CaptionBar(HDC window, int32_t width, const char* name) {
  RECT bar;
  SetRect(&bar, 0, 0, width, 20);
  FillRect(window, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(window, TRANSPARENT);
  SetTextColor(window, RGB(255, 255, 255));
  DrawPathText(window, name, -1, &bar, DT_SINGLELINE | DT_CENTER);
}

void DrawTargetCaption(HDC dc, const EffectTarget& target) {
  if (!target.caption) return;
  if (target.drawCaption) {
    target.drawCaption(dc, target);
  } else {
    CaptionBar(dc, target.width, target.caption);
  }
}

void RevealSlide(HBITMAP displayBitmap, HWND window, const EffectTarget& target, const EnabledEffectList& enabled) {
  if (*target.quitFlag || !target.backBuffer) return;
  HDC dc = TargetDc(window, target);
  HDC bitmapDc = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(bitmapDc, displayBitmap);
  BITMAP size = {};
  GetObjectA(displayBitmap, sizeof size, &size);

  SelectEffect(enabled);
  Compose(target, bitmapDc, size.bmWidth, size.bmHeight);
  if (target.colourDepth <= 8) {
    // A palette display shows the new slide's colours only once its palette
    // is realised; black in between hides the old picture's wrong colours.
    PatBlt(dc, 0, 0, target.width, target.height, BLACKNESS);
    SelectPalette(dc, target.palette, FALSE);
    RealizePalette(dc);
  }

  WindowSession session(window, dc, target);
  RevealCanvas canvas(session);
  RunPattern(CurrentEffect, canvas, target.width, target.height);
  if (!session.Gone()) DrawTargetCaption(dc, target);

  SelectObject(bitmapDc, previous);
  DeleteDC(bitmapDc);
  if (!session.Gone()) ReleaseDC(window, dc);
}

void ClearScreenWipe(HWND window, const EffectTarget& target, const EnabledEffectList& enabled) {
  HDC dc = TargetDc(window, target);
  SelectEffect(enabled);
  WindowSession session(window, dc, target);
  BlackWipeCanvas canvas(session);
  RunPattern(CurrentEffect, canvas, target.width, target.height);
  if (!session.Gone()) ReleaseDC(window, dc);
}
