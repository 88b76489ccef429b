// BMP reader: uncompressed bitmaps of 1, 4, 8, 16 (5-5-5), 24 and 32 bits,
// bottom-up or top-down, and RLE8 / RLE4 bitmaps, decoded into RgbImage
// buffers; and the dimension probe.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imagelib/bmp_header.h"
#include "imagelib/img_file.h"
#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

constexpr int64_t kHeadersEnd = 14 + 40;  // file header and Windows 3 info header

struct Rgb {
  uint8_t red, green, blue;
};

// A colour table of 256 entries; entries the file does not supply are black.
struct ColourTable {
  Rgb entries[256] = {};
};

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadHeader(ImgFile file, BmpHeader& header) {
  uint8_t bytes[kHeadersEnd];
  if (!FileReadExact(file, bytes, 14)) return kImgErrRead;
  if (bytes[0] != 'B' || bytes[1] != 'M') return kImgErrBmpFormat;
  if (!FileReadExact(file, bytes + 14, 40)) return kImgErrRead;
  header.pixelOffset = Le32(bytes + 10);
  header.headerSize = Le32(bytes + 14);
  header.width = static_cast<int32_t>(Le32(bytes + 18));
  header.height = static_cast<int32_t>(Le32(bytes + 22));
  header.bitsPerPixel = Le16(bytes + 28);
  header.compression = Le32(bytes + 30);
  header.coloursUsed = Le32(bytes + 46);
  return kImgOk;
}

// Where the colour table starts: right after the info header. Headers larger
// than 40 bytes (the V4, V5 and OS/2 2.x layouts) are skipped by their own
// size; smaller ones are taken as 40 bytes.
int64_t ColourTableStart(const BmpHeader& header) {
  return header.headerSize > 40 ? 14 + static_cast<int64_t>(header.headerSize) : kHeadersEnd;
}

// Reads up to 256 entries from the colour table start and then seeks to the
// pixel data; surplus entries are skipped by that seek.
int32_t ReadColourTable(ImgFile file, const BmpHeader& header, uint32_t colourCount, ColourTable& table) {
  const int64_t start = ColourTableStart(header);
  if (start != kHeadersEnd && !FileSeek(file, start - kHeadersEnd, SEEK_CUR)) return kImgErrBmpFormat;
  const uint32_t entries = std::min<uint32_t>(colourCount, 256);
  uint8_t bytes[256 * 4];
  if (!FileReadExact(file, bytes, entries * 4)) return kImgErrRead;
  for (uint32_t i = 0; i < entries; ++i) {
    table.entries[i] = {bytes[4 * i + 2], bytes[4 * i + 1], bytes[4 * i]};
  }
  const int64_t headerEnd = start + 4 * static_cast<int64_t>(entries);
  if (!FileSeek(file, static_cast<int64_t>(header.pixelOffset) - headerEnd, SEEK_CUR)) return kImgErrBmpFormat;
  return kImgOk;
}

// Entries the colour table holds: the colours-used field, else 2^bits; 24 and
// 32-bit pictures have none.
uint32_t ColourCount(const BmpHeader& header) {
  if (header.compression == 0 && header.bitsPerPixel > 16) return 0;
  return header.coloursUsed ? header.coloursUsed : 1u << header.bitsPerPixel;
}

