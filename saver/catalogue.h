// The image catalogue: the sorted list of picture paths the slide show walks
// through, and the two ways of choosing the next one.
#pragma once
#include <cstdint>
#include <cstdio>

// One path, stored inline after the link to the next entry.
struct CatalogueEntry {
  CatalogueEntry* next;
  char path[1];
};

// The memory the entries lie in, one after another: a collection of a
// hundred thousand pictures takes a hundred blocks to free, not a hundred
// thousand.
struct CatalogueChunk {
  CatalogueChunk* next;
  size_t used;
  size_t capacity;
};

struct ImageCatalogue {
  CatalogueEntry* head = nullptr;  // entries in the order they were found
  CatalogueEntry* tail = nullptr;
  CatalogueChunk* chunks = nullptr;  // the newest first
  int32_t count = 0;
  CatalogueEntry** index = nullptr;  // the entries sorted; index i is the i-th path
  int32_t cursor = 0;                // next entry in catalogue order
  int32_t* pool = nullptr;           // catalogue indexes not yet shown in this cycle
  int32_t remaining = 0;
  int32_t poolCount = 0;             // the count the pool was made for
};

// The catalogue the show and the dialogs choose from.
extern ImageCatalogue Catalogue;

// Appends a path at the tail; false when there is no memory for it.
bool AppendEntry(ImageCatalogue& catalogue, const char* path);
// Frees the entries and the index array (before a rebuild).
void ClearEntries(ImageCatalogue& catalogue);
// Frees everything of Catalogue, the random pool included.
void ReleaseCatalogue();
// Fills the index array with the entries in CatalogueOrder (at once when
// they come in that order already).
void SortCatalogue(ImageCatalogue& catalogue);

// Byte order after folding "A" to "Z" to lower case, bytes taken unsigned, so
// "_" and "\" sort before every letter; a path in UTF-8 by its text after its
// mark.
int ComparePaths(const char* a, const char* b);
// The catalogue's order: ComparePaths, and two paths that differ only in
// case by their bytes, so every build of the same paths agrees.
int CatalogueOrder(const char* a, const char* b);

// Appends one entry per line of the open list file: a trailing line feed is
// removed, lines shorter than 5 characters are skipped, the rest is taken as
// it stands. Lines longer than 258 characters come as several lines.
void ReadImageList(ImageCatalogue& catalogue, std::FILE* list);

// A list file in UTF-8: one entry per line whose text `convert` turns into
// the entry's path (false: the line is skipped); a line feed and a leading
// byte-order mark are removed, lines shorter than 5 bytes skipped, and a line
// too long for any path skipped whole.
void ReadUtf8ImageList(ImageCatalogue& catalogue, std::FILE* list,
                       bool (*convert)(const char* line, char* path, size_t size));

// Catalogue takes the sorted entries of `built`, which is left empty. The
// cursor and the pool stay; the picks bring them inside the new count.
void ReplaceEntries(ImageCatalogue& built);
// A rebuild that arrives while the show runs: Catalogue takes the sorted
// entries of `built` (left empty) and the show goes on from where it is. The
// pool holds the entries not yet shown in this cycle and those the old
// catalogue did not have (a new cycle when none is left); catalogue order
// goes on after the current path.
void SwapInCatalogue(ImageCatalogue& built);

// Every catalogue index in order, and the whole catalogue left to show.
void SetUpRandomPool();

// Copies the path at the sequential cursor into CurrentPath and advances the
// cursor, back to 0 after the last entry (or when a rebuild left it outside).
void PickSequential();
// Copies a path drawn at random from the pool into CurrentPath; each entry
// comes once per cycle, and a new cycle does not start with the path that
// ended the last one unless every path is that one.
void PickRandom();
