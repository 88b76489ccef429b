// Rows of 32-bit blue, green, red and straight alpha, as the system codecs
// give them, made into the library's RGB rows with the alpha laid on black.
#pragma once
#include <cstdint>

void CompositeBgraOnBlack(const uint8_t* bgra, uint32_t pixels, uint8_t* rgb);
