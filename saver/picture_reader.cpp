/*
 * Sends probing and reading to the image library's function for each FileType. Codec files are
 * handled only in Windows builds; elsewhere they fall to the default case, like Other.
 */
#include "saver/picture_reader.h"

#ifdef _WIN32
#include "imagelib/imagelib_win.h"
#endif

bool ProbePicture(ImgFile file, FileType type, int32_t* width, int32_t* height) {
  int32_t bits = 0;
  switch (type) {
    case FileType::Jpeg:
      return ImgGetJpegInfo(file, width, height, &bits) != 0;
    case FileType::Bmp:
      // Success is returned whatever the BMP probe found; the size it gives tells the rest.
      ImgGetBmpInfo(file, width, height, &bits);
      return true;
#ifdef _WIN32
    case FileType::Codec:
      return ImgGetCodecInfo(file, width, height) != 0;
#endif
    default:
      return false;
  }
}

uint8_t* ReadPicture(ImgFile file, FileType type, bool upright, ImgJpegScaleChooser chooser, void* context,
                     int32_t* width, int32_t* height, int32_t* orientation) {
  *orientation = 1;
  switch (type) {
    case FileType::Jpeg:
      return ImgReadJpegOriented(file, upright ? 1 : 0, chooser, context, width, height, orientation);
    case FileType::Bmp:
      return ImgReadBmp(file, width, height);
#ifdef _WIN32
    case FileType::Codec:
      return ImgReadCodec(file, upright ? 1 : 0, width, height, orientation);
#endif
    default:
      // An unknown type sets the argument error, so a caller checking the last error sees why
      // nothing was read.
      ImgSetLastError(kImgErrArgument);
      return nullptr;
  }
}
