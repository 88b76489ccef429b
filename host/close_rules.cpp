#include "host/close_rules.h"

bool PointerMovedFar(int32_t refX, int32_t refY, int32_t x, int32_t y) {
  // 64-bit differences: screen coordinates never come near the limits, but a
  // wrong position must not overflow.
  int64_t dx = static_cast<int64_t>(x) - refX;
  int64_t dy = static_cast<int64_t>(y) - refY;
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > 4;
}

bool VerifiedRecently(uint32_t lastVerification, uint32_t now) {
  return lastVerification != kNoVerification && now - lastVerification < 200u;
}
