// libFuzzer target: the stream the system's codecs read through
// (imagelib/file_stream.h), driven by a fake codec. The input's first byte
// sets where in the file the stream starts, the next 64 bytes are the file,
// and the rest are calls: a read of some bytes, or a seek by a signed 64-bit
// move from an origin. Every read must give exactly the file's bytes at the
// stream's position, never more than are left, and every seek must keep the
// position within 0 and 2^62 or fail and leave it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imagelib/file_stream.h"
#include "imagelib/img_file.h"

namespace {

constexpr size_t kFileBytes = 64;

uint64_t Take(const uint8_t*& at, const uint8_t* end, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes && at < end; ++i) value |= static_cast<uint64_t>(*at++) << (8 * i);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + kFileBytes) return 0;
  const size_t start = data[0] % (kFileBytes + 1);
  uint8_t file[kFileBytes];
  std::memcpy(file, data + 1, kFileBytes);
  std::FILE* memory = fmemopen(file, kFileBytes, "rb");
  if (!memory) return 0;
  std::fseek(memory, static_cast<long>(start), SEEK_SET);
  ImgFile handle = ImgAdoptStream(memory);
  FileStream stream;
  if (!OpenFileStream(handle, &stream) || stream.size != static_cast<int64_t>(kFileBytes - start)) std::abort();
  const uint8_t* at = data + 1 + kFileBytes;
  const uint8_t* end = data + size;
  while (at < end) {
    const uint8_t call = *at++;
    if (call & 1) {
      const int64_t before = stream.position;
      const auto move = static_cast<int64_t>(Take(at, end, 8));
      int64_t position = -1;
      const bool moved = StreamSeek(stream, move, (call >> 1) % 4, &position);
      if (moved && (position != stream.position || position < 0 || position > (int64_t{1} << 62))) std::abort();
      if (!moved && stream.position != before) std::abort();
    } else {
      uint8_t buffer[96];
      const size_t n = Take(at, end, 1) % sizeof buffer;
      const int64_t before = stream.position;
      size_t read = 0;
      if (!StreamRead(stream, buffer, n, &read)) std::abort();
      const int64_t left = before < stream.size ? stream.size - before : 0;
      if (static_cast<int64_t>(read) != (static_cast<int64_t>(n) < left ? static_cast<int64_t>(n) : left)) std::abort();
      if (read && std::memcmp(buffer, file + start + before, read) != 0) std::abort();
    }
  }
  ImgCloseFile(handle);
  return 0;
}
