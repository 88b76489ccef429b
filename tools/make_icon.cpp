// Build-time tool: turns a text drawing into a 16-colour .ico file.
// The drawing holds one block per image, "size N" followed by N rows of N
// characters: 0-9 and a-f pick one of the 16 standard colours, "." is
// transparent. Lines starting with "#" are comments.
//
//   make_icon DRAWING.txt OUT.ico
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The position in this table is the colour a drawing character picks, 0 to 9 then a to f; entries
// are red, green, blue, and EncodeImage writes them blue first.
const uint8_t kPalette[16][3] = {  // red, green, blue
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// One "size N" block; ReadDrawing accepts it only once it holds exactly N rows of N characters,
// with N from 1 to 256.
struct Image {
  int size = 0;
  std::vector<std::string> rows;
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

int ColourIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The icon image: a BITMAPINFOHEADER of doubled height, the palette, the
// 4-bit colour rows and the 1-bit transparency mask, both bottom-up.
std::vector<uint8_t> EncodeImage(const Image& image) {
  const int n = image.size;
  // Rows are padded to whole 32-bit words: for n = 16 the colour row is 64 bits, 8 bytes, and the
  // mask row 16 bits, padded to 4 bytes.
  const int colourStride = ((n * 4 + 31) / 32) * 4;
  const int maskStride = ((n + 31) / 32) * 4;
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, n);
  // The height counts the colour rows and the mask rows together, as icon images require.
  Put32(out, 2 * n);
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);
  // For n = 32 this is (16 + 4) * 32 = 640 bytes.
  Put32(out, (colourStride + maskStride) * n);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (const auto& rgb : kPalette) {
    out.insert(out.end(), {rgb[2], rgb[1], rgb[0], 0});
  }
  for (int y = n - 1; y >= 0; --y) {
    std::vector<uint8_t> row(colourStride, 0);
    for (int x = 0; x < n; ++x) {
      int index = ColourIndex(image.rows[y][x]);
      // A transparent pixel still needs a colour; it takes entry 0, and the mask below hides it.
      if (index < 0) index = 0;
      // Even columns fill the high nibble: indices 9 and 12 in columns 0 and 1 make the byte 0x9C.
      row[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = n - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < n; ++x) {
      // A set bit marks a transparent pixel, the leftmost in the highest bit: column 9 sets 0x40
      // in byte 1.
      if (image.rows[y][x] == '.') row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

bool ReadDrawing(const char* path, std::vector<Image>& images) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "make_icon: cannot open %s\n", path);
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("size ", 0) == 0) {
      images.push_back({std::stoi(line.substr(5)), {}});
      continue;
    }
    // A row before any size header, or one whose length differs from N, ends the read.
    if (images.empty() || static_cast<int>(line.size()) != images.back().size) {
      std::fprintf(stderr, "make_icon: %s: row \"%s\" does not match its size\n", path, line.c_str());
      return false;
    }
    for (char c : line) {
      if (c != '.' && ColourIndex(c) < 0) {
        std::fprintf(stderr, "make_icon: %s: unknown colour '%c'\n", path, c);
        return false;
      }
    }
    images.back().rows.push_back(line);
  }
  for (const auto& image : images) {
    // The limit of 256 matches the one-byte size in the directory entry, where 256 is written as
    // 0.
    if (image.size <= 0 || image.size > 256 || static_cast<int>(image.rows.size()) != image.size) {
      std::fprintf(stderr, "make_icon: %s: an image of size %d has %zu rows\n", path, image.size, image.rows.size());
      return false;
    }
  }
  return !images.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon DRAWING.txt OUT.ico\n");
    return 2;
  }
  std::vector<Image> images;
  if (!ReadDrawing(argv[1], images)) return 1;

  std::vector<std::vector<uint8_t>> encoded;
  for (const auto& image : images) encoded.push_back(EncodeImage(image));

  std::vector<uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);  // icon
  Put16(file, static_cast<uint32_t>(images.size()));
  // Image data follows the 6-byte header and one 16-byte entry per image, in the same order; with
  // two images the first starts at byte 38.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    file.push_back(static_cast<uint8_t>(images[i].size % 256));
    file.push_back(static_cast<uint8_t>(images[i].size % 256));
    file.push_back(16);  // colours
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 4);
    Put32(file, static_cast<uint32_t>(encoded[i].size()));
    Put32(file, offset);
    offset += static_cast<uint32_t>(encoded[i].size());
  }
  for (const auto& bytes : encoded) file.insert(file.end(), bytes.begin(), bytes.end());

  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // The file is closed even when the write fell short, and both steps must succeed.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) std::fprintf(stderr, "make_icon: writing %s failed\n", argv[2]);
  return ok ? 0 : 1;
}
