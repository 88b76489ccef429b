// Test fixtures written to temporary files, so the same tests run natively
// and under Wine through the library's real file handles.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class TempFile {
 public:
  explicit TempFile(const Bytes& content, const char* suffix = ".bmp");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// What a reader returned for a fixture written to a temporary file.
struct Decoded {
  bool buffer = false;
  Bytes pixels;
  int32_t width = -1;
  int32_t height = -1;
  int32_t error = -1;
};

struct ImgFileRecord;
using Reader = uint8_t* (*)(ImgFileRecord* file, int32_t* width, int32_t* height);

Decoded DecodeFile(Reader reader, const Bytes& file, const char* suffix);
