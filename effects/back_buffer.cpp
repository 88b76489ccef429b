/*
 * Makes and frees a display-compatible memory context with a bitmap selected in, remembering the
 * displaced object so release can put it back before deleting.
 */
#include "effects/back_buffer.h"

bool CreateBackBuffer(BackBuffer& buffer, HDC reference, int32_t width, int32_t height) {
  // Only the screen context borrowed here is released; the caller keeps reference.
  HDC screen = reference ? nullptr : GetDC(nullptr);
  HDC like = reference ? reference : screen;
  buffer.dc = CreateCompatibleDC(like);
  buffer.bitmap = buffer.dc ? CreateCompatibleBitmap(like, width, height) : nullptr;
  if (screen) ReleaseDC(nullptr, screen);
  if (!buffer.bitmap) {
    ReleaseBackBuffer(buffer);
    return false;
  }
  buffer.previous = SelectObject(buffer.dc, buffer.bitmap);
  return true;
}

void ReleaseBackBuffer(BackBuffer& buffer) {
  // A bitmap is deleted only once no context holds it.
  if (buffer.dc && buffer.previous) SelectObject(buffer.dc, buffer.previous);
  if (buffer.bitmap) DeleteObject(buffer.bitmap);
  if (buffer.dc) DeleteDC(buffer.dc);
  buffer = BackBuffer{};
}
