// ImgCreateDisplayBitmap: the packed 24-bit bitmap turned into a device
// bitmap for a device context (the screen's when none is given).
// ImgCreateDisplayDib: the picture as a 32-bit DIB section, on any thread.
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

struct Packed {
  uint8_t* block;
  int32_t error;
};

Packed Pack(const uint8_t* source, uint32_t width, uint32_t height, const ImgOperation& operation) {
  if (!source || width == 0 || height == 0) return {nullptr, kImgErrArgument};
  int32_t error;
  uint8_t* block = PackDisplayBitmap(source, width, height, operation, &error);
  return {block, error};
}

Outcome CreateFromPacked(const uint8_t* packed, HPALETTE palette, HDC context) {
  if (!packed) return {nullptr, kImgErrArgument};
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
  return outcome;
}

// The section's memory comes from the system with no device context: the
// rows are filled here, and the section is deleted again when the progress
// callback stops the filling.
Outcome CreateDib(const uint8_t* source, uint32_t width, uint32_t height, const ImgOperation& operation) {
  if (!source || width == 0 || height == 0) return {nullptr, kImgErrArgument};
  if (4 * static_cast<uint64_t>(width) * height > kMaxBufferBytes) return {nullptr, kImgErrNoMemory};
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), static_cast<LONG>(width), -static_cast<LONG>(height), 1, 32, BI_RGB,
                    0, 0, 0, 0, 0};
  void* rows = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &rows, nullptr, 0);
  if (!dib || !rows) {
    if (dib) DeleteObject(dib);
    return {nullptr, kImgErrCreateBitmap};
  }
  const int32_t error = FillDisplayRows(source, width, height, static_cast<uint8_t*>(rows), operation);
  if (error != kImgOk) {
    DeleteObject(dib);
    return {nullptr, error};
  }
  return {dib, kImgOk};
}

}  // namespace

HBITMAP ImgCreateDisplayBitmap(const uint8_t* source, uint32_t width, uint32_t height, HPALETTE palette, HDC context) {
  ImgOperation operation;
  if (!operation.Ready()) return nullptr;
  const Packed packed = Pack(source, width, height, operation);
  const Outcome outcome = packed.block ? CreateFromPacked(packed.block, palette, context) : Outcome{nullptr, packed.error};
  PlatformFree(packed.block);
  ImgSetLastError(outcome.error);
  return outcome.bitmap;
}

HBITMAP ImgCreateDisplayDib(const uint8_t* source, uint32_t width, uint32_t height) {
  ImgOperation operation;
  if (!operation.Ready()) return nullptr;
  const Outcome outcome = CreateDib(source, width, height, operation);
  ImgSetLastError(outcome.error);
  return outcome.bitmap;
}
