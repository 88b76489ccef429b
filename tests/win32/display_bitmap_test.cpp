// ImgCreateDisplayBitmap on real device contexts under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "imagelib/imagelib_win.h"
#include "tests/win32/window_pixels.h"

namespace {

std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint8_t> rgb(3 * w * h);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 + i / 3);
  return rgb;
}

// The bitmap's pixels as top-down RGB.
std::vector<uint8_t> ReadBack(HBITMAP bitmap, int w, int h) {
  std::vector<uint8_t> rgb;
  for (COLORREF p : ReadBitmapPixels(bitmap, w, h)) rgb.insert(rgb.end(), {GetRValue(p), GetGValue(p), GetBValue(p)});
  return rgb;
}

TEST(DisplayBitmap, ReadsBackAsThePicture) {
  const int w = 37, h = 23;
  const std::vector<uint8_t> picture = Picture(w, h);
  LOGPALETTE logical = {0x300, 1, {{10, 20, 30, 0}}};
  HPALETTE palette = CreatePalette(&logical);
  HDC screen = GetDC(nullptr);
  for (HPALETTE used : {HPALETTE(nullptr), palette}) {
    for (HDC context : {HDC(nullptr), screen}) {
      HBITMAP bitmap = ImgCreateDisplayBitmap(picture.data(), w, h, used, context);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(ImgGetLastError(), 0);
      EXPECT_EQ(ReadBack(bitmap, w, h), picture);
      DeleteObject(bitmap);
      // The same in two halves, as a worker thread packs for the window's.
      uint8_t* packed = ImgPackDisplayBitmap(picture.data(), w, h);
      ASSERT_NE(packed, nullptr);
      bitmap = ImgCreatePackedDisplayBitmap(packed, used, context);
      ImgFreeBuffer(packed);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(ImgGetLastError(), 0);
      EXPECT_EQ(ReadBack(bitmap, w, h), picture);
      DeleteObject(bitmap);
    }
  }
  ReleaseDC(nullptr, screen);
  DeleteObject(palette);
}

TEST(DisplayBitmap, RefusesANullPictureAndZeroSides) {
  const std::vector<uint8_t> picture = Picture(4, 4);
  EXPECT_EQ(ImgCreateDisplayBitmap(nullptr, 4, 4, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCreateDisplayBitmap(picture.data(), 0, 4, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCreateDisplayBitmap(picture.data(), 4, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgPackDisplayBitmap(nullptr, 4, 4), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgPackDisplayBitmap(picture.data(), 0, 4), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCreatePackedDisplayBitmap(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
}

}  // namespace
