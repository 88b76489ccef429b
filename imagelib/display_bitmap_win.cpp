// ImgCreateDisplayBitmap: the packed 24-bit bitmap turned into a device
// bitmap for a device context (the screen's when none is given).
#include <windows.h>

#include "imagelib/display_bitmap.h"
#include "imagelib/imagelib.h"
#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

struct Outcome {
  HBITMAP bitmap;
  int32_t error;
};

Outcome CreateDisplayBitmap(const uint8_t* source, uint32_t width, uint32_t height, HPALETTE palette, HDC context) {
  if (!source) return {nullptr, kImgErrArgument};
  uint8_t* packed = PackDisplayBitmap(source, width, height);
  if (!packed) return {nullptr, kImgErrNoMemory};
  if (width == 0 || height == 0) {
    PlatformFree(packed);
    return {nullptr, kImgErrArgument};
  }
  HDC dc = context ? context : GetDC(nullptr);
  Outcome outcome = {nullptr, kImgOk};
  if (!(GetDeviceCaps(dc, RASTERCAPS) & RC_DI_BITMAP)) {
    outcome.error = kImgErrNoDib;
  } else {
    HPALETTE previous = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
    if (palette) RealizePalette(dc);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed);
    outcome.bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, packed + kBitmapHeaderBytes, info, DIB_RGB_COLORS);
    if (!outcome.bitmap) outcome.error = kImgErrCreateBitmap;
    if (palette) SelectPalette(dc, previous, FALSE);
  }
  if (!context) ReleaseDC(nullptr, dc);
  PlatformFree(packed);
  return outcome;
}

}  // namespace

HBITMAP ImgCreateDisplayBitmap(const uint8_t* source, uint32_t width, uint32_t height, HPALETTE palette, HDC context) {
  ImgOperation operation;
  Outcome outcome = CreateDisplayBitmap(source, width, height, palette, context);
  ImgSetLastError(outcome.error);
  return outcome.bitmap;
}
