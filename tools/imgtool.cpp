// imgtool: the image library on the command line, for checking a picture and
// for our tests and benchmarks.
//
//   imgtool info FILE            prints "W H BPP" from the dimension probe
//   imgtool decode FILE OUT.ppm [--autorotate | --codec]
//                                decodes FILE and writes it as a binary PPM
//                                (--codec: through the system's codecs
//                                whatever the extension; Windows build)
//   imgtool fit W H FILE OUT.ppm [--no-reduce] [--no-enlarge] [--autorotate] [--fastdecode]
//                                decodes, fits to a W x H target as the slide
//                                show does, resamples, writes the PPM
//   imgtool quantize FILE OUT.ppm [N]
//                                decodes, reduces to N colours (236), writes
//                                the palette-mapped picture, prints the
//                                number of palette entries produced
//   imgtool catalogue [--picks N] [--seed S]     (Windows build only)
//                                the saver's catalogue from its settings, and
//                                the next N pictures it would choose
//   imgtool cache FILE           checks a catalogue cache file as the saver
//                                reads it: "files N listed L probed P"
//   imgtool formats              (Windows build only) the extensions the
//                                system's codecs read, one a line, or
//                                "error 40" without codecs
//
// The reader is chosen by the file's extension: .jpg, .jpeg, .jpe and .jfif
// for JPEG, .bmp, and in the Windows build every extension the system's
// codecs read (through them). info and decode print
// "error N" with the library's error code; their exit status is 0 when N is
// 0 and 1 otherwise. Usage errors, unknown extensions and files that cannot
// be opened give a message on standard error and exit status 2.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "imagelib/exif_orientation.h"
#include "imagelib/imagelib.h"
#include "imagelib/platform.h"
#include "imagelib/quantizer.h"
#include "saver/catalogue_cache.h"
#include "saver/fit_to_target.h"
#include "saver/picture_formats.h"
#include "saver/picture_reader.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "effects/random15.h"
#include "imagelib/imagelib_win.h"
#include "saver/catalogue.h"
#include "saver/catalogue_build.h"
#include "saver/current_path.h"
#include "saver/path_text.h"
#include "saver/path_text_win.h"
#include "saver/picture_formats_win.h"
#include "saver/settings_file.h"
#endif

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: imgtool info FILE\n"
    "       imgtool decode FILE OUT.ppm [--autorotate | --codec]\n"
    "       imgtool fit W H FILE OUT.ppm [--no-reduce] [--no-enlarge] [--autorotate]\n"
    "                   [--fastdecode]\n"
    "       imgtool quantize FILE OUT.ppm [N]\n"
    "       imgtool catalogue [--picks N] [--seed S]   (Windows only)\n"
    "       imgtool cache FILE\n"
    "       imgtool formats   (Windows only)\n"
    "\n"
    "info    prints the picture's width, height and bits per pixel as the\n"
    "        dimension probe reads them (0 bits per pixel for JPEG files),\n"
    "        or \"error N\" with the image library's error code.\n"
    "decode  decodes the picture, writes it as a binary PPM (P6) to OUT.ppm\n"
    "        (\"-\" for standard output) when a buffer came back, and prints\n"
    "        \"error N\" with the library's last error, 0 included.\n"
    "        With --autorotate a JPEG photo is first turned upright by its\n"
    "        Exif orientation.\n"
    "fit     decodes, fits the picture to a W x H target as the slide show\n"
    "        does (reduce and enlarge on unless switched off), resamples it\n"
    "        when the fit says so and writes the result like decode.\n"
    "        With --fastdecode a JPEG to be reduced is decoded at the\n"
    "        smallest scale n/8 whose size still covers the fitted size.\n"
    "quantize decodes, reduces the picture to N colours (default 236),\n"
    "        writes the palette-mapped picture like decode and prints\n"
    "        \"colours P\" with the number of palette entries produced.\n"
    "catalogue reads the saver's settings from ss_pictv.ini in the Windows\n"
    "        directory, builds its catalogue, prints \"count C\" and the C paths\n"
    "        in catalogue order; with --picks it then prints the next N paths\n"
    "        the saver would choose (random order seeded with S, default 1,\n"
    "        when \"random\" is on).\n"
    "cache   reads FILE as the saver reads its catalogue cache and prints\n"
    "        \"files N listed L probed P\", or \"not a cache\" (exit status 1)\n"
    "        for a file it would not believe.\n"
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
    std::fprintf(stderr, "imgtool: %s: unknown extension (expected .bmp, .jpg or a codec's)\n", path);
    return nullptr;
  }
  ImgFile file = ImgOpenFile(path);
  if (!file) std::fprintf(stderr, "imgtool: %s: cannot open the file\n", path);
  return file;
}

