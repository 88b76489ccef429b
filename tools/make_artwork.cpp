// Build-time tool: draws the idle animation's eleven 8-bit bitmaps.
//
//   make_artwork FONT.txt OUTDIR
//
// writes OUTDIR/frame01.bmp ... frame10.bmp (150 x 53: the name in a frame,
// turning once about its vertical axis; frames 1 and 10 face-on) and
// OUTDIR/caption.bmp (238 x 17: the sentence that asks for a picture folder),
// light blue on black, in the pixel font of FONT.txt.
//
// A turning frame is the face-on picture scaled horizontally by the cosine
// of its angle about the middle column, which mirrors it while it is seen
// from behind; columns are sampled eight times for smooth edges, and the
// logo dims as it turns away. Every pixel is an intensity from 0 to 255,
// and the colour table is one ramp from black to light blue.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphRows = 8;
constexpr int kLogoWidth = 150;
constexpr int kLogoHeight = 53;
constexpr int kCaptionWidth = 238;
constexpr int kCaptionHeight = 17;
constexpr int kTurnFrames = 10;  // 0 and 360 degrees both face-on
const char kLogoText[] = "Pictavo";
const char kCaptionText[] = "Use Settings to set the image path.";
const double kPi = 3.14159265358979323846;
// Light blue at full intensity.
constexpr uint8_t kRed = 140, kGreen = 200, kBlue = 255;

using Font = std::map<char, std::vector<std::string>>;

struct Picture {
  int width;
  int height;
  std::vector<double> light;  // 0 dark to 1 lit, rows top-down
  double& at(int x, int y) { return light[static_cast<size_t>(y) * width + x]; }
  double at(int x, int y) const { return light[static_cast<size_t>(y) * width + x]; }
};

Picture Blank(int width, int height) { return {width, height, std::vector<double>(static_cast<size_t>(width) * height)}; }

bool ReadFont(const char* path, Font& font) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  char current = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line.rfind("# ", 0) == 0) continue;
    if (line.rfind("glyph ", 0) == 0) {
      const std::string name = line.substr(6);
      current = name == "space" ? ' ' : name[0];
      font[current].clear();
      continue;
    }
    if (!current || line.size() != kGlyphWidth) return false;
    font[current].push_back(line);
  }
  for (const auto& glyph : font) {
    if (glyph.second.size() != kGlyphRows) return false;
  }
  return true;
}

int TextWidth(const std::string& text, int scale) {
  return (static_cast<int>(text.size()) * (kGlyphWidth + 1) - 1) * scale;
}

// Draws text with its top-left corner at (x, y), each font pixel a
// scale x scale square of the given light. False for a glyph the font lacks.
bool DrawText(Picture& picture, const Font& font, const std::string& text, int x, int y, int scale, double light) {
  for (char c : text) {
    const auto glyph = font.find(c);
    if (glyph == font.end()) {
      std::fprintf(stderr, "make_artwork: the font has no glyph '%c'\n", c);
      return false;
    }
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        if (glyph->second[row][column] != '#') continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) picture.at(x + column * scale + dx, y + row * scale + dy) = light;
        }
      }
    }
    x += (kGlyphWidth + 1) * scale;
  }
  return true;
}

// A picture frame two pixels wide, `inset` pixels inside the edges.
void DrawFrame(Picture& picture, int inset, double light) {
  for (int y = inset; y < picture.height - inset; ++y) {
    for (int x = inset; x < picture.width - inset; ++x) {
      const bool edge = x < inset + 2 || y < inset + 2 || x >= picture.width - inset - 2 || y >= picture.height - inset - 2;
      if (edge) picture.at(x, y) = light;
    }
  }
}

// The face-on picture turned by `degrees` about its middle column.
Picture Turned(const Picture& face, double degrees) {
  const double c = std::cos(degrees * kPi / 180.0);
  const double centre = face.width / 2.0;
  const double dim = 0.45 + 0.55 * std::fabs(c);
  constexpr int kSamples = 8;
  Picture out = Blank(face.width, face.height);
  for (int x = 0; x < face.width; ++x) {
    for (int y = 0; y < face.height; ++y) {
      double sum = 0;
      for (int s = 0; s < kSamples; ++s) {
        const double u = centre + (x + (s + 0.5) / kSamples - centre) / c;
        if (u >= 0 && u < face.width) sum += face.at(static_cast<int>(u), y);
      }
      out.at(x, y) = dim * sum / kSamples;
    }
  }
  return out;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// An 8-bit BMP file with a full table of 256 colours, rows bottom-up.
bool WriteBmp(const std::string& path, const Picture& picture) {
  const uint32_t stride = (picture.width + 3) / 4 * 4;
  const uint32_t dataOffset = 14 + 40 + 256 * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, dataOffset + stride * picture.height);
  Put32(out, 0);
  Put32(out, dataOffset);
  Put32(out, 40);
  Put32(out, picture.width);
  Put32(out, picture.height);
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, stride * picture.height);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 256);
  Put32(out, 256);
  for (int i = 0; i < 256; ++i) {
    out.insert(out.end(), {static_cast<uint8_t>(kBlue * i / 255), static_cast<uint8_t>(kGreen * i / 255),
                           static_cast<uint8_t>(kRed * i / 255), 0});
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    for (uint32_t x = 0; x < stride; ++x) {
      const double light = x < static_cast<uint32_t>(picture.width) ? picture.at(x, y) : 0;
      out.push_back(static_cast<uint8_t>(std::lround(255 * std::fmin(1.0, std::fmax(0.0, light)))));
    }
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_artwork FONT.txt OUTDIR\n");
    return 2;
  }
  Font font;
  if (!ReadFont(argv[1], font)) {
    std::fprintf(stderr, "make_artwork: %s is not a font of 5 x 8 glyphs\n", argv[1]);
    return 1;
  }
  const std::string dir = argv[2];

  constexpr int kScale = 3;
  Picture face = Blank(kLogoWidth, kLogoHeight);
  DrawFrame(face, 3, 0.6);
  const int textHeight = (kGlyphRows - 1) * kScale;  // the name has no descenders
  if (!DrawText(face, font, kLogoText, (kLogoWidth - TextWidth(kLogoText, kScale)) / 2,
                (kLogoHeight - textHeight) / 2, kScale, 1.0)) {
    return 1;
  }
  for (int k = 0; k < kTurnFrames; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame%02d.bmp", k + 1);
    const double degrees = 360.0 * k / (kTurnFrames - 1);
    if (!WriteBmp(dir + name, Turned(face, degrees))) return 1;
  }

  Picture caption = Blank(kCaptionWidth, kCaptionHeight);
  if (!DrawText(caption, font, kCaptionText, (kCaptionWidth - TextWidth(kCaptionText, 1)) / 2,
                (kCaptionHeight - kGlyphRows) / 2, 1, 1.0)) {
    return 1;
  }
  return WriteBmp(dir + "/caption.bmp", caption) ? 0 : 1;
}
