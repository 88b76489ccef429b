// Encodes small JPEG files with libjpeg itself for the reader's tests, so the
// same fixtures exist natively and under Wine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// The bytes of an APP1 segment after its length field: "Exif\0\0", a TIFF
// header in the given byte order and one image directory of these entries.
struct ExifEntry {
  uint16_t tag, type;
  uint32_t count, value;  // a value of up to 16 bits, stored in place
};
Bytes ExifSegment(bool bigEndian, const std::vector<ExifEntry>& entries);
// An Exif segment whose first directory leads (tag 0x8769) to an Exif
// directory holding DateTimeOriginal (0x9003) of this type and count, its
// text (and a NUL) stored after the directories.
Bytes ExifSegmentWithDate(const std::string& text, bool bigEndian = false, uint16_t type = 2, uint32_t count = 20);
// The file with an APP1 segment of those bytes right after its start marker.
Bytes WithApp1(const Bytes& jpeg, const Bytes& segment);
