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
