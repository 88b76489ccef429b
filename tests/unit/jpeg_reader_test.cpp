#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "imagelib/exif_orientation.h"
#include "imagelib/imagelib.h"
#include "tests/unit/jpeg_fixture.h"

namespace {

Decoded DecodeJpeg(const Bytes& file) { return DecodeFile(ImgReadJpeg, file, ".jpg"); }

// Samples of a components-deep picture where every pixel is one colour.
Bytes Flat(int width, int height, Bytes colour) {
  Bytes out;
  for (int i = 0; i < width * height; ++i) out.insert(out.end(), colour.begin(), colour.end());
  return out;
}

void ExpectNear(const Bytes& actual, const Bytes& expected, int tolerance, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i) {
    ASSERT_LE(std::abs(actual[i] - expected[i]), tolerance) << what << " at byte " << i;
  }
}

TEST(JpegReader, ColourPicturesComeOutRedGreenBlueTopRowFirst) {
  // Top half red, bottom half blue, 16 x 16.
  Bytes pixels = Flat(16, 8, {255, 0, 0});
  Bytes bottom = Flat(16, 8, {0, 0, 255});
  pixels.insert(pixels.end(), bottom.begin(), bottom.end());
  JpegSpec spec;
  spec.width = spec.height = 16;
  Decoded d = DecodeJpeg(EncodeJpeg(spec, pixels));
  EXPECT_EQ(d.error, 0);
  EXPECT_EQ(d.width, 16);
  EXPECT_EQ(d.height, 16);
  ExpectNear(d.pixels, pixels, 3, "RGB");
}

TEST(JpegReader, GreyAndFourComponentPictures) {
  struct Case {
    const char* name;
    JpegSpec spec;
    Bytes colour;  // the encoded sample values
    Bytes rgb;     // what the reader must make of them
  };
  JpegSpec grey, ycck, cmyk;
  grey.components = 1;
  ycck.components = cmyk.components = 4;
  ycck.ycck = true;
  // Four components are weighted by the fourth: (c k / 255, m k / 255, y k / 255).
  const std::vector<Case> cases = {
      {"greyscale", grey, {90}, {90, 90, 90}},
      {"YCCK", ycck, {200, 100, 50, 128}, {100, 50, 25}},
      {"plain CMYK", cmyk, {200, 100, 50, 128}, {100, 50, 25}},
  };
  for (const Case& c : cases) {
    Decoded d = DecodeJpeg(EncodeJpeg(c.spec, Flat(8, 8, c.colour)));
    EXPECT_EQ(d.error, 0) << c.name;
    ExpectNear(d.pixels, Flat(8, 8, c.rgb), 2, c.name);
  }
}

TEST(JpegReader, ProbeAgreesWithTheReader) {
  for (bool progressive : {false, true}) {
    JpegSpec spec;
    spec.width = 37;
    spec.height = 21;
    spec.progressive = progressive;
    Bytes file = EncodeJpeg(spec, Flat(37, 21, {10, 20, 30}));
    TempFile temp(file, ".jpg");
    ImgFile handle = ImgOpenFile(temp.path());
    int32_t w = 0, h = 0, bits = 77;
    EXPECT_EQ(ImgGetJpegInfo(handle, &w, &h, &bits), 1);
    EXPECT_EQ(ImgGetLastError(), 0);
    ImgCloseFile(handle);
    EXPECT_EQ(bits, 0);
    Decoded d = DecodeJpeg(file);
    EXPECT_EQ(d.error, 0);
    EXPECT_EQ(w, d.width);
    EXPECT_EQ(h, d.height);
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
  }
}

