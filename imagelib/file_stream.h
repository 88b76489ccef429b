// A picture file seen as a stream from the handle's position at the start
// (the reader's start) to the file's end: what the system codecs read
// through, with every position checked, so that no seek moves outside the
// picture's bytes and no sum overflows.
#pragma once
#include <cstddef>
#include <cstdint>

#include "imagelib/imagelib.h"

struct FileStream {
  ImgFile file;
  int64_t start;     // the file's offset of the stream's first byte
  int64_t size;      // bytes from start to the file's end
  int64_t position;  // from start
};

// The stream from the handle's position; false when the file's size cannot
// be had. Leaves the handle at that position.
bool OpenFileStream(ImgFile file, FileStream* stream);
// Up to n bytes at the position, which moves past them; false on a read
// failure. *read is how many came (0 at the end).
bool StreamRead(FileStream& stream, void* buffer, size_t n, size_t* read);
// origin: 0 from the start, 1 from the position, 2 from the end. False,
// leaving the position, for an origin out of range or a place before the
// start or past 2^62.
bool StreamSeek(FileStream& stream, int64_t move, int origin, int64_t* position);
