// The octree quantizer, with the count of palette entries it produced (the
// public ImgQuantize writes colourCount entries, the surplus zero).
#pragma once
#include <cstdint>

int32_t QuantizeWithCount(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* indexes,
                          int32_t colourCount, uint8_t* palette, int32_t* produced);
