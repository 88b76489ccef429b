// The image library's one Windows-only entry: device bitmaps.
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
// make it, and filled with a progress report every band of rows. On displays
// of more than 8 bits a blit of it into a bitmap compatible with the screen
// is a plain copy, or a cheap conversion of each pixel. Error 5 for a null
// source or a zero side, 1 when its rows would take more than a buffer may,
// 35 when the section cannot be made, 14 when the progress callback stopped
// the filling (the section is deleted then). The caller deletes the section.
HBITMAP ImgCreateDisplayDib(const uint8_t* source, uint32_t width, uint32_t height);
