// libFuzzer target: the JPEG reader and probe on arbitrary bytes.
#include <cstdio>

#include "imagelib/img_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first pass decodes the whole picture and the second only probes its header, each from a
  // fresh memory stream over the same bytes.
  for (int probe = 0; probe < 2; ++probe) {
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!stream) return 0;
    ImgFile file = ImgAdoptStream(stream);
    int32_t width = 0, height = 0, bits = 0;
    if (probe) {
      ImgGetJpegInfo(file, &width, &height, &bits);
    } else {
      ImgFreeBuffer(ImgReadJpeg(file, &width, &height));
    }
    ImgCloseFile(file);
  }
  return 0;
}
