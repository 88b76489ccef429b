// The program's one pseudo-random generator. Effect selection, the random
// slide order and the random effects all draw from it, so the order of draws
// decides every value.
#pragma once
#include <cstdint>

// Each draw: state = state * 214013 + 2531011 (mod 2^32), result
// (state >> 16) & 0x7FFF, a value in 0..32767. The state starts at 1.
int32_t Random15();
void SeedRandom15(uint32_t seed);
// How many values have been drawn since the program started (for tracing).
uint64_t Random15Draws();
