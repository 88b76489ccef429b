// imgtool: the image library on the command line, for checking a picture and
// for our tests and benchmarks.
//
//   imgtool info FILE            prints "W H BPP" from the dimension probe
//   imgtool decode FILE OUT.ppm  decodes FILE and writes it as a binary PPM
//
// The reader is chosen by the file's extension. info and decode print
// "error N" with the library's error code; their exit status is 0 when N is
// 0 and 1 otherwise. Usage errors, unknown extensions and files that cannot
// be opened give a message on standard error and exit status 2.
#include <cstdio>
#include <cstring>

#include "imagelib/imagelib.h"
#include "saver/file_type.h"

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: imgtool info FILE\n"
    "       imgtool decode FILE OUT.ppm\n"
    "\n"
    "info    prints the picture's width, height and bits per pixel as the\n"
    "        dimension probe reads them (0 bits per pixel for JPEG files),\n"
    "        or \"error N\" with the image library's error code.\n"
    "decode  decodes the picture, writes it as a binary PPM (P6) to OUT.ppm\n"
    "        (\"-\" for standard output) when a buffer came back, and prints\n"
    "        \"error N\" with the library's last error, 0 included.\n"
    "\n"
    "FILE must end in .bmp or .jpg (any case). Exit status: 0 when the library\n"
    "reports no error, 1 when it reports one, 2 for usage errors, unknown\n"
    "extensions and files that cannot be opened.\n";

int Usage(const char* message) {
  if (message) std::fprintf(stderr, "imgtool: %s\n", message);
  std::fputs(kUsage, stderr);
  return kUsageError;
}

// Opens FILE for the reader its extension names; prints why not and returns
// null otherwise.
ImgFile OpenImage(const char* path, FileType* type) {
  *type = FileTypeOf(path);
  if (*type == FileType::Other) {
    std::fprintf(stderr, "imgtool: %s: unknown extension (expected .bmp or .jpg)\n", path);
    return nullptr;
  }
  ImgFile file = ImgOpenFile(path);
  if (!file) std::fprintf(stderr, "imgtool: %s: cannot open the file\n", path);
  return file;
}

int ReportError() {
  int32_t error = ImgGetLastError();
  std::printf("error %d\n", error);
  return error == 0 ? 0 : 1;
}

int Info(const char* path) {
  FileType type;
  ImgFile file = OpenImage(path, &type);
  if (!file) return kUsageError;
  int32_t width = 0, height = 0, bits = 0;
  int32_t ok = type == FileType::Jpeg ? ImgGetJpegInfo(file, &width, &height, &bits)
                                     : ImgGetBmpInfo(file, &width, &height, &bits);
  int32_t error = ImgGetLastError();
  ImgCloseFile(file);
  if (!ok) {
    std::printf("error %d\n", error);
    return 1;
  }
  std::printf("%d %d %d\n", width, height, bits);
  return 0;
}

bool WritePpm(const char* path, const uint8_t* pixels, int32_t width, int32_t height) {
  const bool toStdout = std::strcmp(path, "-") == 0;
  std::FILE* out = toStdout ? stdout : std::fopen(path, "wb");
  if (!out) return false;
  const size_t bytes = 3 * static_cast<size_t>(width) * static_cast<size_t>(height);
  bool ok = std::fprintf(out, "P6\n%d %d\n255\n", width, height) > 0;
  ok = ok && std::fwrite(pixels, 1, bytes, out) == bytes;
  ok = (toStdout ? std::fflush(out) : std::fclose(out)) == 0 && ok;
  return ok;
}

int Decode(const char* path, const char* outPath) {
  FileType type;
  ImgFile file = OpenImage(path, &type);
  if (!file) return kUsageError;
  int32_t width = 0, height = 0;
  uint8_t* pixels =
      type == FileType::Jpeg ? ImgReadJpeg(file, &width, &height) : ImgReadBmp(file, &width, &height);
  int32_t error = ImgGetLastError();
  ImgCloseFile(file);
  if (pixels) {
    bool written = WritePpm(outPath, pixels, width, height);
    ImgFreeBuffer(pixels);
    if (!written) {
      std::fprintf(stderr, "imgtool: %s: cannot write the picture\n", outPath);
      return kUsageError;
    }
  }
  ImgSetLastError(error);
  return ReportError();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "info") == 0) return Info(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "decode") == 0) return Decode(argv[2], argv[3]);
  return Usage(argc < 2 ? nullptr : "unknown command or wrong number of arguments");
}
