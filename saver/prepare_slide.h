// Slide preparation: the picture file named by a path turned into a bitmap
// ready to be revealed, fitted to the target area (the screen, or the effects
// dialog's preview), with a palette of its own on palette displays. The
// decoding part runs on any thread and, on displays of more than 8 bits,
// makes the bitmap itself; on palette displays the bitmap is made on the
// window's thread, where the palette is realised.
#pragma once
#include <windows.h>

#include <cstdint>

#include "saver/motion_path.h"

struct SlideTarget {
  HWND window;  // the bitmap is made for this window's context; null: the screen
  int32_t width;
  int32_t height;
  float aspect;  // width / height as its owner stores it
  int32_t colourDepth;  // 8 or less: quantized to a 236-colour palette
  bool reduce;
  bool enlarge;
  bool upright;  // JPEG photos turned by their Exif orientation before they are fitted
  bool reducedDecode;  // JPEGs to be reduced are decoded at libjpeg's smallest sufficient scale
  // Prepared larger, as PlanMotion says, for a view to move across it
  // (displays of more than 8 bits).
  bool motion = false;
};

// The display bitmap and, on palette displays, the palette made for it. Both
// belong to the caller; both are null when the slide is to be skipped.
struct PreparedSlide {
  HBITMAP bitmap;
  HPALETTE palette;
  MotionPlan motion = {};  // prepared with motion: how it was prepared and where it shows
};

constexpr int kSlideColours = 236;

// A slide decoded and fitted: on displays of more than 8 bits its DIB
// section (ImgCreateDisplayDib), which the reveal only copies, or on palette
// displays the quantizer's indexes (rows padded to 4 bytes) and colours, to
// be made into a device bitmap. The section and the buffer are null when the
// slide is to be skipped. Both belong to the SlideImage's holder until
// MakeSlideBitmap takes the section; ReleaseSlideImage deletes the section
// and frees the buffer (which comes from the image library).
struct SlideImage {
  HBITMAP dib;
  uint8_t* indexes;
  RGBQUAD colours[kSlideColours];
  int32_t width;
  int32_t height;
  MotionPlan motion = {};  // prepared with motion: how it was prepared and where it shows
};

// Asked between the steps of a preparation; true stops it. The image
// library's progress callback of the calling thread stops the steps inside.
using PreparationStopped = bool (*)();

// Decodes the file by its format (saver/picture_formats.h), fits it to
// the target and makes its DIB section or, for palette displays, quantizes
// it. Needs no device context, so a worker thread may run it; the section
// it makes may be used and deleted on any thread. Empty for another
// extension, a file that cannot be read or decoded, a picture whose fitted
// size is empty or cannot be held in memory, or once stopped.
SlideImage DecodeSlide(const char* path, const SlideTarget& target, PreparationStopped stopped);
void ReleaseSlideImage(SlideImage& image);
// Whether DecodeSlide made something to show.
bool HasPicture(const SlideImage& image);

// The display bitmap of a decoded slide, for the target's window: the DIB
// section itself, handed over (the image's is null on return, and the
// PreparedSlide's holder deletes it), or on palette displays a device bitmap
// made of the indexes, which stay the image's. The palette is realised on the
// window's context while that bitmap is made and then taken out again, so it
// is selected nowhere on return.
PreparedSlide MakeSlideBitmap(SlideImage& image, const SlideTarget& target);

// DecodeSlide on this thread, stopped once a quit has been seen, then
// MakeSlideBitmap.
PreparedSlide PrepareSlide(const char* path, const SlideTarget& target);

// The device bitmap of an RgbImage: directly on displays of more than 8 bits,
// otherwise through the quantizer with a 236-colour palette.
PreparedSlide MakeDisplayBitmap(const uint8_t* pixels, int32_t width, int32_t height, HWND window,
                                int32_t colourDepth);