// A decoded picture and the library's error; the pixels may be null.
struct Picture {
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t error = 0;
  FileType type = FileType::Other;
  ~Picture() { ImgFreeBuffer(pixels); }
};

// The codec's picture turned as its orientation says (error 1 when the turned
// copy cannot be had).
void TurnUpright(Picture& picture, int32_t orientation) {
  int32_t w, h;
  OrientedSize(orientation, picture.width, picture.height, &w, &h);
  auto* turned = static_cast<uint8_t*>(ImgAllocBuffer(3 * static_cast<uint64_t>(w) * h));
  if (!turned) {
    picture.error = kImgErrNoMemory;
    return;
  }
  OrientRows(picture.pixels, picture.width, picture.height, orientation, turned, 0, h);
  ImgFreeBuffer(picture.pixels);
  picture.pixels = turned;
  picture.width = w;
  picture.height = h;
}

// False when the file cannot be read at all (a message has been printed).
// upright: a JPEG is turned by its Exif orientation. reduced: a JPEG is
// decoded at the scale its fit to that target needs, which it records.
bool DecodeImage(const char* path, Picture& picture, bool upright = false, ReducedDecode* reduced = nullptr) {
  FileType type;
  ImgFile file = OpenImage(path, &type);
  if (!file) return false;
  if (type == FileType::Codec) {
    int32_t orientation = 1;
    picture.pixels = ReadPicture(file, type, upright, nullptr, nullptr, &picture.width, &picture.height, &orientation);
    picture.error = ImgGetLastError();
    if (picture.pixels && orientation != 1) TurnUpright(picture, orientation);
  } else {
    picture.pixels = type == FileType::Bmp ? ImgReadBmp(file, &picture.width, &picture.height)
                     : reduced ? ImgReadJpegScaled(file, upright, ChooseReducedScale, reduced, &picture.width,
                                                   &picture.height)
                     : upright ? ImgReadJpegUpright(file, &picture.width, &picture.height)
                               : ImgReadJpeg(file, &picture.width, &picture.height);
    picture.error = ImgGetLastError();
  }
  picture.type = type;
  ImgCloseFile(file);
  return true;
}

// Sizes the buffer to `bytes` of zeros; false, with nothing allocated, when a
// picture of that size cannot be had (beyond the library's buffer limit or
// the memory at hand).
bool Reserve(std::vector<uint8_t>& buffer, uint64_t bytes) {
  if (bytes > kMaxBufferBytes) return false;
  try {
    buffer.resize(static_cast<size_t>(bytes));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool WritePpm(const char* path, const uint8_t* pixels, int32_t width, int32_t height) {
  const bool toStdout = std::strcmp(path, "-") == 0;
#ifdef _WIN32
  // A text-mode standard output would turn every 0x0A byte into 0D 0A.
  if (toStdout) _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::FILE* out = toStdout ? stdout : std::fopen(path, "wb");
  if (!out) return false;
  const size_t bytes = 3 * static_cast<size_t>(width) * static_cast<size_t>(height);  // a buffer that exists
  bool ok = std::fprintf(out, "P6\n%d %d\n255\n", width, height) > 0;
  ok = ok && std::fwrite(pixels, 1, bytes, out) == bytes;
  ok = (toStdout ? std::fflush(out) : std::fclose(out)) == 0 && ok;
  return ok;
}

// Writes the picture when there is one, prints "error N" and gives the exit
// status.
int Finish(const char* outPath, const uint8_t* pixels, int32_t width, int32_t height, int32_t error) {
  if (pixels && !WritePpm(outPath, pixels, width, height)) {
    std::fprintf(stderr, "imgtool: %s: cannot write the picture\n", outPath);
    return kUsageError;
  }
  std::printf("error %d\n", error);
  return error == 0 ? 0 : 1;
}

int Info(const char* path) {
  FileType type;
  ImgFile file = OpenImage(path, &type);
  if (!file) return kUsageError;
  int32_t width = 0, height = 0, bits = 0;
  int32_t ok = type == FileType::Jpeg  ? ImgGetJpegInfo(file, &width, &height, &bits)
               : type == FileType::Bmp ? ImgGetBmpInfo(file, &width, &height, &bits)
                                       : ProbePicture(file, type, &width, &height);
  int32_t error = ImgGetLastError();
  ImgCloseFile(file);
  if (!ok) {
    std::printf("error %d\n", error);
    return 1;
  }
  std::printf("%d %d %d\n", width, height, bits);
  return 0;
}

int Decode(const char* path, const char* outPath, bool upright) {
  Picture picture;
  if (!DecodeImage(path, picture, upright)) return kUsageError;
  return Finish(outPath, picture.pixels, picture.width, picture.height, picture.error);
}

#ifdef _WIN32
// Any file through the system's codecs, whatever its extension (a JPEG
// too): for comparing them with the library's own readers.
int DecodeWithCodec(const char* path, const char* outPath) {
  ImgFile file = ImgOpenFile(path);
  if (!file) {
    std::fprintf(stderr, "imgtool: %s: cannot open the file\n", path);
    return kUsageError;
  }
  Picture picture;
  int32_t orientation = 1;
  picture.pixels = ImgReadCodec(file, 0, &picture.width, &picture.height, &orientation);
  picture.error = ImgGetLastError();
  ImgCloseFile(file);
  return Finish(outPath, picture.pixels, picture.width, picture.height, picture.error);
}
#endif

bool ParseCount(const char* text, long low, long high, long* value) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno || end == text || *end || v < low || v > high) return false;
  *value = v;
  return true;
}

