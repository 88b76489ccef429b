// Which image format a path names, decided by its last four characters
// compared without regard to case.
#pragma once

enum class FileType { Jpeg, Bmp, Other };

FileType FileTypeOf(const char* path);
