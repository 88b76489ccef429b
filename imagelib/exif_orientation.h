// The camera's orientation of a JPEG picture, from the Exif segment (APP1),
// and the picture turned upright by it.
#pragma once
#include <cstddef>
#include <cstdint>

// The Orientation tag (0x0112) of the first image directory in an APP1
// segment's bytes (those after its length field, starting "Exif\0\0"), in
// either byte order. 1 to 8; 1 for anything else: no Exif segment, a value
// out of range, or any field or offset outside the bytes.
int32_t ExifOrientation(const uint8_t* segment, size_t length);

// The width and height of a picture of width x height after orientation.
void OrientedSize(int32_t orientation, int32_t width, int32_t height, int32_t* orientedWidth, int32_t* orientedHeight);

// The picture as it stands after orientation, walked in the stored one: the
// pixel at (x, y) of the turned picture starts origin + x * column + y * row
// bytes into the stored picture of width x height (3 bytes per pixel).
struct OrientedSteps {
  ptrdiff_t origin;
  ptrdiff_t column;
  ptrdiff_t row;
};
OrientedSteps StepsOf(int32_t orientation, int32_t width, int32_t height);

// Writes rows [firstRow, endRow) of the rectangle at (left, top) of the
// turned picture, copyWidth pixels wide, into out (rows of copyWidth pixels,
// counted from the rectangle's top); the rectangle lies inside the turned
// picture.
void CopyOrientedRows(const uint8_t* in, int32_t width, int32_t height, int32_t orientation, int32_t left,
                      int32_t top, int32_t copyWidth, uint8_t* out, int32_t firstRow, int32_t endRow);

// Writes output rows [firstRow, endRow) of the picture (3 bytes per pixel,
// rows top-down) turned as orientation says into out, which holds the same
// number of pixels: 2 mirrors it, 3 turns it half round, 4 flips it, 5 and 7
// mirror it across a diagonal, 6 turns it a quarter clockwise and 8 a quarter
// anticlockwise. Rows count in the turned picture.
void OrientRows(const uint8_t* in, int32_t width, int32_t height, int32_t orientation, uint8_t* out, int32_t firstRow,
                int32_t endRow);
