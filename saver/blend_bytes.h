// Two runs of bytes mixed in a proportion: the vertical pass of a moving
// slide's frame and the crossfade between two pictures.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kBlendWhole = 256;  // the weight that gives to alone

// out = (from * (256 - weight) + to * weight + 128) >> 8 for each of count
// bytes, weight 0 to 256; a null to stands for black. Weight 0 gives from
// and 256 gives to exactly. out may be from or to.
void BlendBytes(const uint8_t* from, const uint8_t* to, int32_t weight, uint8_t* out, size_t count);
