/*
 * Lays each pixel's straight alpha over black and reorders blue-green-red to red-green-blue.
 */
#include "imagelib/bgra_rows.h"

void CompositeBgraOnBlack(const uint8_t* bgra, uint32_t pixels, uint8_t* rgb) {
  for (uint32_t i = 0; i < pixels; ++i, bgra += 4, rgb += 3) {
    const uint32_t alpha = bgra[3];
    // Rounded c x alpha / 255, exact for 0 and 255.
    for (int c = 0; c < 3; ++c) {
      const uint32_t product = bgra[2 - c] * alpha + 128;
      // Example: 255 at alpha 255 gives 65153, then 65407 >> 8 = 255.
      rgb[c] = static_cast<uint8_t>((product + (product >> 8)) >> 8);
    }
  }
}
