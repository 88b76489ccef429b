/*
 * Checks how the saver classifies picture names by extension, how it parses extension lists, how
 * BGRA pixels are laid on black, and how the file stream used by the codecs reads and seeks.
 * SetExtraFormats is shared state: the first test runs one table with it off and then on, and the
 * fixture's TearDown switches it back off afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "imagelib/bgra_rows.h"
#include "imagelib/file_stream.h"
#include "imagelib/img_file.h"
#include "saver/picture_formats.h"
#include "saver/settings.h"

namespace {

class PictureFormats : public ::testing::Test {
 protected:
  // Without this reset, a test that turns extra formats on would leave its codec list in place for
  // the next test.
  void TearDown() override { SetExtraFormats(false, {}); }
};

TEST_F(PictureFormats, TheTableDecidesEveryFormatAndItsKey) {
  SaverSettings settings = DefaultSettings();
  struct Case {
    const char* name;
    FileType off, on;          // the type without and with "allformats"
    bool listedOff, listedOn;  // with jpg and bmp 1
  };
  // A bare ".png" is typed Codec when extra formats are on, yet it is never listed. A ".png" that
  // appears only in a directory part stays Other, so only the text after the last backslash is
  // judged.
  const Case cases[] = {
      {"a.jpg", FileType::Jpeg, FileType::Jpeg, true, true},
      {"A.JPG", FileType::Jpeg, FileType::Jpeg, true, true},
      {"a.bmp", FileType::Bmp, FileType::Bmp, true, true},
      {"a.jpeg", FileType::Other, FileType::Jpeg, false, true},
      {"a.JPE", FileType::Other, FileType::Jpeg, false, true},
      {"a.jfif", FileType::Other, FileType::Jpeg, false, true},
      {"a.png", FileType::Other, FileType::Codec, false, true},
      {"a.TIF", FileType::Other, FileType::Codec, false, true},
      {"a.txt", FileType::Other, FileType::Other, false, false},
      {".png", FileType::Other, FileType::Codec, false, false},
      {"a", FileType::Other, FileType::Other, false, false},
      {"C:\\dir.png\\file", FileType::Other, FileType::Other, false, false},
  };
  // The codecs also state .jpg and .bmp: those stay on the own readers.
  const std::vector<std::string> codecs = {".png", ".tif", ".jpg", ".bmp"};
  for (bool on : {false, true}) {
    SetExtraFormats(on, on ? codecs : std::vector<std::string>{});
    for (const Case& c : cases) {
      EXPECT_EQ(FileTypeOf(c.name), on ? c.on : c.off) << c.name << " allformats " << on;
      EXPECT_EQ(ListedFormat(c.name, settings), on ? c.listedOn : c.listedOff) << c.name << " allformats " << on;
    }
  }
  // Of the four stated codec extensions, only .png and .tif remain, in the order given.
  EXPECT_EQ(CodecExtensions(), (std::vector<std::string>{".png", ".tif"}));
  // The loop left extra formats on, so these checks show that the JPEG spellings follow the jpg
  // key while .png does not.
  settings.jpg = 0;
  EXPECT_FALSE(ListedFormat("a.jpeg", settings)) << "the JPEG names follow the jpg key";
  EXPECT_TRUE(ListedFormat("a.png", settings));
}

TEST_F(PictureFormats, ExtensionListsInEitherSeparator) {
  // Commas and semicolons both split the list. Spaces are trimmed and case is folded. A repeat
  // such as .PNG is dropped, as are "x" and a bare ".", and the first-seen order is kept.
  EXPECT_EQ(ParseExtensionList(".png,.PNG;.apng, .Gif ;;,x,.;.tif"),
            (std::vector<std::string>{".png", ".apng", ".gif", ".tif"}));
  EXPECT_TRUE(ParseExtensionList("").empty());
}

TEST(BgraRows, AlphaIsLaidOnBlack) {
  // Each channel is scaled by alpha over 255 and rounded, and the output comes out in RGB order.
  // The last pixel has blue 200 at alpha 1; 200 / 255 is about 0.78, which gives 1. White at alpha
  // 128 gives 128.
  const std::vector<uint8_t> bgra = {10, 20, 30, 255, 10, 20, 255, 0, 255, 255, 255, 128, 200, 100, 50, 1};
  std::vector<uint8_t> rgb(12);
  CompositeBgraOnBlack(bgra.data(), 4, rgb.data());
  EXPECT_EQ(rgb, (std::vector<uint8_t>{30, 20, 10, 0, 0, 0, 128, 128, 128, 0, 0, 1}));
}

// The codecs' stream over a file from the handle's position: reads stop at
// the end, seeks stay within 0 to 2^62 and never overflow.
TEST(FileStream, ReadsAndSeeksStayInTheirBounds) {
  std::FILE* memory = std::tmpfile();
  ASSERT_NE(memory, nullptr);
  std::fputs("xxABCDEFGH", memory);
  // The stream counts from the handle's position, so after skipping "xx" its size is 8 and reads
  // start at 'A'.
  std::fseek(memory, 2, SEEK_SET);
  ImgFile file = ImgAdoptStream(memory);
  FileStream stream;
  ASSERT_TRUE(OpenFileStream(file, &stream));
  EXPECT_EQ(stream.size, 8);
  char buffer[16] = {};
  size_t read = 0;
  ASSERT_TRUE(StreamRead(stream, buffer, 3, &read));
  EXPECT_EQ(std::string(buffer, read), "ABC");
  int64_t position = -1;
  const int64_t far = int64_t{1} << 62;
  struct Seek {
    int64_t move;
    int origin;
    bool ok;
    int64_t position;
  };
  // Origins 0, 1 and 2 count from the start, the current position and the end. After 3 bytes have
  // been read, -2 from the end gives 8 - 2 = 6. A refused seek leaves the position as it was.
  const Seek seeks[] = {
      {-2, 2, true, 6},   {1, 1, true, 7},  {-8, 1, false, 7}, {100, 0, true, 100}, {far, 0, true, far},
      {1, 1, false, far}, {-1, 0, false, far}, {INT64_MIN, 2, false, far}, {INT64_MAX, 1, false, far},
      {0, 3, false, far}, {4, 0, true, 4},
  };
  for (const Seek& s : seeks) {
    EXPECT_EQ(StreamSeek(stream, s.move, s.origin, &position), s.ok) << s.move << " from " << s.origin;
    EXPECT_EQ(stream.position, s.position) << s.move << " from " << s.origin;
  }
  ASSERT_TRUE(StreamRead(stream, buffer, 16, &read));
  EXPECT_EQ(std::string(buffer, read), "EFGH") << "to the end, no further";
  ASSERT_TRUE(StreamRead(stream, buffer, 16, &read));
  EXPECT_EQ(read, 0u);
  StreamSeek(stream, 100, 0, &position);
  ASSERT_TRUE(StreamRead(stream, buffer, 16, &read));
  EXPECT_EQ(read, 0u) << "past the end";
  ImgCloseFile(file);
}

}  // namespace
