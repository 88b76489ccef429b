// Slide preparation: the picture file named by a path turned into a device
// bitmap ready to be revealed, fitted to the target area (the screen, or the
// effects dialog's preview), with a palette of its own on palette displays.
#pragma once
#include <windows.h>

#include <cstdint>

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
};

// The display bitmap and, on palette displays, the palette made for it. Both
// belong to the caller; both are null when the slide is to be skipped.
struct PreparedSlide {
  HBITMAP bitmap;
  HPALETTE palette;
};

// Decodes the file by its extension (".jpg" or ".bmp", any case), fits it to
// the target and makes the display bitmap. Nothing is made for another
// extension, a file that cannot be read or decoded, a picture whose fitted
// size is empty or cannot be held in memory, or once a quit has been seen
// (the progress callback then stops the decoder).
PreparedSlide PrepareSlide(const char* path, const SlideTarget& target);

// The device bitmap of an RgbImage: directly on displays of more than 8 bits,
// otherwise through the quantizer with a 236-colour palette. The palette is
// realised on the window's context while the bitmap is made and then taken
// out again, so it is selected nowhere when this returns.
PreparedSlide MakeDisplayBitmap(const uint8_t* pixels, int32_t width, int32_t height, HWND window,
                                int32_t colourDepth);
