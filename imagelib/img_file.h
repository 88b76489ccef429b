// The primitive operations the readers use on an ImgFile handle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "imagelib/imagelib.h"

struct ImgFileRecord {
  std::FILE* stream;
};

// Up to n bytes; returns how many were read.
size_t FileRead(ImgFile file, void* buffer, size_t n);
// Succeeds only when all n bytes were read.
bool FileReadExact(ImgFile file, void* buffer, size_t n);
// origin as for fseek: SEEK_SET or SEEK_CUR.
bool FileSeek(ImgFile file, int64_t offset, int origin);

// Wraps an already open stream in a handle (for tests that decode from
// memory); ImgCloseFile closes the stream.
ImgFile ImgAdoptStream(std::FILE* stream);
