/*
 * Tests reading the date a picture was taken from an Exif segment, and finding that segment in a
 * JPEG file. The segments come from the fixture's builder, so offsets in the damaged cases follow
 * its fixed layout. The TIFF data starts after the six header bytes, with the first directory at
 * 8, the Exif directory at 26 and the date text at 44.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagelib/exif_date.h"
#include "tests/unit/jpeg_fixture.h"

namespace {

TEST(ExifDate, AWellFormedDateInEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    // 29 February is valid here because 2024 is a leap year. Both byte orders must give the same
    // fields.
    const Bytes segment = ExifSegmentWithDate("2024:02:29 23:59:58", bigEndian);
    ExifDate date = {};
    ASSERT_TRUE(ExifDateTaken(segment.data(), segment.size(), &date)) << bigEndian;
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 29);
    EXPECT_EQ(date.hour, 23);
    EXPECT_EQ(date.minute, 59);
    EXPECT_EQ(date.second, 58);
  }
}

TEST(ExifDate, TruncatedWrongTypeMalformedOutOfRangeOrMissingGivesNone) {
  const Bytes good = ExifSegmentWithDate("2019:07:14 10:30:00");
  struct Case {
    const char* name;
    Bytes segment;
  };
  // In the little-endian default, segment byte 6 + 18 is the low byte of the link to the Exif
  // directory, so 0xF0 turns 26 into 240, past the end. Bytes 6 + 36 to 39 hold the text offset,
  // and setting them all to 0xFF makes it 0xFFFFFFFF. A cut at 40 bytes ends inside the Exif
  // directory's entry.
  const std::vector<Case> cases = {
      {"cut inside the text", Bytes(good.begin(), good.end() - 5)},
      {"cut inside the Exif directory", Bytes(good.begin(), good.begin() + 40)},
      {"not ASCII", ExifSegmentWithDate("2019:07:14 10:30:00", false, 7)},
      {"a count other than 20", ExifSegmentWithDate("2019:07:14 10:30:00", false, 2, 19)},
      {"blank, as cameras write an unknown date", ExifSegmentWithDate("    :  :     :  :  ")},
      {"slashes", ExifSegmentWithDate("2019/07/14 10:30:00")},
      {"a letter", ExifSegmentWithDate("2019:07:1a 10:30:00")},
      {"month 13", ExifSegmentWithDate("2019:13:14 10:30:00")},
      {"month 0", ExifSegmentWithDate("2019:00:14 10:30:00")},
      {"29 February of a common year", ExifSegmentWithDate("2023:02:29 10:30:00")},
      {"31 April", ExifSegmentWithDate("2019:04:31 10:30:00")},
      {"hour 24", ExifSegmentWithDate("2019:07:14 24:00:00")},
      {"second 60", ExifSegmentWithDate("2019:07:14 10:30:60")},
      {"year 0000", ExifSegmentWithDate("0000:07:14 10:30:00")},
      {"no Exif directory", ExifSegment(false, {{0x0112, 3, 1, 6}})},
      {"Exif directory past the end", [&] { Bytes b = good; b[6 + 18] = 0xF0; return b; }()},
      {"text offset that wraps",
       [&] { Bytes b = good; b[6 + 36] = b[6 + 37] = b[6 + 38] = b[6 + 39] = 0xFF; return b; }()},
      {"no Exif header", [&] { Bytes b = good; b[0] = 'X'; return b; }()},
      {"empty", {}},
  };
  ExifDate date;
  // The untouched segment must parse, so each failure below comes only from its own change.
  EXPECT_TRUE(ExifDateTaken(good.data(), good.size(), &date));
  for (const Case& c : cases) EXPECT_FALSE(ExifDateTaken(c.segment.data(), c.segment.size(), &date)) << c.name;
}

TEST(ExifDate, TheSegmentIsFoundAmongTheFilesFirstMarkers) {
  const Bytes segment = ExifSegmentWithDate("2019:07:14 10:30:00");
  Bytes file = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F'};  // a short APP0 first
  file.insert(file.end(), {0xFF, 0xE1});
  file.push_back(static_cast<uint8_t>((segment.size() + 2) >> 8));
  file.push_back(static_cast<uint8_t>(segment.size() + 2));
  file.insert(file.end(), segment.begin(), segment.end());
  file.insert(file.end(), {0xFF, 0xDA, 0x00, 0x02});
  const uint8_t* found = nullptr;
  size_t length = 0;
  ASSERT_TRUE(FindExifSegment(file.data(), file.size(), &found, &length));
  // The APP0 takes bytes 2 to 7, and its length of 4 counts its two length bytes. The APP1 marker
  // and length take bytes 8 to 11, so the segment given back starts at 12, after its length field.
  EXPECT_EQ(found, file.data() + 12);
  EXPECT_EQ(length, segment.size());
  // Cut short, the part there is; no segment before the scan; no JPEG file.
  ASSERT_TRUE(FindExifSegment(file.data(), 30, &found, &length));
  EXPECT_EQ(length, 18u);
  // An APP1 after the start of scan is not found. An APP0 length of 1, smaller than its own length
  // field, gives no segment. Bytes without the start-of-image marker also give no segment.
  const Bytes scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0, 0};
  EXPECT_FALSE(FindExifSegment(scanFirst.data(), scanFirst.size(), &found, &length));
  const Bytes badLength = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xE1};
  EXPECT_FALSE(FindExifSegment(badLength.data(), badLength.size(), &found, &length));
  EXPECT_FALSE(FindExifSegment(segment.data(), segment.size(), &found, &length));
}

}  // namespace
