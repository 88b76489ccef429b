/*
 * Writes test fixtures to uniquely named files in the system's temporary folder, removed when
 * their TempFile is destroyed. DecodeFile runs a reader on such a file through the image library's
 * open and close calls, and copies any returned pixels before freeing the library's buffer.
 */
#include "tests/unit/temp_file.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "imagelib/imagelib.h"

namespace {
// Shared by every TempFile in the process; atomic so threads get distinct names.
std::atomic<int> gNext{0};
}

TempFile::TempFile(const Bytes& content, const char* suffix) {
  auto dir = std::filesystem::temp_directory_path();
  // The process id keeps apart the test programs that run at once (the
  // 64- and the 32-bit build share one temporary folder).
  path_ = (dir / ("pictavo-test-" + std::to_string(getpid()) + "-" + std::to_string(gNext++) + suffix)).string();
  std::FILE* f = std::fopen(path_.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path_);
  if (!content.empty()) std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

TempFile::~TempFile() { std::remove(path_.c_str()); }

Decoded DecodeFile(Reader reader, const Bytes& file, const char* suffix) {
  TempFile temp(file, suffix);
  ImgFile handle = ImgOpenFile(temp.path());
  Decoded d;
  uint8_t* pixels = reader(handle, &d.width, &d.height);
  d.error = ImgGetLastError();
  ImgCloseFile(handle);
  if (pixels) {
    d.buffer = true;
    // Three bytes per pixel: a 4 x 2 result copies 24 bytes.
    d.pixels.assign(pixels, pixels + 3 * static_cast<size_t>(d.width) * d.height);
    ImgFreeBuffer(pixels);
  }
  return d;
}
