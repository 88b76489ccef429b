/*
 * Writes uncompressed 24-bit BMP files whose pixels come from a caller's colour function, and
 * supplies one such function for the tests.
 */
#include "tests/win32/test_pictures.h"

#include <cstdint>
#include <cstdio>
#include <vector>

bool WriteBmp(const std::string& path, int w, int h, const Colour& colour) {
  // Each row is padded to a multiple of four bytes: a width of 5 needs 15 bytes, rounded up to 16.
  const int stride = (3 * w + 3) / 4 * 4;
  BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(54 + stride * h), 0, 0, 54};
  BITMAPINFOHEADER info = {40, w, h, 1, 24, BI_RGB, static_cast<DWORD>(stride * h), 0, 0, 0, 0};
  std::vector<uint8_t> rows(static_cast<size_t>(stride) * h);
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up, so y = 0 fills the last row of the buffer.
    uint8_t* row = &rows[static_cast<size_t>(h - 1 - y) * stride];
    for (int x = 0; x < w; ++x) {
      const COLORREF c = colour(x, y);
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&info, sizeof info, 1, out);
  std::fwrite(rows.data(), 1, rows.size(), out);
  return std::fclose(out) == 0;
}

COLORREF Pattern(int x, int y) { return RGB((x * 7) & 0xFF, (y * 5) & 0xFF, (x + 2 * y) & 0xFF); }
