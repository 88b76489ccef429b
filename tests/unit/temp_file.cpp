#include "tests/unit/temp_file.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {
std::atomic<int> gNext{0};
}

TempFile::TempFile(const Bytes& content, const char* suffix) {
  auto dir = std::filesystem::temp_directory_path();
  path_ = (dir / ("pictavo-test-" + std::to_string(std::rand()) + "-" + std::to_string(gNext++) + suffix)).string();
  std::FILE* f = std::fopen(path_.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path_);
  if (!content.empty()) std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

TempFile::~TempFile() { std::remove(path_.c_str()); }
