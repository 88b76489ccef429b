#include "saver/prepare_slide.h"

#include <cstring>

#include "imagelib/imagelib.h"
#include "imagelib/imagelib_win.h"
#include "saver/file_type.h"
#include "saver/fit_to_target.h"
#include "saver/message_pump.h"

namespace {

constexpr int kSlideColours = 236;

struct PaletteDib {
  BITMAPINFOHEADER header;
  RGBQUAD colours[kSlideColours];
};

struct SlideLogPalette {
  WORD version;
  WORD count;
  PALETTEENTRY entries[kSlideColours];
};

HPALETTE CreateSlidePalette(const RGBQUAD* colours) {
  SlideLogPalette logical = {0x300, kSlideColours, {}};
  for (int i = 0; i < kSlideColours; ++i) {
    logical.entries[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
  }
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
}

// The 8-bit path: indexes and palette from the quantizer, rows padded to 4
// bytes, a top-down DIB of 236 colours made into a device bitmap with the
// palette realised in the background.
PreparedSlide MakePaletteBitmap(const uint8_t* pixels, int32_t width, int32_t height, HWND window) {
  const uint64_t stride = (static_cast<uint64_t>(width) * 8 + 31) / 32 * 4;
  auto* indexes = static_cast<uint8_t*>(ImgAllocBuffer(static_cast<uint64_t>(width) * height));
  auto* padded = indexes ? static_cast<uint8_t*>(ImgAllocBuffer(stride * height)) : nullptr;
  PaletteDib dib = {};
  PreparedSlide slide = {nullptr, nullptr};
  if (padded && ImgQuantize(pixels, width, height, indexes, kSlideColours, reinterpret_cast<uint8_t*>(dib.colours))) {
    dib.header = {sizeof(BITMAPINFOHEADER), width, -height, 1, 8, BI_RGB, 0, 0, 0, kSlideColours, kSlideColours};
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(padded + stride * y, indexes + static_cast<uint64_t>(width) * y, static_cast<size_t>(width));
    }
    HDC dc = GetDC(window);
    slide.palette = CreateSlidePalette(dib.colours);
    HPALETTE previous = slide.palette ? SelectPalette(dc, slide.palette, TRUE) : nullptr;
    if (slide.palette) RealizePalette(dc);
    slide.bitmap = CreateDIBitmap(dc, &dib.header, CBM_INIT, padded, reinterpret_cast<const BITMAPINFO*>(&dib),
                                  DIB_RGB_COLORS);
    if (slide.palette) SelectPalette(dc, previous, TRUE);
    ReleaseDC(window, dc);
    if (!slide.bitmap && slide.palette) {
      DeleteObject(slide.palette);
      slide.palette = nullptr;
    }
  }
  ImgFreeBuffer(padded);
  ImgFreeBuffer(indexes);
  return slide;
}

}  // namespace

PreparedSlide MakeDisplayBitmap(const uint8_t* pixels, int32_t width, int32_t height, HWND window,
                                int32_t colourDepth) {
  if (colourDepth <= 8) return MakePaletteBitmap(pixels, width, height, window);
  HDC dc = GetDC(window);
  HBITMAP bitmap = ImgCreateDisplayBitmap(pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                          nullptr, dc);
  ReleaseDC(window, dc);
  return {bitmap, nullptr};
}

PreparedSlide PrepareSlide(const char* path, const SlideTarget& target) {
  const FileType type = FileTypeOf(path);
  if (type == FileType::Other || QuitFlag) return {nullptr, nullptr};

  int32_t w = 0, h = 0;
  const bool scaledDecode = target.reducedDecode && type == FileType::Jpeg;
  ReducedDecode reduced = {target.width, target.height, target.aspect, target.reduce, target.enlarge, {}};
  ImgFile file = ImgOpenFile(path);
  uint8_t* pixels = type == FileType::Bmp ? ImgReadBmp(file, &w, &h)
                    : scaledDecode         ? ImgReadJpegScaled(file, target.upright, ChooseReducedScale, &reduced, &w, &h)
                    : target.upright       ? ImgReadJpegUpright(file, &w, &h)
                                           : ImgReadJpeg(file, &w, &h);
  const int32_t error = ImgGetLastError();
  ImgCloseFile(file);
  if (error != kImgOk || QuitFlag || !pixels || w <= 0 || h <= 0) {
    ImgFreeBuffer(pixels);
    return {nullptr, nullptr};
  }

  // A scaled decode has already fitted the picture's full size.
  const Fit fit = scaledDecode ? reduced.fit
                               : FitToTarget(w, h, target.width, target.height, target.aspect, target.reduce,
                                             target.enlarge);
  if (!fit.scale) {
    const PreparedSlide slide = MakeDisplayBitmap(pixels, w, h, target.window, target.colourDepth);
    ImgFreeBuffer(pixels);
    return slide;
  }
  // A fitted side of 0 (an extreme shape) leaves nothing to show.
  void* scaled = fit.width > 0 && fit.height > 0
                     ? ImgAllocBuffer(3 * static_cast<uint64_t>(fit.width) * static_cast<uint64_t>(fit.height))
                     : nullptr;
  const bool resampled =
      scaled && ImgResample(pixels, static_cast<uint32_t>(w), static_cast<uint32_t>(h), static_cast<uint8_t*>(scaled),
                            static_cast<uint32_t>(fit.width), static_cast<uint32_t>(fit.height));
  ImgFreeBuffer(pixels);
  // A resample stopped for a quit, or without its working memory, leaves a
  // partial picture that would never be revealed whole.
  PreparedSlide slide = {nullptr, nullptr};
  if (resampled && !QuitFlag) {
    slide = MakeDisplayBitmap(static_cast<const uint8_t*>(scaled), fit.width, fit.height, target.window,
                              target.colourDepth);
  }
  ImgFreeBuffer(scaled);
  return slide;
}
