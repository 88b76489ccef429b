// The 24-bit device-independent bitmap that ImgCreateDisplayBitmap hands to
// the platform: a BITMAPINFOHEADER followed by bottom-up BGR rows padded to a
// multiple of 4 bytes.
#pragma once
#include <cstdint>

#include "imagelib/thread_state.h"

constexpr uint32_t kBitmapHeaderBytes = 40;

// One zero-filled block of 40 + stride x height bytes, header and rows filled
// in, with a progress report every band of rows. Null with *error 1 when it
// cannot be allocated (or its size does not fit a buffer), 14 when the
// progress callback stopped it.
uint8_t* PackDisplayBitmap(const uint8_t* source, uint32_t width, uint32_t height, const ImgOperation& operation,
                           int32_t* error);
