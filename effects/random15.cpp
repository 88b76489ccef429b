/*
 * Holds the one generator state and a draw count; seeding replaces the state but leaves the count.
 */
#include "effects/random15.h"

namespace {
uint32_t gState = 1;
uint64_t gDraws = 0;
}  // namespace

int32_t Random15() {
  ++gDraws;
  gState = gState * 214013u + 2531011u;
  return static_cast<int32_t>((gState >> 16) & 0x7FFF);
}

void SeedRandom15(uint32_t seed) { gState = seed; }
uint64_t Random15Draws() { return gDraws; }
