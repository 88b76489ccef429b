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
//
// A picture stored turned (a JPEG with an Exif orientation) is resampled as
// it stands upright by walking the stored pixels with the orientation's
// steps: the same four pixels and weights per output pixel as resampling a
// turned copy, without the copy.
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "imagelib/exif_orientation.h"
#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

// Per output column, the byte offsets of its two source pixels from the
// start of a row (negative when the stored picture runs the other way) and
// their weights, kept in separate arrays so the horizontal pass streams
// through them.
struct Columns {
  ptrdiff_t* x0;    // byte offset of the pixel at x0
  ptrdiff_t* x1;    // byte offset of the pixel at x1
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

// Interpolates one source row horizontally into line. Two columns (six
// values) per step in SSE2 lanes; packed multiplies and adds round exactly as
// the scalar ones, so the values are the definition's to the last bit.
void Interpolate(const uint8_t* __restrict row, const Columns& columns, uint32_t count, double* __restrict line) {
  const double* v = kByte.value;
  uint32_t j = 0;
  for (; j + 1 < count; j += 2, line += 6) {
    const uint8_t* a0 = row + columns.x0[j];
    const uint8_t* b0 = row + columns.x1[j];
    const uint8_t* a1 = row + columns.x0[j + 1];
    const uint8_t* b1 = row + columns.x1[j + 1];
    const __m128d left0 = _mm_set1_pd(columns.left[j]), right0 = _mm_set1_pd(columns.right[j]);
    const __m128d left1 = _mm_set1_pd(columns.left[j + 1]), right1 = _mm_set1_pd(columns.right[j + 1]);
    const __m128d leftMixed = _mm_set_pd(columns.left[j + 1], columns.left[j]);
    const __m128d rightMixed = _mm_set_pd(columns.right[j + 1], columns.right[j]);
    _mm_storeu_pd(line, _mm_add_pd(_mm_mul_pd(right0, _mm_set_pd(v[b0[1]], v[b0[0]])),
                                   _mm_mul_pd(left0, _mm_set_pd(v[a0[1]], v[a0[0]]))));
    _mm_storeu_pd(line + 2, _mm_add_pd(_mm_mul_pd(rightMixed, _mm_set_pd(v[b1[0]], v[b0[2]])),
                                       _mm_mul_pd(leftMixed, _mm_set_pd(v[a1[0]], v[a0[2]]))));
    _mm_storeu_pd(line + 4, _mm_add_pd(_mm_mul_pd(right1, _mm_set_pd(v[b1[2]], v[b1[1]])),
                                       _mm_mul_pd(left1, _mm_set_pd(v[a1[2]], v[a1[1]]))));
  }
  if (j < count) {
    const uint8_t* a = row + columns.x0[j];
    const uint8_t* b = row + columns.x1[j];
    const double left = columns.left[j], right = columns.right[j];
    for (int k = 0; k < 3; ++k) line[k] = right * v[b[k]] + left * v[a[k]];
  }
}

// Blends two interpolated lines into one output row, truncating; four values
// per step, converted with truncation like the scalar cast.
void Blend(const double* __restrict lineA, const double* __restrict lineB, double above, double below, size_t count,
           uint8_t* __restrict out) {
  const __m128d wa = _mm_set1_pd(above), wb = _mm_set1_pd(below);
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m128d low = _mm_add_pd(_mm_mul_pd(wb, _mm_loadu_pd(lineB + k)), _mm_mul_pd(wa, _mm_loadu_pd(lineA + k)));
    const __m128d high =
        _mm_add_pd(_mm_mul_pd(wb, _mm_loadu_pd(lineB + k + 2)), _mm_mul_pd(wa, _mm_loadu_pd(lineA + k + 2)));
    const __m128i values = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(values, values), _mm_setzero_si128());
    const int32_t four = _mm_cvtsi128_si32(bytes);
    std::memcpy(out + k, &four, 4);
  }
  for (; k < count; ++k) out[k] = static_cast<uint8_t>(below * lineB[k] + above * lineA[k]);
}

