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

// ImgCreateDisplayBitmap in two halves, for callers that pack on another
// thread: the packed bitmap (a header and its rows; null with error 5, 1 or
// 14 when the progress callback stopped it),
// released with ImgFreeBuffer, and the device bitmap made of one (error 5
// for a null one, 26 or 35).
uint8_t* ImgPackDisplayBitmap(const uint8_t* source, uint32_t width, uint32_t height);
HBITMAP ImgCreatePackedDisplayBitmap(const uint8_t* packed, HPALETTE palette, HDC context);