TEST(JpegReader, EmptyAndBrokenFiles) {
  JpegSpec spec;
  spec.width = 64;
  spec.height = 64;
  spec.quality = 90;
  Bytes pixels;
  for (int i = 0; i < 64 * 64; ++i) pixels.insert(pixels.end(), {uint8_t(i * 7), uint8_t(i / 64 * 3), uint8_t(i)});
  const Bytes good = EncodeJpeg(spec, pixels);

  struct Case {
    const char* name;
    Bytes file;
    int32_t error;
    bool buffer;
    int32_t probeError;
  };
  const std::vector<Case> cases = {
      {"empty file", {}, 9, false, 9},
      {"no start-of-image marker", Bytes(good.begin() + 2, good.end()), 9, false, 9},
      {"header cut short", Bytes(good.begin(), good.begin() + 100), 9, false, 9},
      // libjpeg warns and completes the picture from the inserted end marker.
      {"truncated inside the scan", Bytes(good.begin(), good.begin() + good.size() / 2), 0, true, 0},
  };
  for (const Case& c : cases) {
    Decoded d = DecodeJpeg(c.file);
    EXPECT_EQ(d.error, c.error) << c.name;
    EXPECT_EQ(d.buffer, c.buffer) << c.name;
    TempFile temp(c.file, ".jpg");
    ImgFile handle = ImgOpenFile(temp.path());
    int32_t w, h, bits;
    EXPECT_EQ(ImgGetJpegInfo(handle, &w, &h, &bits), c.probeError == 0) << c.name;
    EXPECT_EQ(ImgGetLastError(), c.probeError) << c.name;
    ImgCloseFile(handle);
  }
  EXPECT_EQ(ImgReadJpeg(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgGetLastError(), 5);
  int32_t w, h;
  EXPECT_EQ(ImgGetJpegInfo(nullptr, &w, &h, nullptr), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
}

// The file with its frame header claiming 65500 x 65500 pixels.
// The file with its frame header claiming side x side pixels.
Bytes Claiming(Bytes file, uint16_t side) {
  for (size_t i = 0; i + 8 < file.size(); ++i) {
    if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
      file[i + 5] = file[i + 7] = static_cast<uint8_t>(side >> 8);
      file[i + 6] = file[i + 8] = static_cast<uint8_t>(side);
      break;
    }
  }
  return file;
}

TEST(JpegReader, APictureTooLargeForMemoryIsRefused) {
  // Baseline: the picture's own buffer is refused (error 1). Progressive:
  // libjpeg's whole-image coefficient buffers exceed its memory limit before
  // decoding starts (error 9), in both builds and at once.
  JpegSpec baseline, progressive;
  progressive.progressive = true;
  struct Case {
    const JpegSpec& spec;
    int32_t error;
  };
  for (const Case& c : {Case{baseline, 1}, Case{progressive, 9}}) {
    Decoded d = DecodeJpeg(Claiming(EncodeJpeg(c.spec, Flat(8, 8, {1, 2, 3})), 65500));
    EXPECT_EQ(d.error, c.error) << (c.spec.progressive ? "progressive" : "baseline");
    EXPECT_FALSE(d.buffer);
  }
}

// A progressive greyscale file with `scans` more scans before its end: DC
// refinement scans of one byte each, which libjpeg reads with a warning.
Bytes WithExtraScans(int scans) {
  JpegSpec spec;
  spec.components = 1;
  spec.progressive = true;
  Bytes file = EncodeJpeg(spec, Flat(8, 8, {77}));
  const Bytes scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00};
  Bytes extra;
  for (int i = 0; i < scans; ++i) extra.insert(extra.end(), scan.begin(), scan.end());
  file.insert(file.end() - 2, extra.begin(), extra.end());
  return file;
}

TEST(JpegReader, AFileWithThousandsOfScansIsRefusedAsCorrupt) {
  EXPECT_EQ(DecodeJpeg(WithExtraScans(100)).error, 0);
  Decoded d = DecodeJpeg(WithExtraScans(3000));
  EXPECT_EQ(d.error, 9);
  EXPECT_FALSE(d.buffer);
}

int32_t gRowsReported = 0;
int32_t StopAfterFirstRow(int32_t done, int32_t total) {
  EXPECT_EQ(done, gRowsReported);
  EXPECT_EQ(total, 8);
  ++gRowsReported;
  return 0;
}

TEST(JpegReader, AnAbortAfterTheFirstRowLeavesOnlyThatRow) {
  JpegSpec spec;
  gRowsReported = 0;
  ImgSetProgressCallback(StopAfterFirstRow);
  Decoded d = DecodeJpeg(EncodeJpeg(spec, Flat(8, 8, {255, 255, 255})));
  ImgSetProgressCallback(nullptr);
  EXPECT_EQ(d.error, 14);
  EXPECT_EQ(gRowsReported, 1);
  ASSERT_TRUE(d.buffer);
  ExpectNear(Bytes(d.pixels.begin(), d.pixels.begin() + 24), Bytes(24, 255), 1, "row 0");
  EXPECT_EQ(Bytes(d.pixels.begin() + 24, d.pixels.end()), Bytes(7 * 24, 0));
}

std::vector<std::pair<int32_t, int32_t>> gReports;
int32_t gStopAt = -1;  // the report that stops the decode, or -1
int32_t Record(int32_t done, int32_t total) {
  gReports.push_back({done, total});
  return static_cast<int32_t>(gReports.size()) - 1 == gStopAt ? 0 : 1;
}