int FitCommand(int argc, char** argv) {
  long targetWidth, targetHeight;
  if (argc < 6 || !ParseCount(argv[2], 1, 65535, &targetWidth) || !ParseCount(argv[3], 1, 65535, &targetHeight)) {
    return Usage("fit takes W H (1 to 65535), FILE and OUT.ppm");
  }
  bool reduce = true, enlarge = true, upright = false, fastdecode = false;
  for (int i = 6; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-reduce") == 0) {
      reduce = false;
    } else if (std::strcmp(argv[i], "--no-enlarge") == 0) {
      enlarge = false;
    } else if (std::strcmp(argv[i], "--autorotate") == 0) {
      upright = true;
    } else if (std::strcmp(argv[i], "--fastdecode") == 0) {
      fastdecode = true;
    } else {
      return Usage("fit takes only --no-reduce, --no-enlarge, --autorotate and --fastdecode after OUT.ppm");
    }
  }
  const float targetAspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
  ReducedDecode reduced = {static_cast<int32_t>(targetWidth), static_cast<int32_t>(targetHeight), targetAspect,
                           reduce, enlarge, {}};
  Picture picture;
  if (!DecodeImage(argv[4], picture, upright, fastdecode ? &reduced : nullptr)) return kUsageError;
  if (!picture.pixels || picture.error != 0) {
    return Finish(argv[5], picture.pixels, picture.width, picture.height, picture.error);
  }
  // A scaled decode has already fitted the picture's full size.
  const Fit fit = fastdecode && picture.type == FileType::Jpeg ? reduced.fit
                             : FitToTarget(picture.width, picture.height, reduced.targetWidth, reduced.targetHeight,
                                           targetAspect, reduce, enlarge);
  if (!fit.scale) return Finish(argv[5], picture.pixels, picture.width, picture.height, 0);
  // A side that comes out 0 leaves no picture to make.
  if (fit.width <= 0 || fit.height <= 0) return Finish(argv[5], nullptr, 0, 0, kImgErrArgument);
  std::vector<uint8_t> scaled;
  if (!Reserve(scaled, 3 * static_cast<uint64_t>(fit.width) * static_cast<uint64_t>(fit.height))) {
    return Finish(argv[5], nullptr, 0, 0, kImgErrNoMemory);
  }
  ImgResample(picture.pixels, picture.width, picture.height, scaled.data(), fit.width, fit.height);
  return Finish(argv[5], scaled.data(), fit.width, fit.height, ImgGetLastError());
}

int QuantizeCommand(int argc, char** argv) {
  long colours = 236;
  if (argc == 5 && !ParseCount(argv[4], 0, 1000000, &colours)) return Usage("quantize takes a colour count N");
  Picture picture;
  if (!DecodeImage(argv[2], picture)) return kUsageError;
  if (!picture.pixels || picture.error != 0) {
    return Finish(argv[3], picture.pixels, picture.width, picture.height, picture.error);
  }
  const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
  std::vector<uint8_t> indexes;
  if (!Reserve(indexes, pixels)) return Finish(argv[3], nullptr, 0, 0, kImgErrNoMemory);
  uint8_t palette[256 * 4] = {};
  int32_t produced = 0;
  if (!QuantizeWithCount(picture.pixels, picture.width, picture.height, indexes.data(), static_cast<int32_t>(colours),
                         palette, &produced)) {
    return Finish(argv[3], nullptr, 0, 0, ImgGetLastError());
  }
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* entry = palette + 4 * indexes[i];
    picture.pixels[3 * i] = entry[2];
    picture.pixels[3 * i + 1] = entry[1];
    picture.pixels[3 * i + 2] = entry[0];
  }
  std::printf("colours %d\n", produced);
  return Finish(argv[3], picture.pixels, picture.width, picture.height, ImgGetLastError());
}

