// The image library's one Windows-only entry: device bitmaps and DIB sections.
#pragma once
#include <windows.h>

#include "imagelib/imagelib.h"

// Packs the picture as a 24-bit bottom-up device-independent bitmap and makes
// a device bitmap of it for context (the screen when null), with palette
// selected and realised meanwhile when given. Error 5 for a null source or a
// zero side, 1 without memory, 26 when the device cannot take DIBs, 35 when
// the bitmap cannot be made, 14 when the progress callback stopped the
// packing. The caller deletes the bitmap.
HBITMAP ImgCreateDisplayBitmap(const uint8_t* source, uint32_t width, uint32_t height, HPALETTE palette, HDC context);

// The picture as a top-down 32-bit DIB section (blue, green, red and an
// unused byte a pixel), made without a device context, so any thread may
// make it, and filled with a progress report every band of rows. 32 bits, as
// a blit of it into a bitmap compatible with a 32-bit screen is then a plain
// copy of its rows (at 3840 x 2160 under Wine, 3 ms against 28 ms for a
// 24-bit section). Error 5 for a null source or a zero side, 1 when its rows
// would take more than a buffer may, 35 when the section cannot be made, 14
// when the progress callback stopped the filling (the section is deleted
// then). The caller deletes the section.
HBITMAP ImgCreateDisplayDib(const uint8_t* source, uint32_t width, uint32_t height);
