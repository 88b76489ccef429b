/*
 * Presents a file from the handle's current position to its end as a bounded stream: opening
 * measures that span once, reads seek to start plus position each time so other uses of the handle
 * do not disturb them, and seeks move only the stored position.
 */
#include "imagelib/file_stream.h"

#include <cstdio>

#include "imagelib/img_file.h"

namespace {

// Positions may lie past size; reads there return nothing.
constexpr int64_t kFarthest = int64_t{1} << 62;

}  // namespace

bool OpenFileStream(ImgFile file, FileStream* stream) {
  if (!file) return false;
  const int64_t start = FileTell(file);
  if (start < 0 || !FileSeek(file, 0, SEEK_END)) return false;
  const int64_t end = FileTell(file);
  // The seek back comes before the end check, so a refused stream still leaves the handle at
  // start.
  if (!FileSeek(file, start, SEEK_SET) || end < start) return false;
  *stream = {file, start, end - start, 0};
  return true;
}

bool StreamRead(FileStream& stream, void* buffer, size_t n, size_t* read) {
  *read = 0;
  if (stream.position >= stream.size || n == 0) return true;
  const int64_t left = stream.size - stream.position;
  // With 10 bytes left and n 4096, want is 10.
  const size_t want = static_cast<uint64_t>(left) < n ? static_cast<size_t>(left) : n;
  if (!FileSeek(stream.file, stream.start + stream.position, SEEK_SET)) return false;
  *read = FileRead(stream.file, buffer, want);
  stream.position += static_cast<int64_t>(*read);
  return *read == want;
}

bool StreamSeek(FileStream& stream, int64_t move, int origin, int64_t* position) {
  int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = stream.position; break;
    case 2: base = stream.size; break;
    default: return false;
  }
  // base lies in [0, 2^62]: the sum overflows only for moves beyond that.
  if (move > kFarthest || move < -kFarthest) return false;
  const int64_t target = base + move;
  if (target < 0 || target > kFarthest) return false;
  stream.position = target;
  if (position) *position = target;
  return true;
}
