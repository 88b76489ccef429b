// The two numeric rules by which the host decides to close the saver.
#pragma once
#include <cstdint>

// The pointer ends the saver once it has moved more than 4 pixels in total
// (|dx| + |dy|) from the reference position.
bool PointerMovedFar(int32_t refX, int32_t refY, int32_t x, int32_t y);

// Tick count meaning "no verification yet".
constexpr uint32_t kNoVerification = 0xFFFFFFFFu;

// A close that comes less than 200 ms after the last password check is
// refused without asking again; the tick counter may wrap between the two.
bool VerifiedRecently(uint32_t lastVerification, uint32_t now);