// storedWidth x storedHeight is the picture as stored; sw x sh, the size it
// is resampled from, is that turned by the orientation.
int32_t Resample(const uint8_t* source, uint32_t storedWidth, uint32_t storedHeight, int32_t orientation,
                 uint8_t* dest, uint32_t dw, uint32_t dh, const ImgOperation& operation) {
  if (!source || !dest || !storedWidth || !storedHeight || !dw || !dh || orientation < 1 || orientation > 8) {
    return kImgErrArgument;
  }
  // Offsets into the source are signed and pointer-sized: a picture larger
  // than any buffer of the library is refused rather than wrapped.
  if (3 * static_cast<uint64_t>(storedWidth) * storedHeight > kMaxBufferBytes) return -1;
  // Within that bound both sides fit an int32_t.
  const auto width = static_cast<int32_t>(storedWidth), height = static_cast<int32_t>(storedHeight);
  int32_t turnedWidth, turnedHeight;
  OrientedSize(orientation, width, height, &turnedWidth, &turnedHeight);
  const auto sw = static_cast<uint32_t>(turnedWidth), sh = static_cast<uint32_t>(turnedHeight);
  const OrientedSteps steps = StepsOf(orientation, width, height);
  const uint64_t lineDoubles = 3 * static_cast<uint64_t>(dw);
  auto* lines = static_cast<double*>(PlatformAllocZeroed(2 * lineDoubles * sizeof(double)));
  auto* table = static_cast<uint8_t*>(PlatformAllocZeroed(static_cast<uint64_t>(dw) * (16 + 2 * sizeof(ptrdiff_t))));
  if (!lines || !table) {
    PlatformFree(lines);
    PlatformFree(table);
    return -1;
  }
  auto* offsets = reinterpret_cast<ptrdiff_t*>(table + 16 * static_cast<size_t>(dw));
  Columns columns = {offsets, offsets + dw, reinterpret_cast<double*>(table),
                     reinterpret_cast<double*>(table + 8 * static_cast<size_t>(dw))};

  const double xRatio = static_cast<double>(sw) / dw;
  for (uint32_t j = 0; j < dw; ++j) {
    const double xc = std::min(j * xRatio, static_cast<double>(sw - 1));
    const uint32_t x0 = static_cast<uint32_t>(xc);
    const uint32_t x1 = std::min(x0 + 1, sw - 1);
    columns.x0[j] = static_cast<ptrdiff_t>(x0) * steps.column;
    columns.x1[j] = static_cast<ptrdiff_t>(x1) * steps.column;
    columns.left[j] = (x0 + 1) - xc;
    columns.right[j] = xc - x0;
  }

  const double yRatio = static_cast<double>(sh) / dh;
  const uint8_t* origin = source + steps.origin;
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
        Interpolate(origin + static_cast<ptrdiff_t>(y0) * steps.row, columns, dw, lineA);
        rowA = y0;
      }
    }
    if (y1 != rowB) {
      Interpolate(origin + static_cast<ptrdiff_t>(y1) * steps.row, columns, dw, lineB);
      rowB = y1;
    }
    const double below = yc - y0;
    const double above = (y0 + 1) - yc;
    Blend(lineA, lineB, above, below, destStride, dest + i * destStride);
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

int32_t ImgResampleOriented(const uint8_t* source, uint32_t storedWidth, uint32_t storedHeight, int32_t orientation,
                            uint8_t* dest, uint32_t destWidth, uint32_t destHeight) {
  ImgOperation operation;
  if (!operation.Ready()) return 0;
  const int32_t outcome =
      Resample(source, storedWidth, storedHeight, orientation, dest, destWidth, destHeight, operation);
  // Without working memory the call fails with no code of its own.
  ImgSetLastError(outcome < 0 ? kImgOk : outcome);
  return outcome == kImgOk;
}

int32_t ImgResample(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* dest,
                    uint32_t destWidth, uint32_t destHeight) {
  return ImgResampleOriented(source, sourceWidth, sourceHeight, 1, dest, destWidth, destHeight);
}
