/*
 * Copies a window's rectangle and reads a bitmap back as COLORREF values, rows from the top.
 * ReadWindowPixels blits the area into a compatible bitmap and passes it to ReadBitmapPixels
 * without a palette.
 */
#include "tests/win32/window_pixels.h"

#include <cstdint>

std::vector<COLORREF> ReadBitmapPixels(HBITMAP bitmap, int w, int h, HPALETTE palette) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  // The negative height asks GetDIBits for top-down rows, so index 0 is the top-left pixel.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> bgrx(static_cast<size_t>(w) * h);
  HDC screen = GetDC(nullptr);
  HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
  if (palette) RealizePalette(screen);
  GetDIBits(screen, bitmap, 0, h, bgrx.data(), &info, DIB_RGB_COLORS);
  if (palette) SelectPalette(screen, previous, FALSE);
  ReleaseDC(nullptr, screen);
  std::vector<COLORREF> out(bgrx.size());
  // Each 32-bit value holds blue in the low byte, then green, then red; 0x00FF8000 becomes
  // RGB(255, 128, 0).
  for (size_t i = 0; i < out.size(); ++i) out[i] = RGB((bgrx[i] >> 16) & 0xFF, (bgrx[i] >> 8) & 0xFF, bgrx[i] & 0xFF);
  return out;
}

std::vector<COLORREF> ReadWindowPixels(HWND window, int x, int y, int w, int h) {
  HDC dc = GetDC(window);
  HDC copy = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ previous = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, w, h, dc, x, y, SRCCOPY);
  // GetDIBits needs the bitmap out of any device context, so it is deselected first.
  SelectObject(copy, previous);
  DeleteDC(copy);
  ReleaseDC(window, dc);
  std::vector<COLORREF> pixels = ReadBitmapPixels(bitmap, w, h);
  DeleteObject(bitmap);
  return pixels;
}
