// The 24-bit device-independent bitmap that ImgCreateDisplayBitmap hands to
// the platform: a BITMAPINFOHEADER followed by bottom-up BGR rows padded to a
// multiple of 4 bytes.
#pragma once
#include <cstdint>

constexpr uint32_t kBitmapHeaderBytes = 40;

// One zero-filled block of 40 + stride x height bytes, header and rows filled
// in; null when it cannot be allocated (or its size does not fit a buffer).
uint8_t* PackDisplayBitmap(const uint8_t* source, uint32_t width, uint32_t height);
