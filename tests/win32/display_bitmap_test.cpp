// ImgCreateDisplayBitmap on real device contexts and ImgCreateDisplayDib
// under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "imagelib/imagelib_win.h"
#include "tests/win32/window_pixels.h"

namespace {

// Every RGB byte comes from its own index, (i * 37 + i / 3) truncated to 8 bits, so channels and
// neighbouring pixels hold different values and a swapped channel or flipped row is unlikely to
// compare equal.
std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint8_t> rgb(3 * w * h);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 + i / 3);
  return rgb;
}

// The bitmap's pixels as top-down RGB.
std::vector<uint8_t> ReadBack(HBITMAP bitmap, int w, int h) {
  std::vector<uint8_t> rgb;
  // Split into R, G, B bytes in that order, matching Picture's layout.
  for (COLORREF p : ReadBitmapPixels(bitmap, w, h)) rgb.insert(rgb.end(), {GetRValue(p), GetGValue(p), GetBValue(p)});
  return rgb;
}

TEST(DisplayBitmap, ReadsBackAsThePicture) {
  const int w = 37, h = 23;
  const std::vector<uint8_t> picture = Picture(w, h);
  LOGPALETTE logical = {0x300, 1, {{10, 20, 30, 0}}};
  HPALETTE palette = CreatePalette(&logical);
  HDC screen = GetDC(nullptr);
  // Four combinations: with and without a palette, and with no device context or the screen's.
  // Each must read back byte for byte.
  for (HPALETTE used : {HPALETTE(nullptr), palette}) {
    for (HDC context : {HDC(nullptr), screen}) {
      HBITMAP bitmap = ImgCreateDisplayBitmap(picture.data(), w, h, used, context);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(ImgGetLastError(), 0);
      EXPECT_EQ(ReadBack(bitmap, w, h), picture);
      DeleteObject(bitmap);
    }
  }
  ReleaseDC(nullptr, screen);
  DeleteObject(palette);
  // The DIB section that a worker thread makes for the window's.
  HBITMAP dib = ImgCreateDisplayDib(picture.data(), w, h);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(ImgGetLastError(), 0);
  DIBSECTION section = {};
  // GetObject returns the size of a DIBSECTION only for a DIB section, so this equality shows the
  // handle is one; its bits must be 32 per pixel.
  ASSERT_EQ(GetObjectA(dib, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(ReadBack(dib, w, h), picture);
  DeleteObject(dib);
}

// A null picture or a zero width or height makes both functions return a null handle with error 5,
// so nothing needs deleting.
TEST(DisplayBitmap, RefusesANullPictureAndZeroSides) {
  const std::vector<uint8_t> picture = Picture(4, 4);
  EXPECT_EQ(ImgCreateDisplayBitmap(nullptr, 4, 4, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCreateDisplayBitmap(picture.data(), 0, 4, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCreateDisplayBitmap(picture.data(), 4, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCreateDisplayDib(nullptr, 4, 4), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCreateDisplayDib(picture.data(), 4, 0), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
}

}  // namespace
