// One frame of a moving slide: a view rectangle of a 32-bit picture
// resampled bilinearly onto 32-bit rows, at sub-pixel positions, so that a
// view that moves a fraction of a pixel moves the frame as smoothly.
#pragma once
#include <cstddef>
#include <cstdint>

#include "saver/motion_path.h"

// Rows of 4-byte pixels (blue, green, red, unused), top-down, stride bytes
// apart.
struct PixelRows {
  uint8_t* rows;
  int32_t width;
  int32_t height;
  ptrdiff_t stride;
};

// Fills dest with view of source. Pixel centres map to pixel centres: output
// column j samples the source at view.left + (j + 0.5) * view.width /
// dest.width - 0.5, clamped to the picture, row i likewise; the weights
// are in 256ths of a pixel and each of the two passes (rows, then columns)
// rounds to the nearest value. A view at the picture's own scale and on
// whole pixels copies them exactly. False, with dest untouched, when either
// side is empty or the working memory cannot be had.
bool ResampleView(const PixelRows& source, const ViewRect& view, const PixelRows& dest);
