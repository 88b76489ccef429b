// Octree colour quantizer with serpentine error diffusion.
//
// The tree has six levels of fixed arrays (8^L nodes at level L) addressed by
// bit-interleaved colour: the level-5 index takes the top five bits of red,
// green and blue, most significant first. A min-heap keyed by subtree pixel
// count merges the least populated subtree into its parent until no more
// items than colours remain; a depth-first walk then makes the palette, and
// every pixel is mapped through an inverse-colour cache of 32 x 32 x 32 cells
// with its error diffused to the next pixel and to the one below.
//
// Progress: five fixed reports (0 to 4 of 5) between the steps, and within
// the two passes over the pixels one every band of rows (RowsPerReport),
// repeating the number of the step under way.
#include "imagelib/quantizer.h"

#include <algorithm>
#include <cstring>

#include "imagelib/imagelib.h"
#include "imagelib/platform.h"
#include "imagelib/thread_state.h"

namespace {

constexpr int kLevels = 6;
constexpr uint32_t kLevelSize[kLevels] = {1, 8, 64, 512, 4096, 32768};

struct Node {
  // Sums of the pixels this node represents, in 64 bits: 32 would wrap on
  // pictures of more than 16.8 million pixels of one bright colour.
  uint64_t red, green, blue;
  uint32_t count;             // pixels this node represents
  uint32_t subtree;           // pixels in its subtree
  uint8_t children;           // bit c set when child c holds pixels
};

struct HeapItem {
  int32_t level;
  uint32_t index;
};

struct Rgb {
  uint8_t red, green, blue;
};

// The working memory of one call; every pointer is released at its end.
struct Work {
  Node* levels[kLevels] = {};
  HeapItem* heap = nullptr;  // 1-based
  uint32_t heapSize = 0;
  int16_t* cache = nullptr;
  int16_t* errors = nullptr;  // two rows of (width + 2) x 3

