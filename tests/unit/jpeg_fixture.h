// Encodes small JPEG files with libjpeg itself for the reader's tests, so the
// same fixtures exist natively and under Wine.
#pragma once
#include <cstdint>

#include "tests/unit/temp_file.h"

struct JpegSpec {
  int width = 8;
  int height = 8;
  int components = 3;     // 1 grey, 3 RGB, 4 CMYK
  bool ycck = false;      // 4 components stored as YCCK rather than CMYK
  bool progressive = false;
  int quality = 100;
};

// pixels: width x height x components samples, top row first.
Bytes EncodeJpeg(const JpegSpec& spec, const Bytes& pixels);
