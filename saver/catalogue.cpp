#include "saver/catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "effects/random15.h"
#include "saver/current_path.h"
#include "saver/path_text.h"

ImageCatalogue Catalogue;
char CurrentPath[kCurrentPathSize] = "";

namespace {

// The repeat guard draws again at most this often: a list naming one file on
// every line has no other path to offer.
constexpr int kMaxRedraws = 64;

constexpr size_t kChunkBytes = 64 * 1024;

// Room for `bytes` in the catalogue's newest chunk, or in a new one; null
// without memory. Every entry starts aligned for its link.
void* TakeRoom(ImageCatalogue& catalogue, size_t bytes) {
  constexpr size_t kAlign = alignof(CatalogueEntry);
  bytes = (bytes + kAlign - 1) / kAlign * kAlign;
  constexpr size_t kHeader = (sizeof(CatalogueChunk) + kAlign - 1) / kAlign * kAlign;
  CatalogueChunk* chunk = catalogue.chunks;
  if (!chunk || chunk->capacity - chunk->used < bytes) {
    const size_t capacity = bytes > kChunkBytes - kHeader ? bytes : kChunkBytes - kHeader;
    chunk = static_cast<CatalogueChunk*>(std::malloc(kHeader + capacity));
    if (!chunk) return nullptr;
    *chunk = {catalogue.chunks, 0, capacity};
    catalogue.chunks = chunk;
  }
  void* room = reinterpret_cast<char*>(chunk) + kHeader + chunk->used;
  chunk->used += bytes;
  return room;
}

int CompareEntries(const void* a, const void* b) {
  return CatalogueOrder((*static_cast<CatalogueEntry* const*>(a))->path, (*static_cast<CatalogueEntry* const*>(b))->path);
}

// A position in a pool of `remaining` entries. One draw reaches 32768
// positions; a larger pool takes two draws as one number of 30 bits, so
// every position can come.
int32_t DrawPosition(int32_t remaining) {
  if (remaining <= 32768) return Random15() % remaining;
  const int32_t high = Random15();
  return ((high << 15) | Random15()) % remaining;
}

void CopyToCurrentPath(const char* path) {
  std::strncpy(CurrentPath, path, kCurrentPathSize - 1);
  CurrentPath[kCurrentPathSize - 1] = '\0';
}

// Catalogue gives up its entries for those of `built`, which is left empty.
void TakeEntries(ImageCatalogue& built) {
  ClearEntries(Catalogue);
  Catalogue.head = built.head;
  Catalogue.tail = built.tail;
  Catalogue.chunks = built.chunks;
  Catalogue.count = built.count;
  Catalogue.index = built.index;
  built.head = built.tail = nullptr;
  built.chunks = nullptr;
  built.index = nullptr;
  built.count = 0;
}

// The first index of the sorted catalogue whose path comes after `path` in
// catalogue order, 0 when none does.
int32_t IndexAfter(const ImageCatalogue& catalogue, const char* path) {
  int32_t low = 0, high = catalogue.count;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (CatalogueOrder(catalogue.index[middle]->path, path) > 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low < catalogue.count ? low : 0;
}

}  // namespace

bool AppendEntry(ImageCatalogue& catalogue, const char* path) {
  const size_t length = std::strlen(path);
  auto* entry = static_cast<CatalogueEntry*>(TakeRoom(catalogue, sizeof(CatalogueEntry) + length));
  if (!entry) return false;
  entry->next = nullptr;
  std::memcpy(entry->path, path, length + 1);
  if (catalogue.tail) {
    catalogue.tail->next = entry;
  } else {
    catalogue.head = entry;
  }
  catalogue.tail = entry;
  ++catalogue.count;
  return true;
}

void ClearEntries(ImageCatalogue& catalogue) {
  for (CatalogueChunk* chunk = catalogue.chunks; chunk;) {
    CatalogueChunk* next = chunk->next;
    std::free(chunk);
    chunk = next;
  }
  std::free(catalogue.index);
  catalogue.chunks = nullptr;
  catalogue.head = catalogue.tail = nullptr;
  catalogue.index = nullptr;
  catalogue.count = 0;
}

void ReleaseCatalogue() {
  ClearEntries(Catalogue);
  std::free(Catalogue.pool);
  Catalogue.pool = nullptr;
  Catalogue.remaining = 0;
  Catalogue.poolCount = 0;
}

int ComparePaths(const char* a, const char* b) {
  // A path kept in UTF-8 sorts by its text, not by its mark.
  a = TextBody(a);
  b = TextBody(b);
  for (;; ++a, ++b) {
    unsigned ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
  }
}

int CatalogueOrder(const char* a, const char* b) {
  const int folded = ComparePaths(a, b);
  return folded != 0 ? folded : std::strcmp(a, b);
}

void SortCatalogue(ImageCatalogue& catalogue) {
  std::free(catalogue.index);
  catalogue.index = static_cast<CatalogueEntry**>(std::malloc(sizeof(CatalogueEntry*) * (catalogue.count + 1)));
  if (!catalogue.index) {
    // Without an index nothing can be chosen: the catalogue is empty.
    ClearEntries(catalogue);
    return;
  }
  int32_t i = 0;
  bool sorted = true;  // as a catalogue kept in the cache comes
  for (CatalogueEntry* entry = catalogue.head; entry; entry = entry->next) {
    sorted = sorted && (i == 0 || CatalogueOrder(catalogue.index[i - 1]->path, entry->path) <= 0);
    catalogue.index[i++] = entry;
  }
  if (!sorted) std::qsort(catalogue.index, static_cast<size_t>(catalogue.count), sizeof(CatalogueEntry*), CompareEntries);
}

void ReadImageList(ImageCatalogue& catalogue, std::FILE* list) {
  char line[259];
  while (std::fgets(line, sizeof line, list)) {
    const size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
    if (std::strlen(line) < 5) continue;
    if (!AppendEntry(catalogue, line)) break;
  }
}

void ReadUtf8ImageList(ImageCatalogue& catalogue, std::FILE* list,
                       bool (*convert)(const char* line, char* path, size_t size)) {
  // Room for the longest path, its line feed and the NUL.
  char line[kCurrentPathSize + 1];
  char path[kCurrentPathSize];
  bool first = true;
  while (std::fgets(line, sizeof line, list)) {
    size_t length = std::strlen(line);
    const bool ended = length > 0 && line[length - 1] == '\n';
    if (!ended && !std::feof(list)) {
      // No part of a line too long for any path is taken.
      for (int c = std::fgetc(list); c != EOF && c != '\n'; c = std::fgetc(list)) {
      }
      first = false;
      continue;
    }
    if (ended) line[--length] = '\0';
    const char* text = line;
    const size_t markLength = sizeof kUtf8ByteOrderMark - 1;
    if (first && std::strncmp(text, kUtf8ByteOrderMark, markLength) == 0) text += markLength;
    first = false;
    if (std::strlen(text) < 5 || !convert(text, path, sizeof path)) continue;
    if (!AppendEntry(catalogue, path)) break;
  }
}

void ReplaceEntries(ImageCatalogue& built) { TakeEntries(built); }

void SwapInCatalogue(ImageCatalogue& built) {
  const ImageCatalogue& old = Catalogue;
  const bool poolValid = old.pool && old.poolCount == old.count;
  auto* pool = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (built.count + 1)));
  auto* toCome = static_cast<bool*>(std::malloc(sizeof(bool) * (old.count + 1)));
  if (!pool || !toCome || !built.index) {
    // Without room to carry the cycle over, a new one starts.
    std::free(pool);
    std::free(toCome);
    TakeEntries(built);
    return;
  }
  for (int32_t i = 0; i < old.count; ++i) toCome[i] = !poolValid;
  for (int32_t i = 0; poolValid && i < old.remaining; ++i) toCome[old.pool[i]] = true;
  // Both indexes are sorted in one order: a walk through both pairs the paths
  // they share.
  int32_t remaining = 0, i = 0;
  for (int32_t j = 0; j < built.count; ++j) {
    const char* path = built.index[j]->path;
    while (i < old.count && CatalogueOrder(old.index[i]->path, path) < 0) ++i;
    const bool known = i < old.count && CatalogueOrder(old.index[i]->path, path) == 0;
    if (!known || toCome[i]) pool[remaining++] = j;
    if (known) ++i;
  }
  std::free(toCome);
  const int32_t cursor = IndexAfter(built, CurrentPath);
  TakeEntries(built);
  std::free(Catalogue.pool);
  Catalogue.pool = pool;
  Catalogue.poolCount = Catalogue.count;
  Catalogue.remaining = remaining;
  if (remaining == 0) {
    for (int32_t k = 0; k < Catalogue.count; ++k) pool[k] = k;
    Catalogue.remaining = Catalogue.count;
  }
  Catalogue.cursor = cursor;
}

