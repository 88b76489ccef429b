#include "imagelib/img_file.h"

#include <atomic>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "imagelib/imagelib_win.h"
#endif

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

#ifdef _WIN32
// fopen's binary read through CreateFileW, with fopen's sharing: the
// run-time's own wide open may be missing from an old msvcrt.dll, which
// would keep the program from loading at all.
std::FILE* OpenWide(const wchar_t* path) {
  HANDLE handle = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, "rb");
  if (!stream) _close(descriptor);
  return stream;
}
#endif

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
  return file ? Adopt(file, path && *path ? OpenWide(path) : nullptr) : nullptr;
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
