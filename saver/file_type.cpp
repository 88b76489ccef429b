/*
 * Tells JPEG and BMP paths from all others by their extension, compared with ASCII capitals folded
 * to lower case.
 */
#include "saver/file_type.h"

#include <cstring>

namespace {

bool EndsWithIgnoringCase(const char* path, size_t length, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (length < n) return false;
  const char* tail = path + length - n;
  for (size_t i = 0; i < n; ++i) {
    char c = tail[i];
    // Only the path's letters are folded; the suffixes are written in lower case, so ".JPG" and
    // ".Jpg" match too.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

FileType FileTypeOf(const char* path) {
  const size_t length = std::strlen(path);
  if (EndsWithIgnoringCase(path, length, ".jpg")) return FileType::Jpeg;
  if (EndsWithIgnoringCase(path, length, ".bmp")) return FileType::Bmp;
  return FileType::Other;
}
