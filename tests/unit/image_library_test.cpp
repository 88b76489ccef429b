#include <gtest/gtest.h>

#include <vector>

#include "imagelib/imagelib.h"
#include "imagelib/platform.h"
#include "tests/unit/bmp_fixture.h"
#include "tests/unit/other_thread.h"

namespace {

// A 2 x 3 24-bit picture.
Bytes SmallBmp() {
  BmpSpec spec;
  spec.height = 3;
  return MakeBmp(spec, PadRows({Bytes(6, 1), Bytes(6, 2), Bytes(6, 3)}));
}

std::vector<std::pair<int32_t, int32_t>> gCalls;
int32_t gAnswer = 1;

int32_t Record(int32_t done, int32_t total) {
  gCalls.emplace_back(done, total);
  return gAnswer;
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gAnswer = 1;
    ImgSetProgressCallback(Record);
  }
  void TearDown() override { ImgSetProgressCallback(nullptr); }
};

uint8_t* Decode(const TempFile& temp, int32_t* w, int32_t* h) {
  ImgFile file = ImgOpenFile(temp.path());
  uint8_t* pixels = ImgReadBmp(file, w, h);
  int32_t error = ImgGetLastError();
  ImgCloseFile(file);
  ImgSetLastError(error);
  return pixels;
}

TEST(LibraryState, FilesAndErrors) {
  RunOnOtherThread([] { EXPECT_EQ(ImgGetLastError(), 0); });

  EXPECT_EQ(ImgCloseFile(nullptr), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgOpenFile(""), nullptr);
  EXPECT_EQ(ImgGetLastError(), 2);
  EXPECT_EQ(ImgOpenFile(nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 2);
  EXPECT_EQ(ImgOpenFile("no such directory/no such file.bmp"), nullptr);
  EXPECT_EQ(ImgGetLastError(), 2);

  // A successful open keeps the old error; the next decode replaces it.
  TempFile temp(SmallBmp());
  ImgFile file = ImgOpenFile(temp.path());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ImgGetLastError(), 2);
  int32_t w, h;
  EXPECT_EQ(ImgReadBmp(nullptr, &w, &h), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  uint8_t* pixels = ImgReadBmp(file, &w, &h);
  EXPECT_EQ(ImgGetLastError(), 0);
  // The handle stays open at the end of the pixel data.
  EXPECT_EQ(ImgCloseFile(file), static_cast<int64_t>(SmallBmp().size()));
  ImgFreeBuffer(pixels);
}

TEST_F(ProgressTest, TheBmpReaderReportsEveryRowBeforeReadingIt) {
  TempFile temp(SmallBmp());
  int32_t w, h;
  uint8_t* pixels = Decode(temp, &w, &h);
  EXPECT_EQ(ImgGetLastError(), 0);
  // Bottom-up rows: output rows 2, 1, 0 in turn, reported as done = 2 - r.
  EXPECT_EQ(gCalls, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}, {2, 3}}));
  ImgFreeBuffer(pixels);
}

TEST_F(ProgressTest, AnAbortOnTheFirstReportGivesTheWholeBufferZeroFilled) {
  gAnswer = 0;
  TempFile temp(SmallBmp());
  int32_t w, h;
  uint8_t* pixels = Decode(temp, &w, &h);
  EXPECT_EQ(ImgGetLastError(), 14);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(Bytes(pixels, pixels + 18), Bytes(18, 0));
  ImgFreeBuffer(pixels);
}

TEST_F(ProgressTest, ALargeRleBackgroundIsFilledBetweenReports) {
  // 2000 x 1000 pixels of colour 0 (red) from an RLE file that ends at once:
  // about 6 MB to fill before the first data byte.
  BmpSpec spec;
  spec.width = 2000;
  spec.height = 1000;
  spec.bitsPerPixel = 8;
  spec.compression = 1;
  spec.palette = {0xFF0000, 0x00FF00};
  spec.coloursUsed = 2;
  TempFile temp(MakeBmp(spec, {0, 1}));
  int32_t w, h;
  uint8_t* pixels = Decode(temp, &w, &h);
  EXPECT_EQ(ImgGetLastError(), 0);
  EXPECT_GE(gCalls.size(), 5u) << "reports while filling";
  ASSERT_NE(pixels, nullptr);
  const size_t last = 3 * 2000 * 1000 - 3;
  EXPECT_EQ(Bytes(pixels + last, pixels + last + 3), (Bytes{255, 0, 0}));
  ImgFreeBuffer(pixels);

  gCalls.clear();
  gAnswer = 0;
  ImgFreeBuffer(Decode(temp, &w, &h));
  EXPECT_EQ(ImgGetLastError(), 14) << "a stop while filling";
  EXPECT_EQ(gCalls.size(), 1u);
}

