// The image library's flat interface: image-file handles, BMP and JPEG
// decoding into 24-bit RGB buffers, dimension probes, resampling, colour
// quantization and device bitmaps.
//
// Decoded pictures are RgbImage buffers: 3 bytes per pixel (red, green,
// blue), rows top-down and packed, exactly 3 x width x height bytes, zero
// filled when allocated. Buffers the library returns belong to the caller,
// who releases them with ImgFreeBuffer (GlobalFree on Windows).
//
// Every decoding, probing, resampling, quantizing and bitmap-building call
// sets the calling thread's last error at its end, 0 included; callers test
// ImgGetLastError after each call. Nothing is ever thrown: a thread for which
// the library cannot keep a state (no thread-local slot, no memory) has every
// operation fail, and its last error reads 1.
#pragma once
#include <cstdint>

enum ImgError : int32_t {
  kImgOk = 0,
  kImgErrNoMemory = 1,      // a buffer or the handle cannot be allocated
  kImgErrOpen = 2,          // the file cannot be opened
  kImgErrRead = 3,          // read failure or unexpected end of data
  kImgErrArgument = 5,      // null handle, null buffer, zero dimension
  kImgErrBmpFormat = 6,     // not a BMP, unsupported variant, failed seek, bad RLE
  kImgErrJpegHeader = 9,    // JPEG data rejected before decoding started
  kImgErrAborted = 14,      // the progress callback returned zero
  kImgErrNoDib = 26,        // the device cannot take device-independent bitmaps
  kImgErrCreateBitmap = 35, // creating the device bitmap failed
  kImgErrCodec = 40,        // the system has no codec that reads the file, or its codec failed
};

// done of total; a zero result asks the running operation to stop.
using ImgProgressCallback = int32_t (*)(int32_t done, int32_t total);

struct ImgFileRecord;
using ImgFile = ImgFileRecord*;

void ImgSetProgressCallback(ImgProgressCallback callback);
int32_t ImgGetLastError();
void ImgSetLastError(int32_t code);

// Opens path for binary reading; null with error 1 or 2 on failure (2 also
// for a name that opens a device rather than a file on a disk), and the last
// error left unchanged on success.
ImgFile ImgOpenFile(const char* path);
// Closes the handle and returns the position it had reached; 0 and error 5
// for a null handle.
int64_t ImgCloseFile(ImgFile file);

// Readers start at the handle's current position and never close it. They may
// return a partly decoded picture together with error 3, 6 or 14.
uint8_t* ImgReadBmp(ImgFile file, int32_t* width, int32_t* height);
// Reads the stored width, height (negative for top-down files) and bits per
// pixel without decoding; 1 on success, 0 on failure.
int32_t ImgGetBmpInfo(ImgFile file, int32_t* width, int32_t* height, int32_t* bitsPerPixel);

// The same for JPEG files; the probe always reports 0 bits per pixel.
uint8_t* ImgReadJpeg(ImgFile file, int32_t* width, int32_t* height);
// ImgReadJpeg, then the picture turned as the Exif orientation of the file's
// APP1 segment says, so that it stands as the camera meant (width and height
// swap for a quarter turn). Error 1 when the turned copy cannot be had.
uint8_t* ImgReadJpegUpright(ImgFile file, int32_t* width, int32_t* height);
// Chooses, once a JPEG's header has been read, the scale in eighths at which
// it is decoded, from its full size as it will stand (after the Exif turn
// when one is asked for); context is the caller's.
using ImgJpegScaleChooser = int32_t (*)(int32_t width, int32_t height, void* context);
// ImgReadJpeg (upright 0) or ImgReadJpegUpright (upright not 0) through
// libjpeg's scaled output at the chooser's scale n / 8: each side comes back
// as ceil(side * n / 8). A result outside 1..7 decodes at full size.
uint8_t* ImgReadJpegScaled(ImgFile file, int32_t upright, ImgJpegScaleChooser chooser, void* context, int32_t* width,
                           int32_t* height);
// ImgReadJpegScaled without the turn: the picture as stored, and in
// *orientation (when not null) the Exif orientation, 1 to 8, that
// ImgResampleOriented and ImgCropOriented then apply (1 when upright is 0 or
// the file has none). The chooser still sees the size as it will stand.
uint8_t* ImgReadJpegOriented(ImgFile file, int32_t upright, ImgJpegScaleChooser chooser, void* context,
                             int32_t* width, int32_t* height, int32_t* orientation);
// Reads the header only, with the decoder's memory cap, reporting progress
// while markers before the first scan take more than one read; error 9 for a
// header libjpeg refuses, 14 when stopped.
int32_t ImgGetJpegInfo(ImgFile file, int32_t* width, int32_t* height, int32_t* bitsPerPixel);

// Scales a picture to destWidth x destHeight with separable bilinear
// interpolation in double precision (no half-pixel offset, truncation).
// 1 on success; 0 with error 5 for null buffers or zero sides, 0 with error
// 14 after an abort (rows up to the current one are complete), 0 with error 0
// when its working memory cannot be had.
int32_t ImgResample(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* dest,
                    uint32_t destWidth, uint32_t destHeight);

// ImgResample of the picture turned as an Exif orientation (1 to 8) says,
// read from the picture as stored (storedWidth x storedHeight): the same
// result, to the last bit, as resampling a turned copy, without the copy.
// Error 5 also for an orientation outside 1..8.
int32_t ImgResampleOriented(const uint8_t* source, uint32_t storedWidth, uint32_t storedHeight, int32_t orientation,
                            uint8_t* dest, uint32_t destWidth, uint32_t destHeight);

// Copies the rectangle of width x height pixels at (left, top) of the picture
// turned as orientation (1 to 8) says into dest, reporting progress every few
// rows. 1 on success; 0 with error 5 for null buffers, a zero side, an
// orientation outside 1..8 or a rectangle not inside the turned picture, 0
// with error 14 when stopped.
int32_t ImgCropOriented(const uint8_t* source, uint32_t storedWidth, uint32_t storedHeight, int32_t orientation,
                        uint32_t left, uint32_t top, uint32_t width, uint32_t height, uint8_t* dest);

// Reduces a picture to at most colourCount colours (clamped to 1..256) with
// an octree and maps every pixel to a palette index with a serpentine error
// diffusion. indexes receives width x height bytes; palette receives
// colourCount entries of blue, green, red (the fourth byte is not written).
// 1 on success; 0 with error 5, 14, or 0 when its working memory cannot be had.
int32_t ImgQuantize(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* indexes, int32_t colourCount,
                    uint8_t* palette);

// A zero-filled buffer for a caller's picture, released with ImgFreeBuffer;
// null beyond 2^31 - 1 bytes or without the memory. No error is set.
void* ImgAllocBuffer(uint64_t bytes);
void ImgFreeBuffer(void* buffer);
