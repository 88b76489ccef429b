// Bilinear resampler. Output column j samples the source at
// x = j * (source width / destination width), row i at
// y = i * (source height / destination height), in double precision without
// a half-pixel offset; each source row is first interpolated horizontally
// into a line of doubles, then two lines are blended vertically and the
// result truncated.
//
// The outputs are defined to the last bit, so the fast path keeps every
// operation of the definition in its order: it only computes each column's
// positions and weights once per call, and reuses an interpolated line when
// the next output row needs the same source row.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

// Per output column, the byte offsets of its two source pixels and their
// weights, kept in separate arrays so the horizontal pass streams through them.
struct Columns {
  uint32_t* x0;     // byte offset of the pixel at x0
  uint32_t* x1;     // byte offset of the pixel at x1
  double* left;     // weight of x0: x0 + 1 - xc
  double* right;    // weight of x1: xc - x0
};

// Every byte value as a double: a load costs less than a conversion.
struct ByteValues {
  double value[256];
  ByteValues() {
    for (int i = 0; i < 256; ++i) value[i] = i;
  }
};
const ByteValues kByte;

// Interpolates one source row horizontally into line.
void Interpolate(const uint8_t* __restrict row, const Columns& columns, uint32_t count, double* __restrict line) {
  const double* v = kByte.value;
  for (uint32_t j = 0; j < count; ++j, line += 3) {
    const uint8_t* a = row + columns.x0[j];
    const uint8_t* b = row + columns.x1[j];
    const double left = columns.left[j], right = columns.right[j];
    line[0] = right * v[b[0]] + left * v[a[0]];
    line[1] = right * v[b[1]] + left * v[a[1]];
    line[2] = right * v[b[2]] + left * v[a[2]];
  }
}

int32_t Resample(const uint8_t* source, uint32_t sw, uint32_t sh, uint8_t* dest, uint32_t dw, uint32_t dh,
                 const ImgOperation& operation) {
  if (!source || !dest || !sw || !sh || !dw || !dh) return kImgErrArgument;
  // Offsets within a source row are 32-bit: a row longer than 4 GB cannot
  // be among the library's pictures, but is refused rather than wrapped.
  if (3 * static_cast<uint64_t>(sw) > UINT32_MAX) return -1;
  const uint64_t lineDoubles = 3 * static_cast<uint64_t>(dw);
  auto* lines = static_cast<double*>(PlatformAllocZeroed(2 * lineDoubles * sizeof(double)));
  auto* table = static_cast<uint8_t*>(PlatformAllocZeroed(static_cast<uint64_t>(dw) * 24));
  if (!lines || !table) {
    PlatformFree(lines);
    PlatformFree(table);
    return -1;
  }
  Columns columns = {reinterpret_cast<uint32_t*>(table + 16 * static_cast<size_t>(dw)),
                     reinterpret_cast<uint32_t*>(table + 20 * static_cast<size_t>(dw)),
                     reinterpret_cast<double*>(table), reinterpret_cast<double*>(table + 8 * static_cast<size_t>(dw))};

  const double xRatio = static_cast<double>(sw) / dw;
  for (uint32_t j = 0; j < dw; ++j) {
    const double xc = std::min(j * xRatio, static_cast<double>(sw - 1));
    const uint32_t x0 = static_cast<uint32_t>(xc);
    const uint32_t x1 = std::min(x0 + 1, sw - 1);
    columns.x0[j] = 3 * x0;
    columns.x1[j] = 3 * x1;
    columns.left[j] = (x0 + 1) - xc;
    columns.right[j] = xc - x0;
  }

  const double yRatio = static_cast<double>(sh) / dh;
  const size_t sourceStride = 3 * static_cast<size_t>(sw);
  const size_t destStride = 3 * static_cast<size_t>(dw);
  double* lineA = lines;
  double* lineB = lines + lineDoubles;
  uint32_t rowA = UINT32_MAX, rowB = UINT32_MAX;  // source rows the lines hold
  int32_t error = kImgOk;
  for (uint32_t i = 0; i < dh; ++i) {
    const double yc = std::min(i * yRatio, static_cast<double>(sh - 1));
    const uint32_t y0 = static_cast<uint32_t>(yc);
    const uint32_t y1 = std::min(y0 + 1, sh - 1);
    if (y0 != rowA) {
      if (y0 == rowB) {
        std::swap(lineA, lineB);
        std::swap(rowA, rowB);
      } else {
        Interpolate(source + y0 * sourceStride, columns, dw, lineA);
        rowA = y0;
      }
    }
    if (y1 != rowB) {
      Interpolate(source + y1 * sourceStride, columns, dw, lineB);
      rowB = y1;
    }
    const double below = yc - y0;
    const double above = (y0 + 1) - yc;
    uint8_t* out = dest + i * destStride;
    for (size_t k = 0; k < destStride; ++k) out[k] = static_cast<uint8_t>(below * lineB[k] + above * lineA[k]);
    if (!operation.Continue(static_cast<int32_t>(i), static_cast<int32_t>(dh))) {
      error = kImgErrAborted;
      break;
    }
  }
  PlatformFree(lines);
  PlatformFree(table);
  return error;
}

}  // namespace

int32_t ImgResample(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* dest,
                    uint32_t destWidth, uint32_t destHeight) {
  ImgOperation operation;
  const int32_t outcome = Resample(source, sourceWidth, sourceHeight, dest, destWidth, destHeight, operation);
  // Without working memory the call fails with no code of its own.
  ImgSetLastError(outcome < 0 ? kImgOk : outcome);
  return outcome == kImgOk;
}