#ifdef _WIN32
// A path and a line feed, in UTF-8 whatever the code page, so that names in
// any script come out whole. Most paths are UTF-8 already (ASCII, or kept in
// UTF-8): a hundred thousand of them are written without a copy.
void PutUtf8Path(const char* path) {
  std::fputs(IsUtf8Already(path) ? TextBody(path) : Utf8TextOf(path).c_str(), stdout);
  std::fputc('\n', stdout);
}

int CatalogueCommand(int argc, char** argv) {
  long picks = 0, seed = 1;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--picks") == 0 && i + 1 < argc && ParseCount(argv[i + 1], 0, 100000000, &picks)) {
      ++i;
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc && ParseCount(argv[i + 1], 0, LONG_MAX, &seed)) {
      ++i;
    } else {
      return Usage("catalogue takes --picks N and --seed S");
    }
  }
  // Tens of thousands of lines: without a buffer of its own each one is a
  // write of its own.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  LoadSettingsNames(GetModuleHandleA(nullptr));
  LoadSaverSettings();
  LoadPictureFormats(Settings.allformats != 0);
  const int32_t count = BuildCatalogue(Settings);
  std::printf("count %d\n", count);
  for (int32_t i = 0; i < count; ++i) PutUtf8Path(Catalogue.index[i]->path);
  if (count > 0 && picks > 0) {
    // As the saver starts its show: a fresh pool, no current path.
    SetUpRandomPool();
    CurrentPath[0] = '\0';
    SeedRandom15(static_cast<uint32_t>(seed));
    for (long i = 0; i < picks; ++i) {
      if (Settings.random != 0) {
        PickRandom();
      } else {
        PickSequential();
      }
      PutUtf8Path(CurrentPath);
    }
  }
  ReleaseCatalogue();
  return 0;
}
#endif

// The saver refuses larger cache files unread.
constexpr long kMaxCacheBytes = 256L << 20;

int CacheCommand(const char* path) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) {
    std::fprintf(stderr, "imgtool: %s: cannot open\n", path);
    return kUsageError;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t read;
  while ((read = std::fread(chunk, 1, sizeof chunk, in)) > 0 && bytes.size() <= static_cast<size_t>(kMaxCacheBytes)) {
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  std::fclose(in);
  CatalogueCache cache;
  if (bytes.size() > static_cast<size_t>(kMaxCacheBytes) || !DecodeCache(bytes.data(), bytes.size(), cache)) {
    std::printf("not a cache\n");
    return 1;
  }
  unsigned long listed = 0, probed = 0;
  for (const CachedFile& file : cache.files) {
    listed += (file.flags & kCachedListed) != 0;
    probed += (file.flags & kCachedProbed) != 0;
  }
  std::printf("files %lu listed %lu probed %lu\n", static_cast<unsigned long>(cache.files.size()), listed, probed);
  return 0;
}

#ifdef _WIN32
int FormatsCommand() {
  char text[8192];
  if (!ImgGetCodecExtensions(text, sizeof text)) {
    std::printf("error %d\n", ImgGetLastError());
    return 1;
  }
  for (const std::string& extension : ParseExtensionList(text)) std::printf("%s\n", extension.c_str());
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
#ifdef _WIN32
  if (argc == 2 && std::strcmp(argv[1], "formats") == 0) return FormatsCommand();
  // Every format the system's codecs read, whatever the settings say.
  if (argc >= 2 && std::strcmp(argv[1], "catalogue") != 0) LoadPictureFormats(true);
#endif
  if (argc == 3 && std::strcmp(argv[1], "info") == 0) return Info(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "decode") == 0) return Decode(argv[2], argv[3], false);
#ifdef _WIN32
  if (argc == 5 && std::strcmp(argv[1], "decode") == 0 && std::strcmp(argv[4], "--codec") == 0) {
    return DecodeWithCodec(argv[2], argv[3]);
  }
#endif
  if (argc == 5 && std::strcmp(argv[1], "decode") == 0 && std::strcmp(argv[4], "--autorotate") == 0) {
    return Decode(argv[2], argv[3], true);
  }
  if (argc >= 2 && std::strcmp(argv[1], "fit") == 0) return FitCommand(argc, argv);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "quantize") == 0) return QuantizeCommand(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "cache") == 0) return CacheCommand(argv[2]);
#ifdef _WIN32
  if (argc >= 2 && std::strcmp(argv[1], "catalogue") == 0) return CatalogueCommand(argc, argv);
#endif
  return Usage(argc < 2 ? nullptr : "unknown command or wrong number of arguments");
}
