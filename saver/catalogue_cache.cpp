#include "saver/catalogue_cache.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "saver/current_path.h"

namespace {

// The file: the signature, the version, the settings key, the files, and a
// checksum of everything before it. Numbers are little-endian.
//   "PICTAVO" 0x1A | u32 version | u32 key length, key
//   | u32 count | count x (u16 path length, path, u64 size, u64 written,
//     i32 width, i32 height, u8 flags) | u64 FNV-1a of all the bytes before
constexpr char kSignature[8] = {'P', 'I', 'C', 'T', 'A', 'V', 'O', 0x1A};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxKeyLength = 4096;
constexpr size_t kRecordFixedBytes = 2 + 8 + 8 + 4 + 4 + 1;
constexpr uint8_t kAllFlags = kCachedListed | kCachedProbed | kCachedReadable;

uint64_t Fnv1a(const uint8_t* bytes, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads the bytes in order; every read checks what is left first.
struct Reader {
  const uint8_t* at;
  size_t left;

  bool Take(uint64_t* value, int bytes) {
    if (left < static_cast<size_t>(bytes)) return false;
    *value = 0;
    for (int i = 0; i < bytes; ++i) *value |= static_cast<uint64_t>(at[i]) << (8 * i);
    at += bytes;
    left -= bytes;
    return true;
  }

  // A text of `length` bytes without a zero byte in it.
  bool Text(std::string* text, size_t length) {
    if (left < length || std::memchr(at, 0, length)) return false;
    text->assign(reinterpret_cast<const char*>(at), length);
    at += length;
    left -= length;
    return true;
  }
};

bool DecodeFile(Reader& in, CachedFile& file) {
  uint64_t length, size, written, width, height, flags;
  if (!in.Take(&length, 2) || length == 0 || length >= static_cast<uint64_t>(kCurrentPathSize)) return false;
  if (!in.Text(&file.path, length)) return false;
  if (!in.Take(&size, 8) || !in.Take(&written, 8) || !in.Take(&width, 4) || !in.Take(&height, 4)) return false;
  if (!in.Take(&flags, 1) || (flags & ~static_cast<uint64_t>(kAllFlags)) != 0) return false;
  file.size = size;
  file.written = written;
  file.width = static_cast<int32_t>(static_cast<uint32_t>(width));
  file.height = static_cast<int32_t>(static_cast<uint32_t>(height));
  file.flags = static_cast<uint8_t>(flags);
  return true;
}

bool DecodeBody(Reader& in, CatalogueCache& cache) {
  uint64_t version, keyLength, count;
  if (in.left < sizeof kSignature || std::memcmp(in.at, kSignature, sizeof kSignature) != 0) return false;
  in.at += sizeof kSignature;
  in.left -= sizeof kSignature;
  if (!in.Take(&version, 4) || version != kVersion) return false;
  if (!in.Take(&keyLength, 4) || keyLength > kMaxKeyLength || !in.Text(&cache.settingsKey, keyLength)) return false;
  // Every file takes at least one byte of path beside its fixed part: a
  // count beyond what the bytes can hold is refused before anything is
  // allocated for it.
  if (!in.Take(&count, 4) || count > in.left / (kRecordFixedBytes + 1)) return false;
  cache.files.resize(static_cast<size_t>(count));
  for (CachedFile& file : cache.files) {
    if (!DecodeFile(in, file)) return false;
  }
  return true;
}

}  // namespace

std::string CacheKey(const SaverSettings& settings) {
  std::string key = settings.dir;
  for (int32_t value : {settings.useimagelist, settings.recurse, settings.jpg, settings.bmp, settings.minsize,
                        settings.minsizex, settings.minsizey}) {
    key += '\n' + std::to_string(value);
  }
  key += '\n' + std::string(settings.imagelist);
  // Keys of files kept before "allformats" and "allnames" existed stay as
  // they were.
  if (settings.allformats != 0) key += "\nallformats";
  if (settings.allnames != 0) key += "\nallnames";
  return key;
}

std::vector<uint8_t> EncodeCache(const CatalogueCache& cache) {
  std::vector<uint8_t> out(kSignature, kSignature + sizeof kSignature);
  Put(out, kVersion, 4);
  Put(out, cache.settingsKey.size(), 4);
  out.insert(out.end(), cache.settingsKey.begin(), cache.settingsKey.end());
  Put(out, cache.files.size(), 4);
  for (const CachedFile& file : cache.files) {
    Put(out, file.path.size(), 2);
    out.insert(out.end(), file.path.begin(), file.path.end());
    Put(out, file.size, 8);
    Put(out, file.written, 8);
    Put(out, static_cast<uint32_t>(file.width), 4);
    Put(out, static_cast<uint32_t>(file.height), 4);
    Put(out, file.flags, 1);
  }
  SealCache(out);
  return out;
}

void SealCache(std::vector<uint8_t>& bytes) { Put(bytes, Fnv1a(bytes.data(), bytes.size()), 8); }

bool DecodeCache(const uint8_t* bytes, size_t size, CatalogueCache& cache) {
  cache = CatalogueCache{};
  if (size < 8) return false;
  // The checksum first: nothing is read from a file that is cut short or
  // altered.
  Reader sum{bytes + size - 8, 8};
  uint64_t checksum = 0;
  sum.Take(&checksum, 8);
  Reader in{bytes, size - 8};
  if (checksum != Fnv1a(bytes, size - 8) || !DecodeBody(in, cache) || in.left != 0) {
    cache = CatalogueCache{};
    return false;
  }
  return true;
}

void CachedCatalogue(const CatalogueCache& cache, ImageCatalogue& out) {
  for (const CachedFile& file : cache.files) {
    if ((file.flags & kCachedListed) && !AppendEntry(out, file.path.c_str())) {
      ClearEntries(out);
      return;
    }
  }
  if (out.count > 0) SortCatalogue(out);
}

void KeepUnseenProbes(const CatalogueCache& last, CatalogueCache& next) {
  std::unordered_set<std::string_view> seen;
  seen.reserve(next.files.size());
  for (const CachedFile& file : next.files) seen.insert(file.path);
  for (const CachedFile& file : last.files) {
    if (next.files.size() >= kMaxCachedFiles) break;
    if (!(file.flags & kCachedProbed) || seen.count(file.path)) continue;
    next.files.push_back(file);
    next.files.back().flags &= static_cast<uint8_t>(~kCachedListed);
  }
  std::sort(next.files.begin(), next.files.end(), [](const CachedFile& a, const CachedFile& b) {
    return CatalogueOrder(a.path.c_str(), b.path.c_str()) < 0;
  });
}

ProbeIndex IndexProbes(const CatalogueCache& cache) {
  ProbeIndex index;
  index.reserve(cache.files.size());
  for (const CachedFile& file : cache.files) index[file.path] = &file;
  return index;
}

const CachedFile* KnownProbe(const ProbeIndex& index, const char* path, uint64_t size, uint64_t written) {
  const auto found = index.find(path);
  if (found == index.end()) return nullptr;
  const CachedFile* file = found->second;
  return (file->flags & kCachedProbed) && file->size == size && file->written == written ? file : nullptr;
}

bool ScanChangedNothing(const CatalogueCache& last, const ProbeIndex& index, const CatalogueCache& next) {
  // Same number of files, each found alike: the same files (a scan lists a
  // file once, and the index holds each path once).
  if (next.settingsKey != last.settingsKey || next.files.size() != last.files.size() ||
      index.size() != last.files.size()) {
    return false;
  }
  for (const CachedFile& file : next.files) {
    const auto found = index.find(file.path);
    if (found == index.end()) return false;
    const CachedFile& kept = *found->second;
    if (kept.size != file.size || kept.written != file.written || kept.width != file.width ||
        kept.height != file.height || kept.flags != file.flags) {
      return false;
    }
  }
  return true;
}
