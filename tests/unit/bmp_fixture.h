// Builds small BMP files byte by byte for the reader's tests.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/unit/temp_file.h"

struct BmpSpec {
  int32_t width = 2;
  int32_t height = 2;
  uint16_t bitsPerPixel = 24;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  uint32_t headerSize = 40;
  std::vector<uint32_t> palette;  // 0x00RRGGBB entries, written as blue, green, red, 0
  uint32_t gap = 0;               // bytes between the colour table and the pixel data
};

void Put16(Bytes& out, uint32_t v);
void Put32(Bytes& out, uint32_t v);

// The file and info headers (headerSize bytes of info header, its extra bytes
// zero), the palette, the gap, then data as given (rows already padded).
Bytes MakeBmp(const BmpSpec& spec, const Bytes& data);

// Pads each row of rowBytes to a multiple of 4.
Bytes PadRows(const std::vector<Bytes>& rows);
