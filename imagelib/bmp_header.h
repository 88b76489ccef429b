// The fields of a BMP file's headers that the reader uses, and the one check
// that decides from them alone, before anything is read further or
// allocated, whether the picture can be decoded.
#pragma once
#include <cstdint>

struct BmpHeader {
  uint32_t pixelOffset;
  uint32_t headerSize;
  int32_t width;
  int32_t height;  // negative: rows stored top-down
  uint16_t bitsPerPixel;
  uint32_t compression;  // 0 none, 1 RLE8, 2 RLE4
  uint32_t coloursUsed;
};

struct BmpVerdict {
  int32_t error;  // 0 to decode, 6 for a layout the reader does not take, 1 when too large
  bool empty;     // a width of 0 or less: no picture and no error
};

// In this order: an empty width; the layout (uncompressed 1, 4, 8, 16, 24 or
// 32 bits, RLE8 at 8 bits or RLE4 at 4 bits, run-length pictures bottom-up
// with a height above 0); then the picture and a stored row within one
// buffer's limit.
BmpVerdict CheckBmpHeader(const BmpHeader& header);

// Rows of the picture, whichever way they are stored.
int32_t PictureRows(const BmpHeader& header);
// 3 x width x rows: the decoded picture.
uint64_t PictureBytes(const BmpHeader& header);
// One stored row of an uncompressed picture, padded to 4 bytes.
uint64_t StoredRowBytes(const BmpHeader& header);
