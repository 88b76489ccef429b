// The device-independent bitmaps the image library hands to the platform:
// the 24-bit one ImgCreateDisplayBitmap makes into a device bitmap (a
// BITMAPINFOHEADER followed by bottom-up BGR rows padded to a multiple of 4
// bytes), and the rows of the 32-bit DIB section of ImgCreateDisplayDib.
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

// The picture as the rows of a 32-bit top-down DIB: blue, green, red and a
// zero byte a pixel, 4 x width bytes a row, with a progress report every band
// of rows. kImgErrAborted when the progress callback stopped it, else kImgOk.
int32_t FillDisplayRows(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* rows,
                        const ImgOperation& operation);
