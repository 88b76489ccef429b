// The image library's Windows-only entries: wide-character paths, device
// bitmaps and DIB sections, the system's codecs.
#pragma once
#include <windows.h>

#include "imagelib/imagelib.h"

// ImgOpenFile for a UTF-16 path, through the wide-character file functions
// (Windows NT; on the Windows 95 family it fails with error 2).
ImgFile ImgOpenFileW(const wchar_t* path);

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

// The system's own codecs (Windows Imaging Component, loaded at run time; on
// a system without it every call fails with error 40). The reader takes the
// file's first frame through the handle, from its position, as 24-bit rows
// with any alpha laid on black, in bands with a progress report between
// them and while the codec reads; its size is checked against the one-buffer
// limit (error 1) before anything is allocated. With upright non-zero the
// orientation the file notes (Exif orientation 1 to 8, where the codec's
// metadata reader gives one) comes back in orientation, the pixels staying as
// stored; 1 otherwise. Errors 5, 1, 3, 14 or 40.
uint8_t* ImgReadCodec(ImgFile file, int32_t upright, int32_t* width, int32_t* height, int32_t* orientation);
// The first frame's width and height without decoding; 1 on success, 0 with
// error 40 (or 5, 3, 14) on failure.
int32_t ImgGetCodecInfo(ImgFile file, int32_t* width, int32_t* height);
// The file extensions of every decoder installed, as the decoders state
// them, joined by ';' into text (size bytes at most, NUL included); 1 on
// success, 0 with error 40 without the codecs, or 1 when text is too small.
int32_t ImgGetCodecExtensions(char* text, int32_t size);
