// ImgCropOriented: a rectangle of a picture as it stands after its
// orientation, copied a band of rows between progress reports.
#include "imagelib/exif_orientation.h"
#include "imagelib/imagelib.h"
#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

int32_t Crop(const uint8_t* source, uint32_t storedWidth, uint32_t storedHeight, int32_t orientation, uint32_t left,
             uint32_t top, uint32_t width, uint32_t height, uint8_t* dest, const ImgOperation& operation) {
  // The orientation must be one of the eight Exif values, and a zero width or height is refused
  // rather than copied as nothing.
  if (!source || !dest || !width || !height || orientation < 1 || orientation > 8) return kImgErrArgument;
  // Within the library's largest buffer both sides fit an int32_t.
  if (3 * static_cast<uint64_t>(storedWidth) * storedHeight > kMaxBufferBytes) return kImgErrArgument;
  int32_t turnedWidth, turnedHeight;
  OrientedSize(orientation, static_cast<int32_t>(storedWidth), static_cast<int32_t>(storedHeight), &turnedWidth,
               &turnedHeight);
  // Left, top, width and height are given in the picture as it stands after orientation, so they
  // are checked against the turned size; the 64-bit sums keep left + width from wrapping.
  if (static_cast<uint64_t>(left) + width > static_cast<uint64_t>(turnedWidth) ||
      static_cast<uint64_t>(top) + height > static_cast<uint64_t>(turnedHeight)) {
    return kImgErrArgument;
  }
  const uint32_t band = RowsPerReport(width);
  // Copies in bands and reports after each; e.g. height 10 with a band of 4 copies rows [0,4),
  // [4,8) and [8,10) and reports 4, 8 and 10 of 10.
  for (uint32_t row = 0; row < height; row += band) {
    const uint32_t end = height - row > band ? row + band : height;
    CopyOrientedRows(source, static_cast<int32_t>(storedWidth), static_cast<int32_t>(storedHeight), orientation,
                     static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(width), dest,
                     static_cast<int32_t>(row), static_cast<int32_t>(end));
    // A refused report returns at once, leaving dest partly written.
    if (!operation.Continue(static_cast<int32_t>(end), static_cast<int32_t>(height))) return kImgErrAborted;
  }
  return kImgOk;
}

}  // namespace

int32_t ImgCropOriented(const uint8_t* source, uint32_t storedWidth, uint32_t storedHeight, int32_t orientation,
                        uint32_t left, uint32_t top, uint32_t width, uint32_t height, uint8_t* dest) {
  ImgOperation operation;
  // Returns 0 without setting the last error when Ready() is false.
  if (!operation.Ready()) return 0;
  const int32_t error = Crop(source, storedWidth, storedHeight, orientation, left, top, width, height, dest, operation);
  ImgSetLastError(error);
  return error == kImgOk;
}