// Converts n pixels of a stored row (or of the RLE index buffer) at the given
// bit depth into red-green-blue output pixels.
void ConvertRow(const uint8_t* in, int bitsPerPixel, int32_t n, const ColourTable& table, uint8_t* out) {
  ImgOperation operation;
  switch (bitsPerPixel) {
    case 1:
      for (int32_t x = 0; x < n; ++x, out += 3) {
        const Rgb& c = table.entries[(in[x >> 3] >> (7 - (x & 7))) & 1];
        out[0] = c.red, out[1] = c.green, out[2] = c.blue;
      }
      break;
    case 4:
      for (int32_t x = 0; x < n; ++x, out += 3) {
        const Rgb& c = table.entries[(x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4];
        out[0] = c.red, out[1] = c.green, out[2] = c.blue;
      }
      break;
    case 8:
      for (int32_t x = 0; x < n; ++x, out += 3) {
        const Rgb& c = table.entries[in[x]];
        out[0] = c.red, out[1] = c.green, out[2] = c.blue;
      }
      break;
    case 16:
      for (int32_t x = 0; x < n; ++x, in += 2, out += 3) {
        const unsigned v = Le16(in);
        out[0] = static_cast<uint8_t>(((v >> 10) & 31) * 8 + 7);
        out[1] = static_cast<uint8_t>(((v >> 5) & 31) * 8 + 7);
        out[2] = static_cast<uint8_t>((v & 31) * 8 + 7);
      }
      break;
    case 24:
      for (int32_t x = 0; x < n; ++x, in += 3, out += 3) {
        out[0] = in[2], out[1] = in[1], out[2] = in[0];
      }
      break;
    case 32:
      for (int32_t x = 0; x < n; ++x, in += 4, out += 3) {
        out[0] = in[2], out[1] = in[1], out[2] = in[0];
      }
      break;
  }
}

struct Decoded {
  uint8_t* pixels;
  int32_t error;
};

enum class RleState { Start, RunValue, EscapeCode, Absolute, DeltaX, DeltaY };

// Fills the picture with one colour, a block of 1 MiB at a time with a
// progress report after each: a small file can claim hundreds of megapixels.
// False when the report asks to stop.
bool FillBackground(uint8_t* image, uint64_t bytes, Rgb colour, const ImgOperation& operation, int32_t height) {
  constexpr uint64_t kBlock = 3 * 349525;  // whole pixels, just under 1 MiB
  const uint64_t first = std::min(bytes, kBlock);
  for (uint64_t i = 0; i < first; i += 3) image[i] = colour.red, image[i + 1] = colour.green, image[i + 2] = colour.blue;
  for (uint64_t done = first; done < bytes; done += kBlock) {
    if (!operation.Continue(0, height)) return false;
    std::memcpy(image + done, image, static_cast<size_t>(std::min(kBlock, bytes - done)));
  }
  return true;
}

// The run-length data of a checked header, after its colour table.
Decoded DecodeRle(ImgFile file, const BmpHeader& header, const ColourTable& table, const ImgOperation& operation) {
  const int32_t w = header.width;
  const int32_t h = header.height;
  const int bits = header.bitsPerPixel;
  const uint64_t bytes = PictureBytes(header);
  auto* image = static_cast<uint8_t*>(PlatformAllocZeroed(bytes));
  if (!image) return {nullptr, kImgErrNoMemory};
  auto* index = static_cast<uint8_t*>(PlatformAllocZeroed(256));
  if (!index) {
    PlatformFree(image);
    return {nullptr, kImgErrNoMemory};
  }
  // Pixels the data never sets show colour 0; the buffer is already black.
  const Rgb background = table.entries[0];
  if ((background.red || background.green || background.blue) &&
      !FillBackground(image, bytes, background, operation, h)) {
    PlatformFree(index);
    return {image, kImgErrAborted};
  }

  // y counts output rows from the top; the data begins with the bottom row.
  // Positions above the top row are kept at -1: only drawing there is an
  // error, and the clamp keeps long runs of escapes from overflowing.
  int32_t x = 0;
  int32_t y = h - 1;
  RleState state = RleState::Start;
  uint64_t bytesRead = 0;
  int32_t reportedRow = 0;
  int32_t length = 0;
  int32_t error = kImgOk;
  for (;;) {
    uint8_t b;
    if (!FileReadExact(file, &b, 1)) {
      error = kImgErrRead;
      break;
    }
    ++bytesRead;
    if (y >= 0 && y != reportedRow) {
      reportedRow = y;
      if (!operation.Continue(h - 1 - y, h)) {
        error = kImgErrAborted;
        break;
      }
    }
    if (state == RleState::Start && b == 0 && (bytesRead & 1)) {
      state = RleState::EscapeCode;
      continue;
    }
    int32_t pending = 0;
    bool finished = false;
    switch (state) {
      case RleState::Start:
        // A zero at an even position is the pad byte after an absolute run.
        if (b != 0) {
          length = b;
          state = RleState::RunValue;
        }
        break;
      case RleState::RunValue:
        std::memset(index, b, bits == 8 ? length : (length + 1) / 2);
        pending = length;
        state = RleState::Start;
        break;
      case RleState::EscapeCode:
        if (b == 0) {
          y = std::max(y - 1, -1);
          x = 0;
          state = RleState::Start;
        } else if (b == 1) {
          finished = true;
        } else if (b == 2) {
          state = RleState::DeltaX;
        } else {
          length = b;
          state = RleState::Absolute;
        }
        break;
      case RleState::Absolute:
        index[0] = b;
        pending = bits == 8 ? 1 : std::min(length, 2);
        length -= bits == 8 ? 1 : 2;
        if (length <= 0) state = RleState::Start;
        break;
      case RleState::DeltaX:
        // Pixels right of the picture are dropped anyway; x stops at the edge.
        x = std::min(x + b, w);
        state = RleState::DeltaY;
        break;
      case RleState::DeltaY:
        y = std::max(y - b, -1);
        state = RleState::Start;
        break;
    }
    if (finished) break;
    if (pending > 0) {
      if (y < 0) {
        error = kImgErrBmpFormat;
        break;
      }
      if (x < w) {
        const int32_t n = std::min(pending, w - x);
        ConvertRow(index, bits, n, table, image + (static_cast<size_t>(y) * w + x) * 3);
        x += n;
      }
    }
  }
  PlatformFree(index);
  return {image, error};
}

// The stored rows of a checked uncompressed header, after its colour table.
Decoded DecodeRows(ImgFile file, const BmpHeader& header, const ColourTable& table, const ImgOperation& operation) {
  const int bits = header.bitsPerPixel;
  const uint64_t stride = StoredRowBytes(header);
  auto* image = static_cast<uint8_t*>(PlatformAllocZeroed(PictureBytes(header)));
  if (!image) return {nullptr, kImgErrNoMemory};
  auto* row = static_cast<uint8_t*>(PlatformAllocZeroed(stride));
  if (!row) {
    PlatformFree(image);
    return {nullptr, kImgErrNoMemory};
  }
  const int32_t h = PictureRows(header);
  const bool bottomUp = header.height > 0;
  const size_t outStride = 3 * static_cast<size_t>(header.width);
  int32_t error = kImgOk;
  for (int32_t i = 0; i < h; ++i) {
    const int32_t r = bottomUp ? h - 1 - i : i;
    if (!operation.Continue(h - 1 - r, h)) {
      error = kImgErrAborted;
      break;
    }
    if (!FileReadExact(file, row, stride)) {
      error = kImgErrRead;
      break;
    }
    ConvertRow(row, bits, header.width, table, image + r * outStride);
  }
  PlatformFree(row);
  return {image, error};
}

Decoded ReadBmp(ImgFile file, int32_t* width, int32_t* height, const ImgOperation& operation) {
  if (!file || !width || !height) return {nullptr, kImgErrArgument};
  *width = 0;
  *height = 0;
  BmpHeader header;
  if (int32_t error = ReadHeader(file, header)) return {nullptr, error};
  const BmpVerdict verdict = CheckBmpHeader(header);
  if (verdict.empty || verdict.error != kImgOk) return {nullptr, verdict.error};
  ColourTable table;
  if (int32_t error = ReadColourTable(file, header, ColourCount(header), table)) return {nullptr, error};
  *width = header.width;
  *height = PictureRows(header);
  return header.compression != 0 ? DecodeRle(file, header, table, operation)
                                 : DecodeRows(file, header, table, operation);
}

}  // namespace

uint8_t* ImgReadBmp(ImgFile file, int32_t* width, int32_t* height) {
  ImgOperation operation;
  if (!operation.Ready()) return nullptr;
  Decoded decoded = ReadBmp(file, width, height, operation);
  ImgSetLastError(decoded.error);
  return decoded.pixels;
}

int32_t ImgGetBmpInfo(ImgFile file, int32_t* width, int32_t* height, int32_t* bitsPerPixel) {
  return RunProbe(file, width, height, bitsPerPixel,
                  [](ImgFile f, int32_t* w, int32_t* h, int32_t* bits, const ImgOperation&) {
    BmpHeader header;
    const int32_t error = ReadHeader(f, header);
    if (error == kImgOk) {
      *w = header.width;
      *h = header.height;
      if (bits) *bits = header.bitsPerPixel;
    }
    return error;
  });
}