  ~Work() {
    for (Node* level : levels) PlatformFree(level);
    PlatformFree(heap);
    PlatformFree(cache);
    PlatformFree(errors);
  }
  Node& At(const HeapItem& item) { return levels[item.level][item.index]; }
};

// Level-5 index of a colour: bits 14 - 3k, 13 - 3k and 12 - 3k hold bit
// 7 - k of red, green and blue.
uint32_t LeafIndex(const uint8_t* rgb, const uint16_t spread[3][256]) {
  return spread[0][rgb[0]] | spread[1][rgb[1]] | spread[2][rgb[2]];
}

void BuildSpread(uint16_t spread[3][256]) {
  for (int channel = 0; channel < 3; ++channel) {
    for (int value = 0; value < 256; ++value) {
      uint16_t bits = 0;
      for (int k = 0; k < 5; ++k) {
        if (value & (0x80 >> k)) bits |= static_cast<uint16_t>(1u << (14 - 3 * k - channel));
      }
      spread[channel][value] = bits;
    }
  }
}

// Moves the item at position i down to its place. Only children that exist
// (positions up to the heap size) are considered.
void SiftDown(Work& work, uint32_t i) {
  HeapItem placed = work.heap[i];
  const uint32_t key = work.At(placed).subtree;
  while (i <= work.heapSize / 2) {
    uint32_t child = 2 * i;
    if (child + 1 <= work.heapSize && work.At(work.heap[child + 1]).subtree < work.At(work.heap[child]).subtree) {
      ++child;
    }
    if (work.At(work.heap[child]).subtree >= key) break;
    work.heap[i] = work.heap[child];
    i = child;
  }
  work.heap[i] = placed;
}

void Reduce(Work& work, uint32_t colours) {
  while (work.heapSize > colours) {
    HeapItem& root = work.heap[1];
    const HeapItem parent = root.level > 0 ? HeapItem{root.level - 1, root.index >> 3} : HeapItem{0, 0};
    Node& node = work.At(root);
    Node& up = work.At(parent);
    const uint32_t childBit = root.index & 7;
    if (up.count != 0) {
      // The parent already stands for pixels: this item goes.
      work.heap[1] = work.heap[work.heapSize--];
    } else {
      root = parent;
    }
    up.count += node.count;
    up.red += node.red;
    up.green += node.green;
    up.blue += node.blue;
    up.children = static_cast<uint8_t>(up.children & ~(1u << childBit));
    SiftDown(work, 1);
  }
}

void WalkPalette(Work& work, int level, uint32_t index, Rgb* palette, int32_t& count) {
  const Node& node = work.levels[level][index];
  for (int bit = 7; bit >= 0; --bit) {
    if (level + 1 < kLevels && (node.children & (1u << bit))) {
      WalkPalette(work, level + 1, index * 8 + static_cast<uint32_t>(bit), palette, count);
    }
  }
  if (node.count != 0 && count < 256) {
    const uint64_t n = node.count;
    palette[count++] = {static_cast<uint8_t>((node.red + n / 2) / n), static_cast<uint8_t>((node.green + n / 2) / n),
                        static_cast<uint8_t>((node.blue + n / 2) / n)};
  }
}

// The palette entry nearest to a cache cell's centre; ties keep the lowest
// index, and an empty palette gives 0.
int16_t Nearest(uint32_t cell, const Rgb* palette, int32_t count, const int32_t* squares) {
  const int red = static_cast<int>(((cell >> 10) & 31) << 3) + 4;
  const int green = static_cast<int>(((cell >> 5) & 31) << 3) + 4;
  const int blue = static_cast<int>((cell & 31) << 3) + 4;
  int32_t best = 200000;
  int16_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t distance =
        squares[red - palette[i].red] + squares[green - palette[i].green] + squares[blue - palette[i].blue];
    if (distance < best) {
      best = distance;
      found = static_cast<int16_t>(i);
    }
  }
  return found;
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Serpentine error diffusion: even rows left to right, odd rows right to
// left; each pixel takes half of the error above plus the error before it.
// False when the progress callback stopped it.
bool Map(Work& work, const uint8_t* source, uint32_t width, uint32_t height, const Rgb* palette, int32_t count,
         const int32_t* squares, uint8_t* indexes, const ImgOperation& operation) {
  const uint32_t band = RowsPerReport(width);
  int16_t* above = work.errors;
  int16_t* below = work.errors + 3 * (static_cast<size_t>(width) + 2);
  for (uint32_t y = 0; y < height; ++y) {
    const bool rightwards = (y & 1) == 0;
    int previous[3] = {0, 0, 0};
    for (uint32_t step = 0; step < width; ++step) {
      const uint32_t x = rightwards ? step : width - 1 - step;
      const size_t pixel = static_cast<size_t>(y) * width + x;
      const uint8_t* in = source + 3 * pixel;
      int corrected[3];
      for (int c = 0; c < 3; ++c) {
        const int carry = above[3 * (x + 1) + c] + previous[c];
        corrected[c] = Clamp(in[c] + (carry >> 1), 0, 255);
      }
      const uint32_t cell = static_cast<uint32_t>((corrected[0] >> 3) * 1024 + (corrected[1] >> 3) * 32 +
                                                  (corrected[2] >> 3));
      if (work.cache[cell] < 0) work.cache[cell] = Nearest(cell, palette, count, squares);
      const int16_t index = work.cache[cell];
      indexes[pixel] = static_cast<uint8_t>(index);
      const Rgb& chosen = palette[index];
      const int chosenChannels[3] = {chosen.red, chosen.green, chosen.blue};
      for (int c = 0; c < 3; ++c) {
        previous[c] = Clamp(corrected[c] - chosenChannels[c], -20, 20);
        below[3 * (x + 1) + c] = static_cast<int16_t>(previous[c]);
      }
    }
    std::swap(above, below);
    if (EndsBand(y, band, height) && !operation.Continue(3, 5)) return false;
  }
  return true;
}

// 0 on success, an error code, or -1 when working memory is missing.
int32_t Quantize(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* indexes, int32_t colours,
                 uint8_t* paletteOut, int32_t* produced, const ImgOperation& operation) {
  colours = std::clamp(colours, 1, 256);
  if (!source || !indexes) return kImgErrArgument;
  uint16_t spread[3][256];
  int32_t squareTable[511];
  BuildSpread(spread);
  for (int d = -255; d <= 255; ++d) squareTable[d + 255] = d * d;
  const int32_t* squares = squareTable + 255;
  if (!operation.Continue(0, 5)) return kImgErrAborted;

  Work work;
  for (int level = 0; level < kLevels; ++level) {
    work.levels[level] = static_cast<Node*>(PlatformAllocZeroed(kLevelSize[level] * sizeof(Node)));
    if (!work.levels[level]) return -1;
  }
  if (!operation.Continue(1, 5)) return kImgErrAborted;

  Node* leaves = work.levels[kLevels - 1];
  const uint32_t band = RowsPerReport(width);
  const uint8_t* rgb = source;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x, rgb += 3) {
      Node& leaf = leaves[LeafIndex(rgb, spread)];
      leaf.red += rgb[0];
      leaf.green += rgb[1];
      leaf.blue += rgb[2];
      ++leaf.count;
    }
    if (EndsBand(y, band, height) && !operation.Continue(1, 5)) return kImgErrAborted;
  }
  work.heap = static_cast<HeapItem*>(PlatformAllocZeroed((kLevelSize[kLevels - 1] + 1) * sizeof(HeapItem)));
  if (!work.heap) return -1;
  for (uint32_t index = 0; index < kLevelSize[kLevels - 1]; ++index) {
    Node& leaf = leaves[index];
    if (leaf.count == 0) continue;
    work.heap[++work.heapSize] = {kLevels - 1, index};
    leaf.subtree = leaf.count;
    uint32_t child = index;
    for (int level = kLevels - 2; level >= 0; --level) {
      Node& ancestor = work.levels[level][child >> 3];
      ancestor.subtree += leaf.count;
      ancestor.children = static_cast<uint8_t>(ancestor.children | (1u << (child & 7)));
      child >>= 3;
    }
  }
  for (uint32_t i = work.heapSize; i >= 1; --i) SiftDown(work, i);
  if (!operation.Continue(2, 5)) return kImgErrAborted;

  Reduce(work, static_cast<uint32_t>(colours));
  Rgb palette[256] = {};
  int32_t count = 0;
  WalkPalette(work, 0, 0, palette, count);
  if (!operation.Continue(3, 5)) return kImgErrAborted;

  work.cache = static_cast<int16_t*>(PlatformAllocZeroed(32768 * sizeof(int16_t)));
  work.errors = static_cast<int16_t*>(PlatformAllocZeroed(2 * 3 * (static_cast<uint64_t>(width) + 2) * sizeof(int16_t)));
  if (!work.cache || !work.errors) return -1;
  std::fill(work.cache, work.cache + 32768, static_cast<int16_t>(-1));
  if (!Map(work, source, width, height, palette, count, squares, indexes, operation) ||
      !operation.Continue(4, 5)) {
    return kImgErrAborted;
  }

  for (int32_t i = 0; i < colours; ++i) {
    paletteOut[4 * i] = palette[i].blue;
    paletteOut[4 * i + 1] = palette[i].green;
    paletteOut[4 * i + 2] = palette[i].red;
  }
  if (produced) *produced = count;
  return kImgOk;
}

}  // namespace

int32_t QuantizeWithCount(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* indexes,
                          int32_t colourCount, uint8_t* palette, int32_t* produced) {
  ImgOperation operation;
  if (!operation.Ready()) return 0;
  const int32_t outcome = Quantize(source, width, height, indexes, colourCount, palette, produced, operation);
  // Without working memory the call fails with no code of its own.
  ImgSetLastError(outcome < 0 ? kImgOk : outcome);
  return outcome == kImgOk;
}

int32_t ImgQuantize(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* indexes, int32_t colourCount,
                    uint8_t* palette) {
  return QuantizeWithCount(source, width, height, indexes, colourCount, palette, nullptr);
}
