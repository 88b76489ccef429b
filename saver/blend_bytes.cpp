/*
 * Blends two byte runs by a weight with SSE2, sixteen bytes per step. The bytes left over are
 * finished one at a time with the same rounding, so a byte's result does not depend on where it
 * falls.
 */
#include "saver/blend_bytes.h"

#include <emmintrin.h>

// Sixteen bytes a step in 16-bit lanes: 255 * 256 + 128 still fits one.
void BlendBytes(const uint8_t* from, const uint8_t* to, int32_t weight, uint8_t* out, size_t count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  // Weight 256 makes this weight 0 and the other 256, and both fit a signed 16-bit lane.
  const __m128i wf = _mm_set1_epi16(static_cast<int16_t>(kBlendWhole - weight));
  const __m128i wt = _mm_set1_epi16(static_cast<int16_t>(weight));
  size_t k = 0;
  for (; k + 16 <= count; k += 16) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    const __m128i t = to ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + k)) : zero;
    // Bytes are widened to 16 bits with zeros. A sum up to 65408 exceeds the signed range, but
    // mullo keeps the low 16 bits and the logical shift reads them unsigned.
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(f, zero), wf),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), wt)),
                      half),
        8);
    const __m128i high = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(f, zero), wf),
                                    _mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), wt)),
                      half),
        8);
    // Each shifted lane is at most 255, so the saturating pack keeps it exactly.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(low, high));
  }
  for (; k < count; ++k) {
    const int32_t t = to ? to[k] : 0;
    out[k] = static_cast<uint8_t>((from[k] * (kBlendWhole - weight) + t * weight + 128) >> 8);
  }
}
