// The primitive operations the readers use on an ImgFile handle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "imagelib/imagelib.h"
#include "imagelib/thread_state.h"

struct ImgFileRecord {
  std::FILE* stream;
};

// Up to n bytes; returns how many were read.
size_t FileRead(ImgFile file, void* buffer, size_t n);
// Succeeds only when all n bytes were read.
bool FileReadExact(ImgFile file, void* buffer, size_t n);
// The position from the file's start; negative on failure.
int64_t FileTell(ImgFile file);
// origin as for fseek: SEEK_SET, SEEK_CUR or SEEK_END.
bool FileSeek(ImgFile file, int64_t offset, int origin);

// The frame every dimension probe shares: it counts as a library operation,
// refuses a null handle or output (error 5), zeroes the width and height,
// runs body (which may report progress through the operation) and sets the
// last error to its outcome. 1 on success.
using ProbeBody = int32_t (*)(ImgFile file, int32_t* width, int32_t* height, int32_t* bitsPerPixel,
                              const ImgOperation& operation);
int32_t RunProbe(ImgFile file, int32_t* width, int32_t* height, int32_t* bitsPerPixel, ProbeBody body);

// Wraps an already open stream in a handle (for tests that decode from
// memory); ImgCloseFile closes the stream.
ImgFile ImgAdoptStream(std::FILE* stream);