TEST(JpegReader, AProgressiveFileReportsWhileItsScansAreReadAndCanBeStoppedThere) {
  JpegSpec spec;
  spec.width = 40;
  spec.height = 24;
  spec.progressive = true;
  const Bytes file = EncodeJpeg(spec, Flat(40, 24, {200, 100, 50}));
  ImgSetProgressCallback(Record);
  gReports.clear();
  gStopAt = -1;
  Decoded whole = DecodeJpeg(file);
  const size_t reports = gReports.size();
  // The rows still report as before, after the reports of the input pass.
  ASSERT_GT(reports, 24u);
  for (int32_t row = 0; row < 24; ++row) {
    EXPECT_EQ(gReports[reports - 24 + row], std::make_pair(row, 24)) << "row " << row;
  }
  // Stopped while the scans are read: no picture at all.
  gReports.clear();
  gStopAt = 0;
  Decoded stopped = DecodeJpeg(file);
  ImgSetProgressCallback(nullptr);
  EXPECT_EQ(whole.error, 0);
  EXPECT_EQ(stopped.error, 14);
  EXPECT_FALSE(stopped.buffer);
  EXPECT_EQ(gReports.size(), 1u);
}

int32_t gOrientation = 0;
uint8_t* ReadOriented(ImgFile file, int32_t* width, int32_t* height) {
  return ImgReadJpegOriented(file, 1, nullptr, nullptr, width, height, &gOrientation);
}

// An upright picture of four coloured quarters, 32 x 16: red, green over
// blue, white. Stored turned the other way for each orientation, with the
// Exif segment that says so, every file decodes upright.
TEST(JpegReader, EmptyScansOverAHugePictureAreRefusedLongBeforeTheScanLimit) {
  // 400 scans of a few bytes each over 8000 x 8000 pixels (a million blocks
  // a scan) ask for seconds of work that a 5 KB file cannot justify.
  Decoded d = DecodeJpeg(Claiming(WithExtraScans(400), 8000));
  EXPECT_EQ(d.error, 9);
  EXPECT_FALSE(d.buffer);
}

TEST(JpegReader, TheProbeReportsWhileLongMarkersAreReadAndCanBeStoppedThere) {
  JpegSpec spec;
  Bytes file = EncodeJpeg(spec, Flat(8, 8, {1, 2, 3}));
  for (int i = 0; i < 40; ++i) file = WithApp1(file, Bytes(60000, 0));
  TempFile temp(file, ".jpg");
  ImgSetProgressCallback(Record);
  for (int32_t stopAt : {-1, 0}) {
    gReports.clear();
    gStopAt = stopAt;
    ImgFile handle = ImgOpenFile(temp.path());
    int32_t w = 0, h = 0;
    const int32_t probed = ImgGetJpegInfo(handle, &w, &h, nullptr);
    const int32_t error = ImgGetLastError();
    ImgCloseFile(handle);
    if (stopAt < 0) {
      EXPECT_EQ(probed, 1);
      EXPECT_EQ(w, 8);
      EXPECT_GT(gReports.size(), 100u) << "2.4 MB of markers read in 4 KB buffers";
    } else {
      EXPECT_EQ(probed, 0);
      EXPECT_EQ(error, 14);
      EXPECT_EQ(gReports.size(), 1u);
    }
  }
  ImgSetProgressCallback(nullptr);
}

TEST(JpegReader, TheExifOrientationTurnsThePictureUpright) {
  const int w = 32, h = 16;
  auto quarter = [](int x, int y) -> Bytes {
    if (y < 8) return x < 16 ? Bytes{255, 0, 0} : Bytes{0, 255, 0};
    return x < 16 ? Bytes{0, 0, 255} : Bytes{255, 255, 255};
  };
  Bytes upright;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Bytes c = quarter(x, y);
      upright.insert(upright.end(), c.begin(), c.end());
    }
  }
  // Turning by 6 undoes 8 and the other way round; the rest undo themselves.
  const int inverse[] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      JpegSpec spec;
      OrientedSize(inverse[orientation], w, h, &spec.width, &spec.height);
      Bytes stored(upright.size());
      OrientRows(upright.data(), w, h, inverse[orientation], stored.data(), 0, spec.height);
      const Bytes file = WithApp1(EncodeJpeg(spec, stored),
                                  ExifSegment(bigEndian, {{0x0112, 3, 1, static_cast<uint32_t>(orientation)}}));
      Decoded d = DecodeFile(ImgReadJpegUpright, file, ".jpg");
      EXPECT_EQ(d.error, 0) << orientation;
      EXPECT_EQ(d.width, w) << orientation;
      EXPECT_EQ(d.height, h) << orientation;
      ExpectNear(d.pixels, upright, 24, ("orientation " + std::to_string(orientation)).c_str());
      // The plain reader leaves the stored picture as it is; the oriented
      // one too, and says how it stands.
      EXPECT_EQ(DecodeJpeg(file).width, spec.width) << orientation;
      Decoded asStored = DecodeFile(ReadOriented, file, ".jpg");
      EXPECT_EQ(asStored.width, spec.width) << orientation;
      EXPECT_EQ(gOrientation, orientation);
      ExpectNear(asStored.pixels, stored, 24, ("stored for " + std::to_string(orientation)).c_str());
    }
  }
}

}  // namespace

