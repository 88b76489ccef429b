#include "saver/catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "effects/random15.h"
#include "saver/current_path.h"

ImageCatalogue Catalogue;
char CurrentPath[kCurrentPathSize] = "";

namespace {

// The repeat guard draws again at most this often: a list naming one file on
// every line has no other path to offer.
constexpr int kMaxRedraws = 64;

int CompareEntries(const void* a, const void* b) {
  return ComparePaths((*static_cast<CatalogueEntry* const*>(a))->path, (*static_cast<CatalogueEntry* const*>(b))->path);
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

}  // namespace

bool AppendEntry(const char* path) {
  const size_t length = std::strlen(path);
  auto* entry = static_cast<CatalogueEntry*>(std::malloc(sizeof(CatalogueEntry) + length));
  if (!entry) return false;
  entry->next = nullptr;
  std::memcpy(entry->path, path, length + 1);
  if (Catalogue.tail) {
    Catalogue.tail->next = entry;
  } else {
    Catalogue.head = entry;
  }
  Catalogue.tail = entry;
  ++Catalogue.count;
  return true;
}

void ClearEntries() {
  for (CatalogueEntry* entry = Catalogue.head; entry;) {
    CatalogueEntry* next = entry->next;
    std::free(entry);
    entry = next;
  }
  std::free(Catalogue.index);
  Catalogue.head = Catalogue.tail = nullptr;
  Catalogue.index = nullptr;
  Catalogue.count = 0;
}

void ReleaseCatalogue() {
  ClearEntries();
  std::free(Catalogue.pool);
  Catalogue.pool = nullptr;
  Catalogue.remaining = 0;
  Catalogue.poolCount = 0;
}

int ComparePaths(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
  }
}

void SortCatalogue() {
  std::free(Catalogue.index);
  Catalogue.index = static_cast<CatalogueEntry**>(std::malloc(sizeof(CatalogueEntry*) * (Catalogue.count + 1)));
  if (!Catalogue.index) {
    // Without an index nothing can be chosen: the catalogue is empty.
    ClearEntries();
    return;
  }
  int32_t i = 0;
  for (CatalogueEntry* entry = Catalogue.head; entry; entry = entry->next) Catalogue.index[i++] = entry;
  std::qsort(Catalogue.index, static_cast<size_t>(Catalogue.count), sizeof(CatalogueEntry*), CompareEntries);
}

void ReadImageList(const char* name) {
  std::FILE* list = std::fopen(name, "rt");
  if (!list) return;
  char line[259];
  while (std::fgets(line, sizeof line, list)) {
    const size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
    if (std::strlen(line) < 5) continue;
    if (!AppendEntry(line)) break;
  }
  std::fclose(list);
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
