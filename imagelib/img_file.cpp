#include "imagelib/img_file.h"

#ifdef _WIN32
#include "imagelib/imagelib_win.h"
#endif

#include <atomic>

#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

std::atomic<void (*)()> gOpenHook{nullptr};

}  // namespace

void PlatformSetOpenHook(void (*hook)()) { gOpenHook = hook; }

ImgFile ImgAdoptStream(std::FILE* stream) {
  auto* file = static_cast<ImgFile>(PlatformAllocZeroed(sizeof(ImgFileRecord)));
  if (file) file->stream = stream;
  return file;
}

namespace {

// The library's handle of what fopen gave, or null with the error: an open
// that failed, or a name like "aux.bmp" or "com1.jpg" that opened a device,
// whose reads can block for ever: only files on a disk are read.
ImgFile Adopt(ImgFile file, std::FILE* stream) {
  if (stream && !PlatformIsDiskFile(stream)) {
    std::fclose(stream);
    stream = nullptr;
  }
  if (!stream) {
    PlatformFree(file);
    ImgSetLastError(kImgErrOpen);
    return nullptr;
  }
  file->stream = stream;
  return file;
}

ImgFile NewFile() {
  auto* file = static_cast<ImgFile>(PlatformAllocZeroed(sizeof(ImgFileRecord)));
  if (!file) {
    ImgSetLastError(kImgErrNoMemory);
    return nullptr;
  }
  if (void (*hook)() = gOpenHook.load()) hook();
  return file;
}

}  // namespace

ImgFile ImgOpenFile(const char* path) {
  ImgFile file = NewFile();
  return file ? Adopt(file, path && *path ? std::fopen(path, "rb") : nullptr) : nullptr;
}

#ifdef _WIN32
ImgFile ImgOpenFileW(const wchar_t* path) {
  ImgFile file = NewFile();
  return file ? Adopt(file, path && *path ? _wfopen(path, L"rb") : nullptr) : nullptr;
}
#endif

int64_t ImgCloseFile(ImgFile file) {
  if (!file) {
    ImgSetLastError(kImgErrArgument);
    return 0;
  }
  int64_t position = FileTell(file);
  std::fclose(file->stream);
  PlatformFree(file);
  return position;
}

size_t FileRead(ImgFile file, void* buffer, size_t n) { return std::fread(buffer, 1, n, file->stream); }

bool FileReadExact(ImgFile file, void* buffer, size_t n) { return FileRead(file, buffer, n) == n; }

int64_t FileTell(ImgFile file) {
#ifdef _WIN32
  return _ftelli64(file->stream);
#else
  return ftello(file->stream);
#endif
}

bool FileSeek(ImgFile file, int64_t offset, int origin) {
#ifdef _WIN32
  return _fseeki64(file->stream, offset, origin) == 0;
#else
  return fseeko(file->stream, offset, origin) == 0;
#endif
}

int32_t RunProbe(ImgFile file, int32_t* width, int32_t* height, int32_t* bitsPerPixel, ProbeBody body) {
  ImgOperation operation;
  if (!operation.Ready()) return 0;
  int32_t error = kImgErrArgument;
  if (file && width && height) {
    *width = 0;
    *height = 0;
    error = body(file, width, height, bitsPerPixel, operation);
  }
  ImgSetLastError(error);
  return error == kImgOk;
}
