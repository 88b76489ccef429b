// The catalogue cache ("cache" not 0): what the last complete scan found,
// kept in a file of the user's own so that the next start shows its first
// slide at once and the next scan probes only files that changed.
//
// The file holds the settings the scan was made for and every file the scan
// listed or probed, with its size and last write time; the probed ones with
// their width and height. Its bytes are checked throughout before anything
// is believed: a file that is cut short, altered, of another version or not
// ours decodes as nothing, and the scan then starts afresh.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "saver/catalogue.h"
#include "saver/settings.h"

enum CachedFileFlags : uint8_t {
  kCachedListed = 1,    // in the catalogue of the settings the cache was made for
  kCachedProbed = 2,    // the minimum-size probe looked at it
  kCachedReadable = 4,  // the probe read a width and a height
};

struct CachedFile {
  std::string path;
  uint64_t size = 0;
  uint64_t written = 0;  // last write time, 100 ns units since 1601
  int32_t width = 0;
  int32_t height = 0;
  uint8_t flags = 0;
};

struct CatalogueCache {
  std::string settingsKey;  // CacheKey of the settings of the scan
  std::vector<CachedFile> files;
};

// The settings that decide what a scan finds, as one text.
std::string CacheKey(const SaverSettings& settings);

// The bytes of a cache file.
std::vector<uint8_t> EncodeCache(const CatalogueCache& cache);
// Appends the file's checksum of the bytes before it, its last 8 bytes.
void SealCache(std::vector<uint8_t>& bytes);
// The cache in a file's bytes; false, with `cache` empty, unless the bytes
// are exactly one whole cache file of this version.
bool DecodeCache(const uint8_t* bytes, size_t size, CatalogueCache& cache);

// The listed files of the cache as a sorted catalogue in `out`, which must
// be empty (and stays so without memory).
void CachedCatalogue(const CatalogueCache& cache, ImageCatalogue& out);

// Prepares what a scan found (`next`) to be written: the probes of `last`
// that the scan did not come across (files outside its folders, or outside
// its filters) are kept, up to kMaxCachedFiles in all, and the files are put
// in catalogue order, so the next start's catalogue needs no sorting.
constexpr size_t kMaxCachedFiles = 1000000;
void KeepUnseenProbes(const CatalogueCache& last, CatalogueCache& next);

// The files of a cache by path, for the next scan; the keys are the cache's
// own texts, so the cache must outlive its index.
using ProbeIndex = std::unordered_map<std::string_view, const CachedFile*>;
ProbeIndex IndexProbes(const CatalogueCache& cache);
// The probe of `path` when the index has one for the same size and last
// write, else null.
const CachedFile* KnownProbe(const ProbeIndex& index, const char* path, uint64_t size, uint64_t written);
// Whether a scan (`next`, in any order) found exactly what the cache `last`
// (indexed by `index`) holds, for the same settings: then the file stays as
// it is.
bool ScanChangedNothing(const CatalogueCache& last, const ProbeIndex& index, const CatalogueCache& next);
