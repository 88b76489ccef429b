// libFuzzer target: a reader and its probe on arbitrary bytes, from an
// in-memory stream and from a real file (a real file can seek past its end,
// which takes the readers down other paths). Built once per format, with
// FUZZ_JPEG set to 1 for the JPEG reader and 0 for the BMP one. Pictures that
// claim more than a few megapixels are only probed: decoding 100 megapixels
// of nothing takes the instrumented libjpeg longer than the fuzzer waits,
// and the unit tests cover large claims.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imagelib/exif_orientation.h"
#include "imagelib/img_file.h"

namespace {

constexpr bool kJpeg = FUZZ_JPEG;
constexpr int64_t kMaxDecodedPixels = 4000000;

// The picture's claimed size from the probe; 0 when it has none.
int64_t Probe(ImgFile file) {
  int32_t width = 0, height = 0, bits = 0;
  kJpeg ? ImgGetJpegInfo(file, &width, &height, &bits) : ImgGetBmpInfo(file, &width, &height, &bits);
  ImgCloseFile(file);
  return static_cast<int64_t>(width) * (height < 0 ? -static_cast<int64_t>(height) : height);
}

// A scale that depends on the claimed size: every scale gets its turn.
int32_t ScaleOfSize(int32_t width, int32_t height, void*) { return 1 + (width + height) % 8; }

// A picture as stored, resampled through its orientation to a small size
// and cut to the lower right quarter of how it stands.
void FitThroughOrientation(const uint8_t* pixels, int32_t width, int32_t height, int32_t orientation) {
  int32_t turnedWidth, turnedHeight;
  OrientedSize(orientation, width, height, &turnedWidth, &turnedHeight);
  const auto w = static_cast<uint32_t>(turnedWidth), h = static_cast<uint32_t>(turnedHeight);
  static uint8_t out[3 * 64 * 64];
  ImgResampleOriented(pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height), orientation, out,
                      1 + w % 64, 1 + h % 64);
  ImgCropOriented(pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height), orientation, w / 2, h / 2,
                  std::min(w - w / 2, 64u), std::min(h - h / 2, 64u), out);
}

// JPEG files go, by the input's size, through the reader that turns them by
// their Exif orientation, the scaled one, or the one that reports the
// orientation, whose picture is then fitted through it.
void Read(ImgFile file, size_t variant) {
  int32_t width = 0, height = 0, orientation = 1;
  uint8_t* pixels = !kJpeg          ? ImgReadBmp(file, &width, &height)
                    : variant == 1 ? ImgReadJpegScaled(file, 1, ScaleOfSize, nullptr, &width, &height)
                    : variant == 2 ? ImgReadJpegOriented(file, 1, ScaleOfSize, nullptr, &width, &height, &orientation)
                                   : ImgReadJpegUpright(file, &width, &height);
  if (variant == 2 && pixels && width > 0 && height > 0) FitThroughOrientation(pixels, width, height, orientation);
  ImgFreeBuffer(pixels);
  ImgCloseFile(file);
}

// One file per fuzzing process, rewritten for every input and removed at exit.
const std::string& InputPath();

void RemoveInput() { std::remove(InputPath().c_str()); }

const std::string& InputPath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    std::atexit(RemoveInput);
    return std::string(dir ? dir : "/tmp") + "/pictavo-fuzz-" + std::to_string(getpid());
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(InputPath().c_str(), "wb");
  if (!out) return 0;
  const bool written = std::fwrite(data, 1, size, out) == size;
  if (std::fclose(out) != 0 || !written) return 0;
  int64_t pixels = 0;
  if (std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb")) pixels = Probe(ImgAdoptStream(stream));
  Probe(ImgOpenFile(InputPath().c_str()));
  if (pixels > kMaxDecodedPixels) return 0;
  const size_t variant = size % 3;
  if (std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb")) Read(ImgAdoptStream(stream), variant);
  Read(ImgOpenFile(InputPath().c_str()), variant);
  return 0;
}