namespace {

// What the next scaled decode is asked for, and the size the chooser is shown.
int32_t gEighths = 8;
int32_t gShownWidth = 0, gShownHeight = 0;

int32_t ChooseFixed(int32_t width, int32_t height, void* context) {
  gShownWidth = width;
  gShownHeight = height;
  EXPECT_EQ(context, &gEighths);
  return gEighths;
}

uint8_t* ReadScaled(ImgFile file, int32_t* width, int32_t* height) {
  return ImgReadJpegScaled(file, 0, ChooseFixed, &gEighths, width, height);
}

uint8_t* ReadScaledUpright(ImgFile file, int32_t* width, int32_t* height) {
  return ImgReadJpegScaled(file, 1, ChooseFixed, &gEighths, width, height);
}

// libjpeg's scaled side: ceil(side * n / 8).
int32_t Scaled(int32_t side, int32_t eighths) { return (side * eighths + 7) / 8; }

TEST(JpegReader, AScaledDecodeComesOutAtLibjpegsScaledSize) {
  JpegSpec colour, progressive, grey, cmyk;
  colour.width = progressive.width = grey.width = cmyk.width = 100;
  colour.height = progressive.height = grey.height = cmyk.height = 60;
  progressive.progressive = true;
  grey.components = 1;
  cmyk.components = 4;
  struct Kind {
    const char* name;
    JpegSpec spec;
    Bytes colour;
    Bytes rgb;
  };
  for (const Kind& kind : {Kind{"baseline", colour, {200, 40, 90}, {200, 40, 90}},
                           Kind{"progressive", progressive, {200, 40, 90}, {200, 40, 90}},
                           Kind{"greyscale", grey, {90}, {90, 90, 90}},
                           Kind{"CMYK", cmyk, {200, 100, 50, 128}, {100, 50, 25}}}) {
    const Bytes file = EncodeJpeg(kind.spec, Flat(100, 60, kind.colour));
    // Outside 1..7 the picture comes at full size.
    for (int32_t eighths : {1, 3, 5, 7, 8, 0, 9, -2}) {
      gEighths = eighths;
      const int32_t n = eighths >= 1 && eighths <= 7 ? eighths : 8;
      Decoded d = DecodeFile(ReadScaled, file, ".jpg");
      const std::string what = std::string(kind.name) + " at " + std::to_string(eighths) + "/8";
      EXPECT_EQ(d.error, 0) << what;
      EXPECT_EQ(gShownWidth, 100) << what;
      EXPECT_EQ(gShownHeight, 60) << what;
      ASSERT_EQ(d.width, Scaled(100, n)) << what;
      ASSERT_EQ(d.height, Scaled(60, n)) << what;
      ExpectNear(d.pixels, Flat(d.width, d.height, kind.rgb), 3, what.c_str());
    }
  }

  // A truncated file: libjpeg completes it from the end marker it inserts.
  gEighths = 3;
  Bytes busy;
  for (int i = 0; i < 100 * 60; ++i) busy.insert(busy.end(), {uint8_t(i * 7), uint8_t(i / 100 * 3), uint8_t(i)});
  const Bytes good = EncodeJpeg(colour, busy);
  Decoded cut = DecodeFile(ReadScaled, Bytes(good.begin(), good.begin() + good.size() / 2), ".jpg");
  EXPECT_EQ(cut.error, 0);
  EXPECT_EQ(cut.width, Scaled(100, 3));
  EXPECT_EQ(cut.height, Scaled(60, 3));
  // A file that fails before its header never asks for a scale.
  gShownWidth = 0;
  EXPECT_EQ(DecodeFile(ReadScaled, Bytes(good.begin(), good.begin() + 100), ".jpg").error, 9);
  EXPECT_EQ(gShownWidth, 0);
}

// The chooser sees the picture as it will stand; the quarter turn comes
// after the scaled decode.
TEST(JpegReader, AScaledUprightDecodeShowsTheChooserTheTurnedSize) {
  JpegSpec spec;
  spec.width = 100;
  spec.height = 60;
  const Bytes file = WithApp1(EncodeJpeg(spec, Flat(100, 60, {10, 200, 30})),
                              ExifSegment(false, {{0x0112, 3, 1, 6}}));
  gEighths = 3;
  Decoded d = DecodeFile(ReadScaledUpright, file, ".jpg");
  EXPECT_EQ(d.error, 0);
  EXPECT_EQ(gShownWidth, 60);
  EXPECT_EQ(gShownHeight, 100);
  EXPECT_EQ(d.width, Scaled(60, 3));
  EXPECT_EQ(d.height, Scaled(100, 3));
}

}  // namespace
