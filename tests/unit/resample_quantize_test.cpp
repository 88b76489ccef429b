/*
 * Checks the resampler, its oriented form and the oriented crop, the octree colour quantizer with
 * its dithering, the packing of display bitmaps, and the progress reporting that the pixel passes
 * share. The resampler and the quantizer are compared byte for byte with plain reference
 * transcriptions on random pictures from fixed seeds, then checked against hand-worked edge cases
 * and refusals. Each call returns 1 or 0, and its code is read from ImgGetLastError. The progress
 * callback is process-wide: tests install it, let a return of 0 stop a pass with code 14, and
 * clear it with nullptr before moving on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "imagelib/display_bitmap.h"
#include "imagelib/exif_orientation.h"
#include "imagelib/imagelib.h"
#include "imagelib/quantizer.h"
#include "tests/unit/temp_file.h"

namespace {

// The resampler's definition, transcribed pixel by pixel.
Bytes ReferenceResample(const Bytes& src, uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh) {
  Bytes out(3 * static_cast<size_t>(dw) * dh);
  auto at = [&](uint32_t row, uint32_t col, int c) { return static_cast<double>(src[(row * sw + col) * 3 + c]); };
  for (uint32_t i = 0; i < dh; ++i) {
    // Each destination row maps to source row i * sh / dh, clamped to the last row. y1 is clamped
    // too, so the bottom row blends with itself; columns follow the same rule.
    const double y = i * (static_cast<double>(sh) / dh);
    const double yc = std::min(y, static_cast<double>(sh - 1));
    const uint32_t y0 = static_cast<uint32_t>(yc), y1 = std::min(y0 + 1, sh - 1);
    for (uint32_t j = 0; j < dw; ++j) {
      const double x = j * (static_cast<double>(sw) / dw);
      const double xc = std::min(x, static_cast<double>(sw - 1));
      const uint32_t x0 = static_cast<uint32_t>(xc), x1 = std::min(x0 + 1, sw - 1);
      for (int c = 0; c < 3; ++c) {
        // The weights are the fractional parts. For 2 -> 4 wide, column 1 sits at x 0.5 and takes
        // half of 0 and half of 100, giving 50. Column 3, at 1.5, is clamped to 1 and gives 100.
        const double a = (xc - x0) * at(y0, x1, c) + (x0 + 1 - xc) * at(y0, x0, c);
        const double b = (xc - x0) * at(y1, x1, c) + (x0 + 1 - xc) * at(y1, x0, c);
        // The cast truncates, so the engine must truncate too, as the last case of EdgeCases
        // shows.
        out[(i * dw + j) * 3 + c] = static_cast<uint8_t>((yc - y0) * b + (y0 + 1 - yc) * a);
      }
    }
  }
  return out;
}

Bytes Random(std::mt19937& rng, size_t n, int spread = 256) {
  Bytes out(n);
  // A spread below 256 keeps every value under it, which crowds the pixels into fewer colour
  // cells.
  for (auto& b : out) b = static_cast<uint8_t>(rng() % spread);
  return out;
}

Bytes Resample(const Bytes& src, uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh) {
  // The 0xEE fill exposes any byte the resampler leaves unwritten.
  Bytes out(3 * static_cast<size_t>(dw) * dh, 0xEE);
  EXPECT_EQ(ImgResample(src.data(), sw, sh, out.data(), dw, dh), 1);
  EXPECT_EQ(ImgGetLastError(), 0);
  return out;
}

TEST(Resampler, MatchesItsDefinitionOnRandomPicturesAndSizes) {
  std::mt19937 rng(5);
  const uint32_t sides[] = {1, 2, 3, 7, 16, 33, 100};
  for (uint32_t sw : sides) {
    for (uint32_t sh : sides) {
      const Bytes src = Random(rng, 3 * sw * sh);
      for (int k = 0; k < 4; ++k) {
        // Destinations of 1 to 120 each way cover both enlarging and shrinking of every source
        // side.
        const uint32_t dw = 1 + rng() % 120, dh = 1 + rng() % 120;
        ASSERT_EQ(Resample(src, sw, sh, dw, dh), ReferenceResample(src, sw, sh, dw, dh))
            << sw << "x" << sh << " -> " << dw << "x" << dh;
      }
    }
  }
}

TEST(Resampler, EdgeCases) {
  // 2 -> 4 wide: 0, 50, 100, 100; 4 -> 2: columns 0 and 2.
  EXPECT_EQ(Resample({0, 0, 0, 100, 100, 100}, 2, 1, 4, 1),
            (Bytes{0, 0, 0, 50, 50, 50, 100, 100, 100, 100, 100, 100}));
  EXPECT_EQ(Resample({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 4, 1, 2, 1), (Bytes{1, 1, 1, 3, 3, 3}));
  // 2 x 4 -> 2 x 8: row 5 blends rows 2 and 3 equally, rows 6 and 7 repeat row 3.
  Bytes tall;
  for (uint8_t v : {0, 40, 80, 120}) tall.insert(tall.end(), 6, v);
  Bytes out = Resample(tall, 2, 4, 2, 8);
  // A row of two pixels is 6 bytes, so index 5 * 6 is the first byte of row 5. There y is 2.5,
  // halfway from 80 to 120, which gives 100.
  EXPECT_EQ(out[5 * 6], 100);
  EXPECT_EQ(out[6 * 6], 120);
  EXPECT_EQ(out[7 * 6], 120);
  // Equal sizes reproduce the source; a height of 1 takes source row 0 only.
  std::mt19937 rng(9);
  const Bytes src = Random(rng, 3 * 13 * 7);
  EXPECT_EQ(Resample(src, 13, 7, 13, 7), src);
  // The 39 bytes are the 13 pixels of source row 0.
  EXPECT_EQ(Resample(src, 13, 7, 13, 1), Bytes(src.begin(), src.begin() + 39));
  // Truncation, not rounding: column 2 of 2 -> 5 blends 255 with weight
  // 1 - 0.8, which is 50.999999999999986 in double.
  EXPECT_EQ(Resample({255, 255, 255, 0, 0, 0}, 2, 1, 5, 1)[6], 50);
}

TEST(Resampler, RefusesAndAborts) {
  Bytes buffer(12);
  EXPECT_EQ(ImgResample(nullptr, 2, 2, buffer.data(), 2, 2), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgResample(buffer.data(), 2, 2, nullptr, 2, 2), 0);
  EXPECT_EQ(ImgResample(buffer.data(), 0, 2, buffer.data(), 2, 2), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  // Working memory beyond any buffer: 0, and no code of its own.
  EXPECT_EQ(ImgResample(buffer.data(), 2, 2, buffer.data(), 0xFFFFFFFFu, 1), 0);
  EXPECT_EQ(ImgGetLastError(), 0);

  // Static so that the capture-less lambda can reach the counter without a capture.
  static int calls;
  calls = 0;
  ImgSetProgressCallback([](int32_t done, int32_t total) -> int32_t {
    EXPECT_EQ(done, calls);
    EXPECT_EQ(total, 4);
    // The first report returns 1 and the second returns 0. By then rows 0 and 1 are written, while
    // rows 2 and 3 keep their fill of 7.
    return ++calls < 2;
  });
  Bytes src(3 * 4 * 4, 200), dst(3 * 4 * 4, 7);
  EXPECT_EQ(ImgResample(src.data(), 4, 4, dst.data(), 4, 4), 0);
  // Clearing the callback first keeps it from reaching later tests, and code 14 survives the
  // clearing.
  ImgSetProgressCallback(nullptr);
  EXPECT_EQ(ImgGetLastError(), 14);
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 24), Bytes(24, 200));  // rows 0 and 1
  EXPECT_EQ(Bytes(dst.begin() + 24, dst.end()), Bytes(24, 7));
}

// The picture as it stands after orientation: a turned copy.
Bytes Turned(const Bytes& stored, int32_t w, int32_t h, int32_t orientation, int32_t* tw, int32_t* th) {
  // Quarter-turn orientations swap the sides, so 7 x 3 comes back as 3 x 7; OrientRows then writes
  // the turned picture into out.
  OrientedSize(orientation, w, h, tw, th);
  Bytes out(stored.size());
  OrientRows(stored.data(), w, h, orientation, out.data(), 0, *th);
  return out;
}

TEST(Resampler, AStoredTurnedPictureResamplesAndCropsExactlyAsItsTurnedCopy) {
  std::mt19937 rng(9);
  const std::array<std::array<int32_t, 2>, 4> sizes = {{{1, 1}, {7, 3}, {33, 16}, {100, 41}}};
  for (const auto& size : sizes) {
    const int32_t w = size[0], h = size[1];
    const Bytes stored = Random(rng, 3 * static_cast<size_t>(w) * h);
    for (int32_t orientation = 1; orientation <= 8; ++orientation) {
      int32_t tw, th;
      const Bytes turned = Turned(stored, w, h, orientation, &tw, &th);
      for (int k = 0; k < 3; ++k) {
        const uint32_t dw = 1 + rng() % 90, dh = 1 + rng() % 90;
        Bytes out(3 * static_cast<size_t>(dw) * dh);
        // Resampling the stored picture with its orientation must give the same bytes as
        // resampling the turned copy.
        ASSERT_EQ(ImgResampleOriented(stored.data(), w, h, orientation, out.data(), dw, dh), 1);
        ASSERT_EQ(out, ReferenceResample(turned, tw, th, dw, dh))
            << w << "x" << h << " orientation " << orientation << " -> " << dw << "x" << dh;
      }
      // A rectangle of the turned picture, and the whole of it.
      const uint32_t left = rng() % tw, top = rng() % th;
      // left below tw, and cw from 1 to tw - left, keep the rectangle inside the turned picture;
      // top and ch do the same vertically.
      const uint32_t cw = 1 + rng() % (tw - left), ch = 1 + rng() % (th - top);
      for (const std::array<uint32_t, 4>& rect : {std::array<uint32_t, 4>{left, top, cw, ch},
                                                   std::array<uint32_t, 4>{0, 0, uint32_t(tw), uint32_t(th)}}) {
        Bytes expected;
        for (uint32_t y = rect[1]; y < rect[1] + rect[3]; ++y) {
          const auto row = turned.begin() + 3 * (static_cast<size_t>(y) * tw + rect[0]);
          expected.insert(expected.end(), row, row + 3 * rect[2]);
        }
        Bytes out(3 * static_cast<size_t>(rect[2]) * rect[3], 0xEE);
        ASSERT_EQ(ImgCropOriented(stored.data(), w, h, orientation, rect[0], rect[1], rect[2], rect[3], out.data()),
                  1);
        ASSERT_EQ(out, expected) << w << "x" << h << " orientation " << orientation;
      }
    }
  }
  // Refusals: an orientation outside 1..8, a rectangle reaching outside the
  // turned picture (7 x 3 stands 3 x 7 after a quarter turn).
  const Bytes stored(3 * 7 * 3, 1);
  Bytes out(3 * 7 * 7);
  EXPECT_EQ(ImgResampleOriented(stored.data(), 7, 3, 0, out.data(), 2, 2), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgResampleOriented(stored.data(), 7, 3, 9, out.data(), 2, 2), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  // Orientation 6 stands the picture 3 wide, so a width of 4 is refused. Top 5 plus height 3
  // reaches row 8 of 7, while top 4 plus 3 ends exactly at 7 and is accepted.
  EXPECT_EQ(ImgCropOriented(stored.data(), 7, 3, 6, 0, 0, 4, 1, out.data()), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCropOriented(stored.data(), 7, 3, 6, 0, 5, 3, 3, out.data()), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgCropOriented(stored.data(), 7, 3, 6, 0, 4, 3, 3, out.data()), 1);
  EXPECT_EQ(ImgCropOriented(stored.data(), 7, 3, 1, 0, 0, 0, 3, out.data()), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
}

// The quantizer's definition, transcribed plainly: bit-by-bit addressing, a
// heap of its own, and the palette search for every pixel without a cache.
struct ReferenceQuantizer {
  // r, g and b sum the channels of the pixels held here, and count says how many there are.
  // subtree counts every pixel at or under this node, and mask has a bit for each child still
  // present.
  struct Node {
    uint64_t r = 0, g = 0, b = 0;
    uint32_t count = 0, subtree = 0;
    uint8_t mask = 0;
  };
  // Level k holds 8^k nodes. Level 5 holds the 32768 leaves, one for each combination of the top
  // five bits of each channel.
  std::vector<std::vector<Node>> levels{std::vector<Node>(1), std::vector<Node>(8), std::vector<Node>(64),
                                        std::vector<Node>(512), std::vector<Node>(4096), std::vector<Node>(32768)};
  // Slot 0 is unused, so the children of slot i sit at 2i and 2i + 1.
  std::vector<std::pair<int, uint32_t>> heap{{0, 0}};  // 1-based
  std::vector<std::array<int, 3>> palette;

  uint32_t Key(size_t i) { return levels[heap[i].first][heap[i].second].subtree; }
  Node& NodeOf(std::pair<int, uint32_t> item) { return levels[item.first][item.second]; }

  // Sifts down in a min-heap keyed on subtree count. On equal keys the left child is taken, and an
  // item stops above a child with an equal key.
  void Sift(size_t i) {
    auto placed = heap[i];
    const uint32_t key = NodeOf(placed).subtree;
    const size_t size = heap.size() - 1;
    while (i <= size / 2) {
      size_t child = 2 * i;
      if (child + 1 <= size && Key(child + 1) < Key(child)) ++child;
      if (Key(child) >= key) break;
      heap[i] = heap[child];
      i = child;
    }
    heap[i] = placed;
  }

  // Visits children from bit 7 down to bit 0 before the node itself, so the palette lists deeper
  // averages before their ancestor. Each average is rounded: 0 and 255 give (255 + 1) / 2 = 128.
  void Walk(int level, uint32_t index) {
    Node& n = levels[level][index];
    for (int bit = 7; bit >= 0; --bit) {
      if (level < 5 && (n.mask >> bit & 1)) Walk(level + 1, index * 8 + bit);
    }
    if (n.count) {
      palette.push_back({int((n.r + n.count / 2) / n.count), int((n.g + n.count / 2) / n.count),
                         int((n.b + n.count / 2) / n.count)});
    }
  }

  Bytes Run(const Bytes& src, uint32_t w, uint32_t h, int colours, Bytes& paletteOut) {
    colours = std::clamp(colours, 1, 256);
    for (size_t p = 0; p < src.size() / 3; ++p) {
      uint32_t index = 0;
      for (int k = 0; k < 5; ++k) {
        // Bit 7 - k of red, green and blue lands at bits 14 - 3k, 13 - 3k and 12 - 3k. The pixel
        // 128, 0, 0 has only red's top bit set, so it falls in leaf 16384.
        for (int c = 0; c < 3; ++c) index |= ((src[3 * p + c] >> (7 - k)) & 1u) << (14 - 3 * k - c);
      }
      Node& leaf = levels[5][index];
      leaf.r += src[3 * p], leaf.g += src[3 * p + 1], leaf.b += src[3 * p + 2], ++leaf.count;
    }
    for (uint32_t index = 0; index < 32768; ++index) {
      Node& leaf = levels[5][index];
      if (!leaf.count) continue;
      heap.push_back({5, index});
      leaf.subtree = leaf.count;
      // child >> 3 names the parent one level up, and child & 7 is the slot within it. Every
      // ancestor gains the leaf's count and marks the path down to it.
      for (int level = 4, child = int(index); level >= 0; --level, child >>= 3) {
        levels[level][child >> 3].subtree += leaf.count;
        levels[level][child >> 3].mask |= uint8_t(1 << (child & 7));
      }
    }
    // Sifting every slot from the last down to 1 turns the list into a heap.
    for (size_t i = heap.size() - 1; i >= 1; --i) Sift(i);
    // Each round folds the item with the fewest pixels under it into its parent. A parent that
    // already holds pixels is already in the heap, so the top is replaced by the last item and the
    // item count drops by one. Otherwise the parent takes the top's place and the count stays the
    // same.
    while (static_cast<int>(heap.size() - 1) > colours) {
      auto item = heap[1];
      auto parent = item.first > 0 ? std::make_pair(item.first - 1, item.second >> 3) : std::make_pair(0, 0u);
      Node &node = NodeOf(item), &up = NodeOf(parent);
      if (up.count) {
        heap[1] = heap.back();
        heap.pop_back();
      } else {
        heap[1] = parent;
      }
      up.count += node.count, up.r += node.r, up.g += node.g, up.b += node.b;
      // Clearing the child's bit keeps Walk from descending into the folded branch.
      up.mask &= uint8_t(~(1 << (item.second & 7)));
      Sift(1);
    }
    Walk(0, 0);
    Bytes indexes(w * h);
    std::vector<std::array<int, 3>> errors(w);  // error of the pixel above, per column
    for (uint32_t y = 0; y < h; ++y) {
      std::array<int, 3> previous = {0, 0, 0};
      for (uint32_t step = 0; step < w; ++step) {
        // Rows run in serpentine order: even rows go left to right and odd rows right to left.
        // Each pixel is corrected by half the sum of the error left by the pixel above and by the
        // pixel before it.
        const uint32_t x = y % 2 == 0 ? step : w - 1 - step;
        int corrected[3], centre[3];
        for (int c = 0; c < 3; ++c) {
          corrected[c] = std::clamp(src[3 * (y * w + x) + c] + ((errors[x][c] + previous[c]) >> 1), 0, 255);
          // The search uses the centre of the pixel's 8-wide bin, not the pixel itself: a
          // corrected 130 becomes 128 + 4 = 132.
          centre[c] = (corrected[c] & 0xF8) + 4;
        }
        // 200000 exceeds the largest possible distance, 3 * 255 * 255 = 195075, so some entry is
        // always found. The strict less-than keeps the lowest index on ties.
        int best = 200000, found = 0;
        for (size_t i = 0; i < palette.size(); ++i) {
          int d = 0;
          for (int c = 0; c < 3; ++c) d += (centre[c] - palette[i][c]) * (centre[c] - palette[i][c]);
          if (d < best) best = d, found = int(i);
        }
        indexes[y * w + x] = uint8_t(found);
        // The error is clamped to -20..20 and stored both for the same column of the next row and
        // for the next pixel in this row.
        for (int c = 0; c < 3; ++c) previous[c] = errors[x][c] = std::clamp(corrected[c] - palette[found][c], -20, 20);
      }
    }
    // Entries are written blue, green, red, with the fourth byte left at 0xAB. Entries past the
    // palette are zero, and the test skips every fourth byte.
    paletteOut.assign(4 * colours, 0xAB);
    for (int i = 0; i < colours; ++i) {
      const std::array<int, 3> e = i < int(palette.size()) ? palette[i] : std::array<int, 3>{0, 0, 0};
      paletteOut[4 * i] = uint8_t(e[2]), paletteOut[4 * i + 1] = uint8_t(e[1]), paletteOut[4 * i + 2] = uint8_t(e[0]);
    }
    return indexes;
  }
};

struct Quantized {
  Bytes indexes, palette;
  int32_t produced = -1;
};

Quantized Quantize(const Bytes& src, uint32_t w, uint32_t h, int colours) {
  Quantized q;
  // The indexes and all 256 entries start filled, so unwritten bytes differ from the reference.
  // The palette is then cut to the 4 * clamp(colours, 1, 256) bytes that the reference writes.
  q.indexes.assign(w * h, 0xEE);
  q.palette.assign(4 * 256, 0xAB);
  EXPECT_EQ(QuantizeWithCount(src.data(), w, h, q.indexes.data(), colours, q.palette.data(), &q.produced), 1);
  EXPECT_EQ(ImgGetLastError(), 0);
  const size_t written = 4 * std::clamp(colours, 1, 256);
  q.palette.resize(written);
  return q;
}

TEST(Quantizer, MatchesItsDefinitionOnRandomPictures) {
  std::mt19937 rng(11);
  struct Case {
    uint32_t w, h;
    int colours, spread;
  };
  // Spreads of 64 and 32 leave the high bits of each channel at 0, so pixels share fewer cells.
  // Counts of 1, 7 and 256 push merging to its extremes.
  for (Case c : {Case{1, 1, 236, 256}, Case{17, 9, 236, 256}, Case{64, 48, 16, 256}, Case{33, 20, 1, 256},
                 Case{80, 60, 236, 64}, Case{5, 70, 256, 256}, Case{120, 90, 7, 32}}) {
    const Bytes src = Random(rng, 3 * c.w * c.h, c.spread);
    Bytes referencePalette;
    ReferenceQuantizer reference;
    const Bytes indexes = reference.Run(src, c.w, c.h, c.colours, referencePalette);
    Quantized q = Quantize(src, c.w, c.h, c.colours);
    EXPECT_EQ(q.indexes, indexes) << c.w << "x" << c.h << " to " << c.colours;
    for (size_t i = 0; i < q.palette.size(); ++i) {
      if (i % 4 != 3) {
        ASSERT_EQ(q.palette[i], referencePalette[i]) << "palette byte " << i;
      }
    }
    // produced is the number of averages Walk found, which can be below the count asked for.
    EXPECT_EQ(q.produced, static_cast<int32_t>(reference.palette.size()));
  }
}

TEST(Quantizer, EdgeCases) {
  // One colour: one entry, index 0 everywhere, the other entries 0.
  Quantized grey = Quantize(Bytes(3 * 6, 128), 3, 2, 236);
  EXPECT_EQ(grey.produced, 1);
  EXPECT_EQ(grey.indexes, Bytes(6, 0));
  EXPECT_EQ(Bytes(grey.palette.begin(), grey.palette.begin() + 3), (Bytes{128, 128, 128}));
  EXPECT_EQ(grey.palette[4], 0);
  EXPECT_EQ(grey.palette[4 * 235 + 2], 0);
  // Fewer occupied cells than colours: one rounded average per cell.
  Quantized two = Quantize({10, 20, 30, 11, 21, 31, 200, 0, 0, 201, 0, 0}, 4, 1, 236);
  EXPECT_EQ(two.produced, 2);
  // A count of 0 behaves as 1: the rounded average of the picture.
  Quantized one = Quantize({0, 0, 0, 255, 255, 255}, 2, 1, 0);
  EXPECT_EQ(one.produced, 1);
  EXPECT_EQ(one.palette.size(), 4u);
  EXPECT_EQ(Bytes(one.palette.begin(), one.palette.begin() + 3), (Bytes{128, 128, 128}));
  EXPECT_EQ(one.indexes, Bytes(2, 0));
  // Above 256 behaves as 256.
  std::mt19937 rng(3);
  EXPECT_LE(Quantize(Random(rng, 3 * 100 * 100), 100, 100, 300).produced, 256);
  // Refusals and an abort.
  Bytes out(4), palette(1024);
  EXPECT_EQ(ImgQuantize(nullptr, 2, 2, out.data(), 4, palette.data()), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  EXPECT_EQ(ImgQuantize(out.data(), 1, 1, nullptr, 4, palette.data()), 0);
  EXPECT_EQ(ImgGetLastError(), 5);
  // Static for the same reason as calls above: the lambda has no captures.
  static std::vector<int32_t> stages;
  stages.clear();
  ImgSetProgressCallback([](int32_t done, int32_t total) -> int32_t {
    stages.push_back(done);
    EXPECT_EQ(total, 5);
    // Reports 0 and 1 return 1 and report 2 returns 0, so the pass stops after three reports out
    // of a total of 5.
    return done < 2;
  });
  Bytes src(12, 9);
  EXPECT_EQ(ImgQuantize(src.data(), 2, 2, out.data(), 4, palette.data()), 0);
  ImgSetProgressCallback(nullptr);
  EXPECT_EQ(ImgGetLastError(), 14);
  EXPECT_EQ(stages, (std::vector<int32_t>{0, 1, 2}));
}

TEST(DisplayBitmap, PacksBottomUpBgrRowsPaddedToFourBytes) {
  const Bytes picture = {1, 2, 3, 4, 5, 6, 7, 8, 9,  // top row
                         10, 11, 12, 13, 14, 15, 16, 17, 18};
  ImgOperation operation;
  int32_t error = -1;
  uint8_t* packed = PackDisplayBitmap(picture.data(), 3, 2, operation, &error);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(error, 0);
  auto le32 = [packed](int at) { return packed[at] | packed[at + 1] << 8 | packed[at + 2] << 16 | packed[at + 3] << 24; };
  // The header follows the 40-byte BMP info header: width 3, a positive height of 2 for bottom-up
  // rows, 1 plane, 24 bits and no compression. The pixels take 24 bytes, two rows of 9 bytes each
  // padded to 12.
  EXPECT_EQ(le32(0), 40);
  EXPECT_EQ(le32(4), 3);
  EXPECT_EQ(le32(8), 2);
  EXPECT_EQ(packed[12], 1);
  EXPECT_EQ(packed[14], 24);
  EXPECT_EQ(le32(16), 0);
  EXPECT_EQ(le32(20), 24);
  // The bottom row, 10..18, comes first, with each pixel reversed to BGR and each row ending in 3
  // zero bytes.
  EXPECT_EQ(Bytes(packed + 40, packed + 64),
            (Bytes{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
  ImgFreeBuffer(packed);
  // A size whose rows do not fit any buffer is refused, not cut short.
  EXPECT_EQ(PackDisplayBitmap(picture.data(), 0x40000000u, 4, operation, &error), nullptr);
  EXPECT_EQ(error, 1);
}

// Every pass over a picture's pixels reports every band of rows, however few
// its steps, and stops there when asked.
int32_t gPassReports = 0;
int32_t gStopAtReport = -1;
// The post-increment compares the count as it stood before this report, so report n is the (n +
// 1)th call.
int32_t CountPassReports(int32_t, int32_t) { return gPassReports++ == gStopAtReport ? 0 : 1; }

TEST(PixelPasses, ReportEveryFewRowsAndStopWhenAsked) {
  // 1024 x 1024 pixels: four bands of 256 rows.
  const uint32_t side = 1024;
  const Bytes picture(3 * static_cast<size_t>(side) * side, 77);
  Bytes out(picture.size()), palette(1024);
  struct Pass {
    const char* name;
    int32_t (*run)(const Bytes& picture, Bytes& out, Bytes& palette);
    int32_t fewest;  // reports at least: the passes' bands and the fixed steps
  };
  const Pass passes[] = {
      {"quantizer", [](const Bytes& p, Bytes& o, Bytes& c) { return ImgQuantize(p.data(), side, side, o.data(), 236, c.data()); },
       5 + 2 * 3},
      {"resample", [](const Bytes& p, Bytes& o, Bytes&) { return ImgResampleOriented(p.data(), side, side, 6, o.data(), side, side); },
       int32_t(side)},
      {"crop", [](const Bytes& p, Bytes& o, Bytes&) { return ImgCropOriented(p.data(), side, side, 8, 0, 0, side, side, o.data()); },
       4},
      {"packing", [](const Bytes& p, Bytes&, Bytes&) {
         ImgOperation operation;
         int32_t error;
         uint8_t* packed = PackDisplayBitmap(p.data(), side, side, operation, &error);
         ImgFreeBuffer(packed);
         // These two passes hand back their code directly, so the lambdas store it as the last
         // error, and the loop's check then works as for the other passes.
         ImgSetLastError(error);
         return packed ? 1 : 0;
       },
       3},
      {"filling", [](const Bytes& p, Bytes&, Bytes&) {
         ImgOperation operation;
         Bytes rows(4 * static_cast<size_t>(side) * side);
         const int32_t error = FillDisplayRows(p.data(), side, side, rows.data(), operation);
         ImgSetLastError(error);
         return error == 0 ? 1 : 0;
       },
       3},
  };
  ImgSetProgressCallback(CountPassReports);
  for (const Pass& pass : passes) {
    gPassReports = 0;
    gStopAtReport = -1;
    EXPECT_EQ(pass.run(picture, out, palette), 1) << pass.name;
    const int32_t reports = gPassReports;
    EXPECT_GE(reports, pass.fewest) << pass.name;
    // Stopped at the report half-way: the pass ends there with error 14.
    gPassReports = 0;
    gStopAtReport = reports / 2;
    EXPECT_EQ(pass.run(picture, out, palette), 0) << pass.name;
    EXPECT_EQ(ImgGetLastError(), 14) << pass.name;
    // The refusing report is counted too, hence one more than the reports before it.
    EXPECT_EQ(gPassReports, reports / 2 + 1) << pass.name;
  }
  ImgSetProgressCallback(nullptr);
}

}  // namespace
