/*
 * Decides from a BMP header alone whether the picture can be decoded. Also works out the sizes the
 * reader allocates: the decoded picture at 3 bytes per pixel, and one stored row.
 */
#include "imagelib/bmp_header.h"

#include "imagelib/imagelib.h"
#include "imagelib/platform.h"

namespace {

bool UncompressedDepth(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

int32_t PictureRows(const BmpHeader& header) {
  // The most negative height has no positive counterpart; it is refused as
  // too large before it is used.
  return header.height < 0 ? (header.height == INT32_MIN ? INT32_MAX : -header.height) : header.height;
}

uint64_t PictureBytes(const BmpHeader& header) {
  // INT32_MIN counts as 2^31 rows rather than PictureRows' INT32_MAX, so its size is not
  // understated.
  const uint64_t rows = header.height == INT32_MIN ? uint64_t{1} << 31 : static_cast<uint64_t>(PictureRows(header));
  return 3 * static_cast<uint64_t>(header.width) * rows;
}

uint64_t StoredRowBytes(const BmpHeader& header) {
  const uint64_t bits = static_cast<uint64_t>(header.width) * header.bitsPerPixel;
  // Rows are padded to whole 32-bit words: a width of 5 at 24 bits is 120 bits, which rounds up to
  // 4 words, or 16 bytes.
  return (bits + 31) / 32 * 4;
}

BmpVerdict CheckBmpHeader(const BmpHeader& header) {
  // Checked first, because the later sizes assume a positive width.
  if (header.width <= 0) return {kImgOk, true};
  if (header.compression != 0) {
    const bool rle8 = header.compression == 1 && header.bitsPerPixel == 8;
    const bool rle4 = header.compression == 2 && header.bitsPerPixel == 4;
    // The run-length decoder walks rows from the bottom up.
    if ((!rle8 && !rle4) || header.height <= 0) return {kImgErrBmpFormat, false};
  } else if (!UncompressedDepth(header.bitsPerPixel)) {
    return {kImgErrBmpFormat, false};
  }
  // The picture size is checked for every layout, the stored row only for uncompressed data, whose
  // rows are read whole.
  if (PictureBytes(header) > kMaxBufferBytes) return {kImgErrNoMemory, false};
  if (header.compression == 0 && StoredRowBytes(header) > kMaxBufferBytes) return {kImgErrNoMemory, false};
  return {kImgOk, false};
}
