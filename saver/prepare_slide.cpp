#include "saver/prepare_slide.h"

#include <cstring>

#include "imagelib/exif_orientation.h"
#include "imagelib/imagelib.h"
#include "imagelib/imagelib_win.h"
#include "saver/fit_to_target.h"
#include "saver/message_pump.h"
#include "saver/path_text_win.h"
#include "saver/picture_formats.h"
#include "saver/picture_reader.h"

namespace {

struct PaletteDib {
  BITMAPINFOHEADER header;
  RGBQUAD colours[kSlideColours];
};

struct SlideLogPalette {
  WORD version;
  WORD count;
  PALETTEENTRY entries[kSlideColours];
};

uint64_t PaddedStride(int32_t width) { return (static_cast<uint64_t>(width) * 8 + 31) / 32 * 4; }

HPALETTE CreateSlidePalette(const RGBQUAD* colours) {
  SlideLogPalette logical = {0x300, kSlideColours, {}};
  for (int i = 0; i < kSlideColours; ++i) {
    logical.entries[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
  }
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
}

// The 8-bit path's first half: the quantizer's indexes, rows padded to 4
// bytes, and its colours. Null when the quantizer stopped or its memory
// could not be had.
uint8_t* QuantizeToPadded(const uint8_t* pixels, int32_t width, int32_t height, RGBQUAD* colours) {
  const uint64_t stride = PaddedStride(width);
  auto* indexes = static_cast<uint8_t*>(ImgAllocBuffer(static_cast<uint64_t>(width) * height));
  auto* padded = indexes ? static_cast<uint8_t*>(ImgAllocBuffer(stride * height)) : nullptr;
  const bool quantized =
      padded && ImgQuantize(pixels, width, height, indexes, kSlideColours, reinterpret_cast<uint8_t*>(colours));
  if (quantized) {
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(padded + stride * y, indexes + static_cast<uint64_t>(width) * y, static_cast<size_t>(width));
    }
  }
  ImgFreeBuffer(indexes);
  if (quantized) return padded;
  ImgFreeBuffer(padded);
  return nullptr;
}

// The 8-bit path's second half: a top-down DIB of 236 colours made into a
// device bitmap with the palette realised in the background.
PreparedSlide MakePaletteBitmap(const SlideImage& image, HWND window) {
  PaletteDib dib = {};
  dib.header = {sizeof(BITMAPINFOHEADER), image.width, -image.height, 1, 8, BI_RGB, 0, 0, 0, kSlideColours,
                kSlideColours};
  std::memcpy(dib.colours, image.colours, sizeof dib.colours);
  PreparedSlide slide = {nullptr, nullptr};
  HDC dc = GetDC(window);
  slide.palette = CreateSlidePalette(dib.colours);
  HPALETTE previous = slide.palette ? SelectPalette(dc, slide.palette, TRUE) : nullptr;
  if (slide.palette) RealizePalette(dc);
  slide.bitmap = CreateDIBitmap(dc, &dib.header, CBM_INIT, image.indexes, reinterpret_cast<const BITMAPINFO*>(&dib),
                                DIB_RGB_COLORS);
  if (slide.palette) SelectPalette(dc, previous, TRUE);
  ReleaseDC(window, dc);
  if (!slide.bitmap && slide.palette) {
    DeleteObject(slide.palette);
    slide.palette = nullptr;
  }
  return slide;
}

// The picture turned upright and fitted to the target: resampled to the fit,
// or, shown at its own size, cut to its middle keepWidth x keepHeight (what
// the target shows of it, centred as the reveal places it, and with motion a
// margin) so that nothing larger is quantized, packed or made into a bitmap.
// Null when stopped or without memory; the source stays the caller's.
uint8_t* FitPicture(const uint8_t* pixels, int32_t storedWidth, int32_t storedHeight, int32_t orientation,
                    const Fit& fit, int32_t keepWidth, int32_t keepHeight, int32_t* width, int32_t* height) {
  int32_t w, h;
  OrientedSize(orientation, storedWidth, storedHeight, &w, &h);
  const auto sw = static_cast<uint32_t>(storedWidth), sh = static_cast<uint32_t>(storedHeight);
  if (fit.scale) {
    // A fitted side of 0 (an extreme shape) leaves nothing to show.
    if (fit.width <= 0 || fit.height <= 0) return nullptr;
    auto* scaled = static_cast<uint8_t*>(
        ImgAllocBuffer(3 * static_cast<uint64_t>(fit.width) * static_cast<uint64_t>(fit.height)));
    // A resample stopped, or without its working memory, leaves a partial
    // picture that would never be revealed whole.
    if (!scaled || !ImgResampleOriented(pixels, sw, sh, orientation, scaled, static_cast<uint32_t>(fit.width),
                                        static_cast<uint32_t>(fit.height))) {
      ImgFreeBuffer(scaled);
      return nullptr;
    }
    *width = fit.width;
    *height = fit.height;
    return scaled;
  }
  const int32_t cropWidth = w < keepWidth ? w : keepWidth;
  const int32_t cropHeight = h < keepHeight ? h : keepHeight;
  // The middle, as the reveal centres a picture on the target.
  const auto left = static_cast<uint32_t>((w - cropWidth) / 2);
  const auto top = static_cast<uint32_t>((h - cropHeight) / 2);
  auto* cropped = cropWidth > 0 && cropHeight > 0
                      ? static_cast<uint8_t*>(ImgAllocBuffer(3 * static_cast<uint64_t>(cropWidth) * cropHeight))
                      : nullptr;
  if (!cropped || !ImgCropOriented(pixels, sw, sh, orientation, left, top, static_cast<uint32_t>(cropWidth),
                                   static_cast<uint32_t>(cropHeight), cropped)) {
    ImgFreeBuffer(cropped);
    return nullptr;
  }
  *width = cropWidth;
  *height = cropHeight;
  return cropped;
}

}  // namespace

