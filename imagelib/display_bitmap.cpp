/*
 * Converts a top-down RGB picture, 3 bytes a pixel, into the row layouts of Windows
 * device-independent bitmaps. Each pixel is swapped to blue, green, red order, and the operation's
 * progress callback is asked at the end of each band of rows; a refusal ends the work.
 */
#include "imagelib/display_bitmap.h"

#include "imagelib/imagelib.h"

#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

// Little-endian, the byte order of the BITMAPINFOHEADER fields.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

}  // namespace

uint8_t* PackDisplayBitmap(const uint8_t* source, uint32_t width, uint32_t height, const ImgOperation& operation,
                           int32_t* error) {
  *error = kImgErrNoMemory;
  // Each row is padded to a multiple of 4 bytes; e.g. width 5 gives (120 + 31) / 32 * 4 = 16
  // bytes, 15 of pixels and 1 of padding.
  const uint64_t stride = (static_cast<uint64_t>(width) * 24 + 31) / 32 * 4;
  const uint64_t imageBytes = stride * height;
  // Zero-filled, so the row padding and the header fields not set below (compression BI_RGB,
  // resolution, colour counts) stay zero.
  auto* block = static_cast<uint8_t*>(PlatformAllocZeroed(kBitmapHeaderBytes + imageBytes));
  if (!block) return nullptr;
  Put32(block, kBitmapHeaderBytes);
  Put32(block + 4, width);
  Put32(block + 8, height);
  Put16(block + 12, 1);
  Put16(block + 14, 24);
  Put32(block + 20, static_cast<uint32_t>(imageBytes));
  uint8_t* rows = block + kBitmapHeaderBytes;
  const uint32_t band = RowsPerReport(width);
  for (uint32_t r = 0; r < height; ++r) {
    const uint8_t* in = source + static_cast<size_t>(r) * width * 3;
    // Bottom-up: source row r lands at bitmap row height - 1 - r.
    uint8_t* out = rows + static_cast<size_t>(height - 1 - r) * stride;
    for (uint32_t x = 0; x < width; ++x, in += 3, out += 3) {
      out[0] = in[2], out[1] = in[1], out[2] = in[0];
    }
    if (EndsBand(r, band, height) && !operation.Continue(static_cast<int32_t>(r + 1), static_cast<int32_t>(height))) {
      PlatformFree(block);
      *error = kImgErrAborted;
      return nullptr;
    }
  }
  *error = kImgOk;
  return block;
}

int32_t FillDisplayRows(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* rows,
                        const ImgOperation& operation) {
  const uint32_t band = RowsPerReport(width);
  const uint8_t* in = source;
  uint8_t* out = rows;
  for (uint32_t r = 0; r < height; ++r) {
    for (uint32_t x = 0; x < width; ++x, in += 3, out += 4) {
      // No padding is needed, as 4-byte pixels keep every row a multiple of 4 bytes.
      out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 0;
    }
    if (EndsBand(r, band, height) && !operation.Continue(static_cast<int32_t>(r + 1), static_cast<int32_t>(height))) {
      return kImgErrAborted;
    }
  }
  return kImgOk;
}
