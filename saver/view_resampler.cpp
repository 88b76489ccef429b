#include "saver/view_resampler.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "saver/blend_bytes.h"

// The product is built for SSE2 throughout (its double arithmetic is SSE2),
// so the frame's two passes use it directly: about 2 ms for a 1920 x 1080
// frame where plain code takes several times as long.
namespace {

// Where output position i of count samples a source side of size along a
// view from start of length: the two source pixels and the second one's
// weight in 256ths.
struct Sample {
  int32_t first;
  int32_t second;
  int32_t weight;
};

Sample SampleAt(int32_t i, double start, double length, int32_t count, int32_t size) {
  double position = start + (i + 0.5) * length / count - 0.5;
  position = std::clamp(position, 0.0, static_cast<double>(size - 1));
  auto first = static_cast<int32_t>(position);
  auto weight = static_cast<int32_t>((position - first) * 256 + 0.5);
  if (weight == 256) {
    ++first;
    weight = 0;
  }
  return {first, std::min(first + 1, size - 1), weight};
}

int32_t LoadPixel(const uint8_t* line, int32_t x) {
  int32_t value;
  std::memcpy(&value, line + 4 * static_cast<size_t>(x), 4);
  return value;
}

// One output row from a blended source line: two output pixels a step, each
// the weighted sum of its two source pixels. weights holds each column's
// weight four times (once a channel), so that a pair of columns loads its
// weights at once.
void Columns(const uint8_t* line, const Sample* columns, const int16_t* weights, int32_t count, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i whole = _mm_set1_epi16(256);
  int32_t j = 0;
  for (; j + 2 <= count; j += 2) {
    const Sample& a = columns[j];
    const Sample& b = columns[j + 1];
    const __m128i left = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(LoadPixel(line, a.first)), _mm_cvtsi32_si128(LoadPixel(line, b.first))),
        zero);
    const __m128i right = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(LoadPixel(line, a.second)), _mm_cvtsi32_si128(LoadPixel(line, b.second))),
        zero);
    const __m128i rightWeights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * j));
    const __m128i leftWeights = _mm_sub_epi16(whole, rightWeights);
    const __m128i sum = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, leftWeights), _mm_mullo_epi16(right, rightWeights)), half),
        8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(j)), _mm_packus_epi16(sum, zero));
  }
  for (; j < count; ++j) {
    const Sample& s = columns[j];
    const uint8_t* a = line + 4 * static_cast<size_t>(s.first);
    const uint8_t* b = line + 4 * static_cast<size_t>(s.second);
    for (int c = 0; c < 4; ++c) {
      out[4 * j + c] = static_cast<uint8_t>((a[c] * (256 - s.weight) + b[c] * s.weight + 128) >> 8);
    }
  }
}

}  // namespace

bool ResampleView(const PixelRows& source, const ViewRect& view, const PixelRows& dest) {
  if (!source.rows || !dest.rows || source.width <= 0 || source.height <= 0 || dest.width <= 0 || dest.height <= 0) {
    return false;
  }
  if (!std::isfinite(view.left) || !std::isfinite(view.top) || !(view.width > 0) || !(view.height > 0) ||
      !std::isfinite(view.width) || !std::isfinite(view.height)) {
    return false;
  }
  const auto width = static_cast<size_t>(dest.width);
  auto* columns = static_cast<Sample*>(std::malloc((sizeof(Sample) + 4 * sizeof(int16_t)) * width));
  if (!columns) return false;
  auto* weights = reinterpret_cast<int16_t*>(columns + width);
  for (int32_t j = 0; j < dest.width; ++j) {
    columns[j] = SampleAt(j, view.left, view.width, dest.width, source.width);
    for (int c = 0; c < 4; ++c) weights[4 * j + c] = static_cast<int16_t>(columns[j].weight);
  }
  // Only the source columns the view reaches are blended, and the samples
  // are made relative to the first of them.
  const int32_t first = columns[0].first;
  const int32_t span = columns[dest.width - 1].second - first + 1;
  for (int32_t j = 0; j < dest.width; ++j) {
    columns[j].first -= first;
    columns[j].second -= first;
  }
  auto* line = static_cast<uint8_t*>(std::malloc(4 * static_cast<size_t>(span)));
  if (!line) {
    std::free(columns);
    return false;
  }
  for (int32_t i = 0; i < dest.height; ++i) {
    const Sample row = SampleAt(i, view.top, view.height, dest.height, source.height);
    const uint8_t* start = source.rows + 4 * static_cast<ptrdiff_t>(first);
    BlendBytes(start + row.first * source.stride, start + row.second * source.stride, row.weight, line,
               4 * static_cast<size_t>(span));
    Columns(line, columns, weights, dest.width, dest.rows + i * dest.stride);
  }
  std::free(line);
  std::free(columns);
  return true;
}
