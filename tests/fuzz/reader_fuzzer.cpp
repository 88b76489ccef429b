// libFuzzer target: a reader and its probe on arbitrary bytes. Built once per
// format, with FUZZ_JPEG set to 1 for the JPEG reader and 0 for the BMP one.
#include <cstdio>

#include "imagelib/img_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr bool kJpeg = FUZZ_JPEG;
  for (int probe = 0; probe < 2; ++probe) {
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!stream) return 0;
    ImgFile file = ImgAdoptStream(stream);
    int32_t width = 0, height = 0, bits = 0;
    if (probe) {
      kJpeg ? ImgGetJpegInfo(file, &width, &height, &bits) : ImgGetBmpInfo(file, &width, &height, &bits);
    } else {
      ImgFreeBuffer(kJpeg ? ImgReadJpeg(file, &width, &height) : ImgReadBmp(file, &width, &height));
    }
    ImgCloseFile(file);
  }
  return 0;
}