void SetUpRandomPool() {
  std::free(Catalogue.pool);
  Catalogue.pool = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (Catalogue.count + 1)));
  Catalogue.remaining = Catalogue.pool ? Catalogue.count : 0;
  Catalogue.poolCount = Catalogue.remaining;
  for (int32_t i = 0; i < Catalogue.remaining; ++i) Catalogue.pool[i] = i;
}

void PickSequential() {
  if (Catalogue.count <= 0 || !Catalogue.index) return;
  if (Catalogue.cursor >= Catalogue.count || Catalogue.cursor < 0) Catalogue.cursor = 0;
  CopyToCurrentPath(Catalogue.index[Catalogue.cursor]->path);
  if (++Catalogue.cursor >= Catalogue.count) Catalogue.cursor = 0;
}

void PickRandom() {
  // A pool made for another build of the catalogue would name entries that
  // are gone.
  if (Catalogue.poolCount != Catalogue.count) SetUpRandomPool();
  if (Catalogue.remaining <= 0 || !Catalogue.index) return;
  int32_t* pool = Catalogue.pool;
  int32_t k = DrawPosition(Catalogue.remaining);
  if (Catalogue.count > 1 && Catalogue.remaining == Catalogue.count) {
    for (int redraws = 0; redraws < kMaxRedraws && std::strcmp(Catalogue.index[pool[k]]->path, CurrentPath) == 0;
         ++redraws) {
      k = DrawPosition(Catalogue.remaining);
    }
  }
  CopyToCurrentPath(Catalogue.index[pool[k]]->path);
  pool[k] = pool[Catalogue.remaining - 1];
  if (Catalogue.remaining > 1) {
    --Catalogue.remaining;
  } else {
    for (int32_t i = 0; i < Catalogue.count; ++i) pool[i] = i;
    Catalogue.remaining = Catalogue.count;
  }
}
