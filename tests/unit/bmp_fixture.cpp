/*
 * Lays a BMP down little-endian: the 14-byte file header, the info header padded with zeros to
 * headerSize, four bytes per palette entry, the 0xEE gap and the given data. PadRows joins rows,
 * each padded to four bytes.
 */
#include "tests/unit/bmp_fixture.h"

void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

Bytes MakeBmp(const BmpSpec& spec, const Bytes& data) {
  const uint32_t tableBytes = 4 * static_cast<uint32_t>(spec.palette.size());
  // Data offset example: a 40-byte header, 2 entries and no gap give 14 + 40 + 8 = 62.
  const uint32_t offset = 14 + spec.headerSize + tableBytes + spec.gap;
  Bytes out = {'B', 'M'};
  Put32(out, offset + static_cast<uint32_t>(data.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, spec.headerSize);
  Put32(out, static_cast<uint32_t>(spec.width));
  Put32(out, static_cast<uint32_t>(spec.height));
  Put16(out, 1);
  Put16(out, spec.bitsPerPixel);
  Put32(out, spec.compression);
  Put32(out, static_cast<uint32_t>(data.size()));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, spec.coloursUsed);
  Put32(out, 0);
  while (out.size() < 14 + spec.headerSize) out.push_back(0);
  for (uint32_t c : spec.palette) {
    out.insert(out.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), 0});
  }
  out.insert(out.end(), spec.gap, 0xEE);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes PadRows(const std::vector<Bytes>& rows) {
  Bytes out;
  for (const Bytes& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    // (4 - n % 4) % 4 pads a 9-byte row with 3 zeros and a 12-byte row with none.
    out.insert(out.end(), (4 - row.size() % 4) % 4, 0);
  }
  return out;
}