void ReleaseSlideImage(SlideImage& image) {
  if (image.dib) DeleteObject(image.dib);
  ImgFreeBuffer(image.indexes);
  image.dib = nullptr;
  image.indexes = nullptr;
}

bool HasPicture(const SlideImage& image) { return image.dib || image.indexes; }

SlideImage DecodeSlide(const char* path, const SlideTarget& target, PreparationStopped stopped) {
  SlideImage image = {};
  const FileType type = FileTypeOf(path);
  if (type == FileType::Other || stopped()) return image;

  int32_t w = 0, h = 0, orientation = 1;
  const bool scaledDecode = target.reducedDecode && type == FileType::Jpeg;
  ReducedDecode reduced = {target.width, target.height, target.aspect, target.reduce, target.enlarge, {}, target.motion};
  ImgFile file = OpenPicture(path);
  // A picture comes as stored and is turned while it is fitted: a turned
  // copy of a huge picture would double the memory it takes.
  uint8_t* pixels = ReadPicture(file, type, target.upright, scaledDecode ? ChooseReducedScale : nullptr, &reduced, &w,
                                &h, &orientation);
  const int32_t error = ImgGetLastError();
  ImgCloseFile(file);
  if (error != kImgOk || stopped() || !pixels || w <= 0 || h <= 0) {
    ImgFreeBuffer(pixels);
    return image;
  }

  int32_t uprightWidth, uprightHeight;
  OrientedSize(orientation, w, h, &uprightWidth, &uprightHeight);
  // A scaled decode has already fitted the picture's full size.
  const Fit screenFit = scaledDecode ? reduced.fit
                                     : FitToTarget(uprightWidth, uprightHeight, target.width, target.height,
                                                   target.aspect, target.reduce, target.enlarge);
  if (target.motion) image.motion = PlanMotion(uprightWidth, uprightHeight, screenFit, target.width, target.height);
  const Fit fit = target.motion ? image.motion.prepare : screenFit;
  const int32_t keepWidth = target.motion ? fit.width : target.width;
  const int32_t keepHeight = target.motion ? fit.height : target.height;
  const bool fitted = fit.scale || orientation != 1 || uprightWidth > keepWidth || uprightHeight > keepHeight;
  if (fitted) {
    uint8_t* fittedPixels = FitPicture(pixels, w, h, orientation, fit, keepWidth, keepHeight, &w, &h);
    ImgFreeBuffer(pixels);
    pixels = fittedPixels;
    if (!pixels || stopped()) {
      ImgFreeBuffer(pixels);
      return image;
    }
  }
  image.width = w;
  image.height = h;
  if (target.colourDepth > 8) {
    image.dib = ImgCreateDisplayDib(pixels, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
  } else {
    image.indexes = QuantizeToPadded(pixels, w, h, image.colours);
  }
  ImgFreeBuffer(pixels);
  return image;
}

PreparedSlide MakeSlideBitmap(SlideImage& image, const SlideTarget& target) {
  if (image.indexes) return MakePaletteBitmap(image, target.window);
  const PreparedSlide slide = {image.dib, nullptr, image.motion};
  image.dib = nullptr;
  return slide;
}

PreparedSlide MakeDisplayBitmap(const uint8_t* pixels, int32_t width, int32_t height, HWND window,
                                int32_t colourDepth) {
  if (colourDepth > 8) {
    HDC dc = GetDC(window);
    HBITMAP bitmap =
        ImgCreateDisplayBitmap(pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height), nullptr, dc);
    ReleaseDC(window, dc);
    return {bitmap, nullptr};
  }
  SlideTarget target = {};
  target.window = window;
  SlideImage image = {};
  image.width = width;
  image.height = height;
  image.indexes = QuantizeToPadded(pixels, width, height, image.colours);
  const PreparedSlide slide = MakeSlideBitmap(image, target);
  ImgFreeBuffer(image.indexes);
  return slide;
}

PreparedSlide PrepareSlide(const char* path, const SlideTarget& target) {
  SlideImage image = DecodeSlide(path, target, QuitSeen);
  const PreparedSlide slide = QuitFlag ? PreparedSlide{nullptr, nullptr} : MakeSlideBitmap(image, target);
  ReleaseSlideImage(image);
  return slide;
}
