/*
 * Tests the Exif orientation reader, which gives 1 for anything it cannot read, and the turning of
 * pixel rows into the upright picture. It also checks the swapped width and height for
 * orientations 5 to 8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagelib/exif_orientation.h"
#include "tests/unit/jpeg_fixture.h"

namespace {

TEST(ExifOrientation, ReadsTheTagInEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    for (uint32_t orientation = 1; orientation <= 8; ++orientation) {
      // An entry of another tag before the orientation tag shows that the reader walks past
      // entries it does not want.
      const Bytes segment = ExifSegment(bigEndian, {{0x010F, 2, 4, 0}, {0x0112, 3, 1, orientation}});
      EXPECT_EQ(ExifOrientation(segment.data(), segment.size()), static_cast<int32_t>(orientation))
          << (bigEndian ? "MM " : "II ") << orientation;
    }
  }
}

TEST(ExifOrientation, AnythingMalformedMeansUpright) {
  const Bytes good = ExifSegment(false, {{0x0112, 3, 1, 6}});
  auto with = [&](size_t at, uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  struct Case {
    const char* name;
    Bytes segment;
  };
  // In good, the byte order mark is at 6 and 7, the magic 42 at 8, the directory offset at 10 to
  // 13 and the entry count at 14 and 15. The one entry spans 16 to 27, so a cut at 24 ends inside
  // it and a cut at 9 ends inside the header. Values outside 1 to 8, a type other than 3 and a
  // count other than 1 all give 1.
  const std::vector<Case> cases = {
      {"no Exif header", with(0, 'X')},
      {"wrong byte order mark", with(6, 'X')},
      {"mixed byte order mark", with(7, 'M')},
      {"wrong magic number", with(8, 43)},
      {"directory past the end", with(10, 0xF0)},
      {"directory offset that wraps", [&] { Bytes b = good; b[10] = b[11] = b[12] = b[13] = 0xFF; return b; }()},
      {"a count of entries beyond the bytes",
       [&] { Bytes b = ExifSegment(false, {{0x010F, 2, 4, 0}}); b[14] = b[15] = 0xFF; return b; }()},
      {"cut inside the entry", Bytes(good.begin(), good.begin() + 24)},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 9)},
      {"empty", {}},
      {"value 0", ExifSegment(false, {{0x0112, 3, 1, 0}})},
      {"value 9", ExifSegment(false, {{0x0112, 3, 1, 9}})},
      {"not a short", ExifSegment(false, {{0x0112, 4, 1, 6}})},
      {"two values", ExifSegment(false, {{0x0112, 3, 2, 6}})},
      {"no orientation tag", ExifSegment(false, {{0x010F, 2, 4, 0}})},
  };
  EXPECT_EQ(ExifOrientation(good.data(), good.size()), 6);
  for (const Case& c : cases) EXPECT_EQ(ExifOrientation(c.segment.data(), c.segment.size()), 1) << c.name;
  // A null pointer with a nonzero size also gives upright.
  EXPECT_EQ(ExifOrientation(nullptr, 40), 1);
}

TEST(OrientPicture, TurnsAndMirrorsAsTheCameraMeant) {
  // The stored picture, 3 x 2: a b c over d e f (one byte value per pixel).
  const std::string stored = "abcdef";
  // Indexed by orientation, each result is read row by row. Orientation 6 turns the 3 x 2 picture
  // a quarter clockwise into 2 x 3 with rows da, eb and fc. Orientation 3 turns it half round into
  // fedcba.
  const char* expected[] = {nullptr, "abcdef", "cbafed", "fedcba", "defabc", "adbecf", "daebfc", "fcebda", "cfbead"};
  for (int orientation = 1; orientation <= 8; ++orientation) {
    std::vector<uint8_t> in, out(18);
    // Each pixel is three bytes, c, 0, c, and only the first byte of each output pixel is
    // compared.
    for (char c : stored) in.insert(in.end(), {static_cast<uint8_t>(c), 0, static_cast<uint8_t>(c)});
    // At once (the end row past the last one), and one row per call as the
    // reader turns a picture in bands.
    std::vector<uint8_t> banded(18);
    OrientRows(in.data(), 3, 2, orientation, out.data(), 0, 3);
    // Rows given one call at a time must produce exactly the bytes of the single whole-picture
    // call.
    for (int32_t row = 0; row < 3; ++row) OrientRows(in.data(), 3, 2, orientation, banded.data(), row, row + 1);
    std::string turned;
    for (size_t i = 0; i < out.size(); i += 3) turned += static_cast<char>(out[i]);
    EXPECT_EQ(turned, expected[orientation]) << "orientation " << orientation;
    EXPECT_EQ(banded, out) << "orientation " << orientation;
    int32_t w, h;
    OrientedSize(orientation, 3, 2, &w, &h);
    EXPECT_EQ(w, orientation >= 5 ? 2 : 3);
    EXPECT_EQ(h, orientation >= 5 ? 3 : 2);
  }
}

}  // namespace