TEST(LibraryState, OnlyFilesOnADiskAreOpened) {
#ifdef _WIN32
  // Names the platform gives to devices, whatever the extension.
  for (const char* device : {"nul.bmp", "NUL", "con", "aux.jpg", "com1.jpg", "lpt1.bmp"}) {
#else
  for (const char* device : {"/dev/null", "/dev/zero", "/dev/tty"}) {
#endif
    EXPECT_EQ(ImgOpenFile(device), nullptr) << device;
    EXPECT_EQ(ImgGetLastError(), 2) << device;
  }
}

TEST(LibraryState, AThreadWithoutItsStateFailsEveryCallAndNothingIsThrown) {
  const TempFile bmp(SmallBmp());
  const Bytes pixels(3 * 4 * 4, 90);
  PlatformFailSlotSets(true);
  RunOnOtherThread([&] {
    ImgSetProgressCallback(nullptr);
    ImgSetLastError(kImgOk);
    EXPECT_EQ(ImgGetLastError(), kImgErrNoMemory);
    ImgFile file = ImgOpenFile(bmp.path());
    int32_t w = 0, h = 0, bits = 0;
    EXPECT_EQ(ImgGetBmpInfo(file, &w, &h, &bits), 0);
    EXPECT_EQ(ImgReadBmp(file, &w, &h), nullptr);
    EXPECT_EQ(ImgGetJpegInfo(file, &w, &h, &bits), 0);
    EXPECT_EQ(ImgReadJpeg(file, &w, &h), nullptr);
    EXPECT_EQ(ImgReadJpegUpright(file, &w, &h), nullptr);
    ImgCloseFile(file);
    uint8_t out[3 * 2 * 2];
    EXPECT_EQ(ImgResample(pixels.data(), 4, 4, out, 2, 2), 0);
    uint8_t indexes[16], palette[4 * 236];
    EXPECT_EQ(ImgQuantize(pixels.data(), 4, 4, indexes, 236, palette), 0);
    EXPECT_EQ(ImgGetLastError(), kImgErrNoMemory);
  });
  PlatformFailSlotSets(false);
  // Another thread, with its state, is not touched.
  RunOnOtherThread([&] {
    int32_t w, h;
    ImgFreeBuffer(Decode(bmp, &w, &h));
    EXPECT_EQ(ImgGetLastError(), kImgOk);
  });
}

TEST_F(ProgressTest, CallbacksBelongToTheirThread) {
  TempFile temp(SmallBmp());
  RunOnOtherThread([&] {
    int32_t w, h;
    ImgFreeBuffer(Decode(temp, &w, &h));
    EXPECT_EQ(ImgGetLastError(), 0);
  });
  EXPECT_TRUE(gCalls.empty());
}

// An operation started from inside the callback runs at depth 2 and reports
// nothing of its own.
const TempFile* gNested = nullptr;
int32_t gNestedCalls = 0;

int32_t DecodeFromCallback(int32_t, int32_t) {
  ++gNestedCalls;
  int32_t w, h;
  ImgFreeBuffer(Decode(*gNested, &w, &h));
  return 1;
}

TEST(Progress, NestedOperationsDoNotReport) {
  TempFile temp(SmallBmp());
  gNested = &temp;
  gNestedCalls = 0;
  ImgSetProgressCallback(DecodeFromCallback);
  int32_t w, h;
  uint8_t* pixels = Decode(temp, &w, &h);
  ImgSetProgressCallback(nullptr);
  EXPECT_EQ(gNestedCalls, 3);
  EXPECT_EQ(ImgGetLastError(), 0);
  ImgFreeBuffer(pixels);
}

}  // namespace
