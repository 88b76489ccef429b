/*
 * Tests the BMP reader, its header check and its probe on files built by MakeBmp. Decoded pixels
 * are compared as red, green, blue bytes from the top row down, together with the error code and
 * whether a buffer came back. The cases cover row order, gaps, depths, header sizes, refusals,
 * oversized claims and RLE8 and RLE4 runs.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imagelib/bmp_header.h"
#include "imagelib/imagelib.h"
#include "tests/unit/bmp_fixture.h"

namespace {

Decoded DecodeBmp(const Bytes& file) { return DecodeFile(ImgReadBmp, file, ".bmp"); }

// Writes each 0xRRGGBB colour as red, green, blue bytes, the order of the decoded pixels; for
// example, 0x123456 gives 0x12, 0x34, 0x56.
Bytes Rgb(std::initializer_list<uint32_t> colours) {
  Bytes out;
  for (uint32_t c : colours) out.insert(out.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return out;
}

// A 3 x 2 24-bit picture: top row red, green, blue; bottom row white, grey, black.
const Bytes kTopRow = {0, 0, 255, 0, 255, 0, 255, 0, 0};  // stored blue, green, red
const Bytes kBottomRow = {255, 255, 255, 128, 128, 128, 0, 0, 0};
const Bytes kExpected = Rgb({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x000000});

TEST(BmpReader, BottomUpAndTopDownGiveTheSamePicture) {
  BmpSpec spec;
  spec.width = 3;
  spec.height = 2;
  // A positive height stores the bottom row first and a negative height the top row first; both
  // must decode to the same top-down pixels.
  Decoded up = DecodeBmp(MakeBmp(spec, PadRows({kBottomRow, kTopRow})));
  spec.height = -2;
  Decoded down = DecodeBmp(MakeBmp(spec, PadRows({kTopRow, kBottomRow})));
  for (const Decoded* d : {&up, &down}) {
    EXPECT_EQ(d->error, 0);
    EXPECT_EQ(d->width, 3);
    EXPECT_EQ(d->height, 2);
    EXPECT_EQ(d->pixels, kExpected);
  }
}

TEST(BmpReader, SeeksToThePixelDataAfterAGap) {
  BmpSpec spec;
  spec.width = 3;
  // 37 bytes of 0xEE lie between the headers and the data, so only the header's data offset leads
  // to the pixels.
  spec.gap = 37;
  EXPECT_EQ(DecodeBmp(MakeBmp(spec, PadRows({kBottomRow, kTopRow}))).pixels, kExpected);
}

TEST(BmpReader, ConvertsEveryDepth) {
  struct Case {
    const char* name;
    uint16_t bits;
    uint32_t coloursUsed;
    Bytes row;
    Bytes expected;
  };
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  // In bits, 0xA0 is 1010, giving entries 1, 0, 1, 0. In 5-5-5, a 5-bit 0 decodes to 7 and 31 to
  // 255: 0x0000 gives 0x070707, 0x7C00 gives 0xFF0707, and the top bit of 0xFFFF is ignored. The
  // 32-bit bytes 1, 2, 3 give 0x030201.
  const std::vector<Case> cases = {
      {"1 bit, most significant first", 1, 2, {0xA0}, Rgb({0xFF0000, 0x000000, 0xFF0000, 0x000000})},
      {"4 bits, high nibble first", 4, 5, {0x12, 0x34}, Rgb({0xFF0000, 0x00FF00, 0x0000FF, 0x123456})},
      {"8 bits", 8, 5, {4, 3, 2, 1}, Rgb({0x123456, 0x0000FF, 0x00FF00, 0xFF0000})},
      // Entries beyond the colours used are black.
      {"8 bits past the table", 8, 2, {1, 2, 3, 200}, Rgb({0xFF0000, 0, 0, 0})},
      {"16 bits 5-5-5", 16, 0, {0xFF, 0x7F, 0x00, 0x00, 0x00, 0x7C, 0xFF, 0xFF},
       Rgb({0xFFFFFF, 0x070707, 0xFF0707, 0xFFFFFF})},
      {"32 bits, fourth byte ignored", 32, 0, {1, 2, 3, 0xAA, 4, 5, 6, 0xBB, 7, 8, 9, 0, 10, 11, 12, 0xFF},
       Rgb({0x030201, 0x060504, 0x090807, 0x0C0B0A})},
  };
  for (const Case& c : cases) {
    BmpSpec spec;
    spec.width = 4;
    spec.height = 1;
    spec.bitsPerPixel = c.bits;
    spec.coloursUsed = c.coloursUsed;
    // Depths up to 8 carry the first coloursUsed entries, so the 8-bit case with 2 used has a
    // two-entry table.
    if (c.bits <= 8) {
      spec.palette.assign(palette.begin(), palette.begin() + std::min<size_t>(c.coloursUsed, palette.size()));
    } else if (c.bits == 16) {
      spec.palette.assign(256, 0x777777);  // 16 bits with colours used 0: a table of 256 is read and stepped over
    }
    Decoded d = DecodeBmp(MakeBmp(spec, PadRows({c.row})));
    EXPECT_EQ(d.error, 0) << c.name;
    EXPECT_EQ(d.pixels, c.expected) << c.name;
  }
}

TEST(BmpReader, LargerInfoHeadersHaveTheirColourTableAfterThemselves) {
  // Each header size puts the table straight after its own bytes, and index 1 must still read
  // 0x445566.
  for (uint32_t headerSize : {40u, 64u, 108u, 124u}) {
    BmpSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.bitsPerPixel = 8;
    spec.headerSize = headerSize;
    spec.palette = {0x112233, 0x445566};
    spec.coloursUsed = 2;
    Decoded d = DecodeBmp(MakeBmp(spec, PadRows({{1, 0}})));
    EXPECT_EQ(d.error, 0) << headerSize;
    EXPECT_EQ(d.pixels, Rgb({0x445566, 0x112233})) << headerSize;
  }
}

TEST(BmpReader, RefusalsAndShortFiles) {
  struct Case {
    const char* name;
    Bytes file;
    int32_t error;
    bool buffer;
  };
  BmpSpec rgb;
  rgb.width = 3;
  const Bytes good = MakeBmp(rgb, PadRows({kBottomRow, kTopRow}));
  auto with = [](BmpSpec spec, auto change) {
    change(spec);
    return MakeBmp(spec, PadRows({kBottomRow, kTopRow}));
  };
  // good is 14 + 40 + 2 x 12 = 78 bytes. Cutting it to 10 or 40 bytes ends inside a header, while
  // dropping 5 bytes cuts into the top row, which is stored last, and still returns a buffer.
  const std::vector<Case> cases = {
      {"not BM", [&] { Bytes b = good; b[1] = 'A'; return b; }(), 6, false},
      {"short file header", Bytes(good.begin(), good.begin() + 10), 3, false},
      {"short info header", Bytes(good.begin(), good.begin() + 40), 3, false},
      {"width 0", with(rgb, [](BmpSpec& s) { s.width = 0; }), 0, false},
      {"negative width", with(rgb, [](BmpSpec& s) { s.width = -3; }), 0, false},
      {"2 bits", with(rgb, [](BmpSpec& s) { s.bitsPerPixel = 2; }), 6, false},
      {"bit fields", with(rgb, [](BmpSpec& s) { s.compression = 3; }), 6, false},
      {"RLE8 with 4 bits", with(rgb, [](BmpSpec& s) { s.compression = 1, s.bitsPerPixel = 4; }), 6, false},
      {"pixel data cut short", Bytes(good.begin(), good.end() - 5), 3, true},
  };
  for (const Case& c : cases) {
    Decoded d = DecodeBmp(c.file);
    EXPECT_EQ(d.error, c.error) << c.name;
    EXPECT_EQ(d.buffer, c.buffer) << c.name;
  }
  // The rows read before the data ended are there; the rest stay black.
  Decoded cut = DecodeBmp(Bytes(good.begin(), good.end() - 5));
  // The bottom row, stored first, fills bytes 9 to 17 of the top-down output.
  EXPECT_EQ(Bytes(cut.pixels.begin() + 9, cut.pixels.end()), Rgb({0xFFFFFF, 0x808080, 0}));
  // The top row stays zero although 7 of its 12 stored bytes are in the file.
  EXPECT_EQ(Bytes(cut.pixels.begin(), cut.pixels.begin() + 9), Bytes(9, 0));
}

TEST(BmpHeaderCheck, DecidesFromTheHeaderAlone) {
  struct Case {
    const char* name;
    int32_t width, height;
    uint16_t bits;
    uint32_t compression;
    int32_t error;
    bool empty;
  };
  // The order of the checks shows too: a width of 0 or below is empty before the depth is judged,
  // and a bad layout gives 6 before size gives 1. 715827882 x 3 = 2147483646 bytes is within 2^31
  // - 1, and one more pixel passes it.
  const Case cases[] = {
      {"24 bits", 3, 2, 24, 0, 0, false},
      {"top-down 8 bits", 3, -2, 8, 0, 0, false},
      {"every uncompressed depth: 1", 9, 1, 1, 0, 0, false},
      {"16 bits", 9, 1, 16, 0, 0, false},
      {"32 bits", 9, 1, 32, 0, 0, false},
      {"width 0", 0, 2, 24, 0, 0, true},
      {"negative width, even with a bad depth", -3, 2, 2, 0, 0, true},
      {"2 bits", 3, 2, 2, 0, 6, false},
      {"bit fields", 3, 2, 32, 3, 6, false},
      {"RLE8 with 4 bits", 3, 2, 4, 1, 6, false},
      {"RLE4 with 8 bits", 3, 2, 8, 2, 6, false},
      {"RLE8", 3, 2, 8, 1, 0, false},
      {"RLE4", 3, 2, 4, 2, 0, false},
      {"RLE top-down", 3, -2, 8, 1, 6, false},
      {"RLE height 0", 3, 0, 8, 1, 6, false},
      {"layout before size: a huge RLE picture with a bad depth", 60000, 60000, 16, 1, 6, false},
      {"picture too large", 60000, 60000, 8, 1, 1, false},
      {"just within the limit", 715827882, 1, 8, 0, 0, false},
      {"one pixel more", 715827883, 1, 8, 0, 1, false},
      {"stored row too large", 0x7FFFFFFF, 1, 32, 0, 1, false},
      {"the most negative height", 1, INT32_MIN, 24, 0, 1, false},
  };
  for (const Case& c : cases) {
    const BmpHeader header = {54, 40, c.width, c.height, c.bits, c.compression, 0};
    const BmpVerdict verdict = CheckBmpHeader(header);
    EXPECT_EQ(verdict.error, c.error) << c.name;
    EXPECT_EQ(verdict.empty, c.empty) << c.name;
  }
}

TEST(BmpReader, SizesThatDoNotFitMemoryAreRefusedBeforeAnyAllocation) {
  struct Case {
    int32_t width, height;
    uint16_t bits;
    uint32_t compression;
  };
  // 3000000 x 2000000 and 0x7FFFFFFF x 0x7FFFFFFF both exceed 2^32 pixels; the other three match
  // refusals of the header check above.
  for (const Case& c : {Case{3000000, 2000000, 24, 0}, Case{0x7FFFFFFF, 1, 32, 0}, Case{1, INT32_MIN, 24, 0},
                        Case{60000, 60000, 8, 1}, Case{0x7FFFFFFF, 0x7FFFFFFF, 4, 2}}) {
    BmpSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.bitsPerPixel = c.bits;
    spec.compression = c.compression;
    if (c.bits <= 8) spec.palette.assign(1u << c.bits, 0);
    // Only 16 data bytes follow, so error 1, with no buffer and zero sizes, shows that the refusal
    // came from the header.
    Decoded d = DecodeBmp(MakeBmp(spec, Bytes(16, 0)));
    EXPECT_EQ(d.error, 1) << c.width << " x " << c.height;
    EXPECT_FALSE(d.buffer);
    EXPECT_EQ(d.width, 0);
    EXPECT_EQ(d.height, 0);
  }
}

// RLE fixtures: 4 x 2 pictures with palette 0 black, 1 red, 2 green, 3 blue.
Bytes Rle(uint16_t bits, int32_t width, int32_t height, const Bytes& data, uint32_t coloursUsed = 4) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bitsPerPixel = bits;
  spec.compression = bits == 8 ? 1 : 2;
  spec.coloursUsed = coloursUsed;
  spec.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // Entries past the four named ones are blue, up to 300, so 300 colours used writes a table
  // longer than 256.
  spec.palette.resize(std::min<uint32_t>(coloursUsed, 300), 0x0000FF);
  return MakeBmp(spec, data);
}

TEST(BmpReader, RunLengthEncodings) {
  struct Case {
    const char* name;
    uint16_t bits;
    Bytes data;
    int32_t error;
    Bytes pixels;  // 4 x 2, top row first
  };
  const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, K = 0;
  // In RLE8, a count and an index paint a run; 0 0 ends a line, 0 1 ends the bitmap, 0 2 dx dy
  // moves, and 0 n starts n literal indices padded to even length. Rows fill from the bottom: 2,1
  // 2,2 paint R R G G, then 0 0 moves up and 4,3 paints B B B B. A run past the right edge is cut
  // and the rest of that line is dropped. Two ends of line leave the picture, so the run after
  // them gives 6.
  const std::vector<Case> cases = {
      {"RLE8 runs and end of line", 8, {2, 1, 2, 2, 0, 0, 4, 3, 0, 1}, 0, Rgb({B, B, B, B, R, R, G, G})},
      {"RLE8 without end of bitmap", 8, {2, 1, 0, 0, 1, 3}, 3, Rgb({B, K, K, K, R, R, K, K})},
      {"RLE8 run cut at the right edge", 8, {6, 1, 3, 2, 0, 0, 1, 3, 0, 1}, 0, Rgb({B, K, K, K, R, R, R, R})},
      {"RLE8 delta", 8, {0, 2, 1, 1, 1, 2, 0, 1}, 0, Rgb({K, G, K, K, K, K, K, K})},
      {"RLE8 absolute run with its pad byte", 8, {0, 3, 1, 2, 3, 0, 1, 1, 0, 1}, 0, Rgb({K, K, K, K, R, G, B, R})},
      // Absolute run of 3 pixels in 4 bits: two data bytes, then a new record.
      {"RLE4 absolute run", 4, {0, 3, 0x12, 0x30, 1, 0x22, 0, 1}, 0, Rgb({K, K, K, K, R, G, B, G})},
      {"RLE4 run alternates nibbles", 4, {4, 0x13, 0, 1}, 0, Rgb({K, K, K, K, R, B, R, B})},
      // ImageMagick ends the top row with an end of line before the end of
      // bitmap: nothing is drawn above the top row, so no error.
      {"end of line after the top row", 8, {4, 1, 0, 0, 4, 2, 0, 0, 0, 1}, 0, Rgb({G, G, G, G, R, R, R, R})},
      {"drawing above the top row", 8, {0, 0, 0, 0, 1, 1, 0, 1}, 6, Rgb({K, K, K, K, K, K, K, K})},
  };
  // Pixels are compared even when an error is expected, because whatever was drawn before the
  // error stays.
  for (const Case& c : cases) {
    Decoded d = DecodeBmp(Rle(c.bits, 4, 2, c.data));
    EXPECT_EQ(d.error, c.error) << c.name;
    EXPECT_EQ(d.pixels, c.pixels) << c.name;
  }
}

TEST(BmpReader, RunLengthPicturesNeedAPositiveHeightAndAtMost256Colours) {
  // Top-down and zero-height RLE pictures give error 6 whatever their data.
  EXPECT_EQ(DecodeBmp(Rle(8, 4, -2, {0, 1})).error, 6);
  EXPECT_EQ(DecodeBmp(Rle(8, 4, 0, {0, 1})).error, 6);
  // 300 colours used: 256 entries are read and the surplus is stepped over.
  Decoded d = DecodeBmp(Rle(8, 2, 1, {1, 255, 1, 1, 0, 1}, 300));
  EXPECT_EQ(d.error, 0);
  EXPECT_EQ(d.pixels, Rgb({0x0000FF, 0xFF0000}));
}

// The single entry 0x102030 fills both pixels even though the data ends the bitmap at once.
TEST(BmpReader, RunLengthBackgroundIsColourZero) {
  BmpSpec spec;
  spec.width = 2;
  spec.height = 1;
  spec.bitsPerPixel = 8;
  spec.compression = 1;
  spec.palette = {0x102030};
  spec.coloursUsed = 1;
  Decoded d = DecodeBmp(MakeBmp(spec, {0, 1}));
  EXPECT_EQ(d.pixels, Rgb({0x102030, 0x102030}));
}

TEST(BmpProbe, ReportsTheStoredFields) {
  BmpSpec spec;
  spec.width = 7;
  spec.height = -5;
  spec.bitsPerPixel = 8;
  spec.compression = 1;
  TempFile temp(MakeBmp(spec, {}));
  ImgFile file = ImgOpenFile(temp.path());
  int32_t w = 0, h = 0, bits = 0;
  // Width and height come back as stored, the negative height included.
  EXPECT_EQ(ImgGetBmpInfo(file, &w, &h, &bits), 1);
  EXPECT_EQ(ImgGetLastError(), 0);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, -5);
  EXPECT_EQ(bits, 8);
  ImgCloseFile(file);

  TempFile notBmp(Bytes(60, 'x'));
  file = ImgOpenFile(notBmp.path());
  // The value 99 shows that a refused probe leaves the depth alone while it zeroes width and
  // height.
  bits = 99;
  EXPECT_EQ(ImgGetBmpInfo(file, &w, &h, &bits), 0);
  EXPECT_EQ(ImgGetLastError(), 6);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(bits, 99);
  ImgCloseFile(file);

  EXPECT_EQ(ImgGetBmpInfo(nullptr, &w, &h, &bits), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
}

}  // namespace
