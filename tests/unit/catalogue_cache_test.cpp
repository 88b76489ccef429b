/*
 * Exercises the catalogue cache file. EncodeCache and DecodeCache round-trip the settings key and
 * per-file records, and a trailing 8-byte seal from SealCache guards the body. Decoding must
 * refuse bytes that are truncated, extended or altered, even when they are resealed. CacheKey must
 * follow only the settings that shape the scan. A decoded cache feeds the catalogue (listed files
 * only) and a probe index, while KeepUnseenProbes and ScanChangedNothing merge and compare
 * successive scans.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "saver/catalogue_cache.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Four records, one for each flag mix used: listed and probed; probed only, with a negative
// height; probed but unreadable, with zero size; and listed only, with a non-ASCII byte in its
// path.
CatalogueCache Sample() {
  CatalogueCache cache;
  cache.settingsKey = "C:\\Pictures\n0\n1\n1\n1\n1\n100\n100\n";
  cache.files = {
      {"C:\\Pictures\\b.jpg", 1234, 0x01D9000011112222ull, 4000, 3000, kCachedListed | kCachedProbed | kCachedReadable},
      {"C:\\Pictures\\small.bmp", 54, 7, 10, -10, kCachedProbed | kCachedReadable},
      {"C:\\Pictures\\broken.jpg", 0, 0, 0, 0, kCachedProbed},
      {"C:\\Pictures\\caf\xE9.jpg", 99, 1, 0, 0, kCachedListed},
  };
  return cache;
}

// The checksum made right again after a change to the body: a file that is
// well sealed but wrong inside must still be refused.
Bytes Resealed(Bytes bytes) {
  // The seal occupies the last 8 bytes, so dropping them and sealing again gives a checksum that
  // matches whatever the body now holds.
  bytes.resize(bytes.size() - 8);
  SealCache(bytes);
  return bytes;
}

bool Decodes(const Bytes& bytes) {
  CatalogueCache cache;
  const bool ok = DecodeCache(bytes.data(), bytes.size(), cache);
  // A failed decode must leave the cache empty and a successful one must fill it, so this helper
  // suits only caches that are not empty.
  EXPECT_EQ(ok, !cache.files.empty() || !cache.settingsKey.empty());
  return ok;
}

TEST(CatalogueCache, WhatIsWrittenReadsBackTheSame) {
  const CatalogueCache sample = Sample();
  const Bytes bytes = EncodeCache(sample);
  CatalogueCache back;
  ASSERT_TRUE(DecodeCache(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.settingsKey, sample.settingsKey);
  ASSERT_EQ(back.files.size(), sample.files.size());
  for (size_t i = 0; i < back.files.size(); ++i) {
    EXPECT_EQ(back.files[i].path, sample.files[i].path);
    EXPECT_EQ(back.files[i].size, sample.files[i].size);
    EXPECT_EQ(back.files[i].written, sample.files[i].written);
    EXPECT_EQ(back.files[i].width, sample.files[i].width);
    EXPECT_EQ(back.files[i].height, sample.files[i].height);
    EXPECT_EQ(back.files[i].flags, sample.files[i].flags);
  }
  // Checked with DecodeCache directly, because Decodes would count an empty result as a failure;
  // reusing back also shows that decoding replaces the four files read before.
  CatalogueCache empty;
  const Bytes none = EncodeCache(empty);
  EXPECT_TRUE(DecodeCache(none.data(), none.size(), back));
  EXPECT_TRUE(back.files.empty());
}

TEST(CatalogueCache, AFileCutShortOrAlteredAnywhereIsRefused) {
  const Bytes bytes = EncodeCache(Sample());
  // Every prefix, from zero bytes up to one byte short of the whole, must fail.
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(Decodes(Bytes(bytes.begin(), bytes.begin() + size))) << "cut at " << size;
  }
  for (size_t at = 0; at < bytes.size(); ++at) {
    Bytes altered = bytes;
    // Flips bit 0x20 of each byte in turn and leaves the seal as it was.
    altered[at] ^= 0x20;
    EXPECT_FALSE(Decodes(altered)) << "byte " << at;
  }
  Bytes longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(Decodes(longer));
}

TEST(CatalogueCache, WellSealedFilesWithWrongInsidesAreRefused) {
  // Offsets in the sample: signature 0, version 8, key length 12, key 16.
  const Bytes bytes = EncodeCache(Sample());
  const size_t keyLength = Sample().settingsKey.size();
  // With the 30-byte sample key, the 4-byte file count sits at 46, the first path's 2-byte length
  // at 50, and firstFlags is 50 + 2 + 17 path bytes + 24 = 93.
  const size_t count = 16 + keyLength;  // the number of files
  const size_t firstPath = count + 4;   // the first path's length
  const size_t firstFlags = firstPath + 2 + Sample().files[0].path.size() + 24;
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> with;
  };
  // Values are little-endian: {0x08, 0x01} is a path length of 264, and {5, 0, 0, 0} is a count of
  // five against four records.
  const std::vector<Case> cases = {
      {"another version", 8, {2, 0, 0, 0}},
      {"a key longer than the file", 12, {0xFF, 0xFF, 0, 0}},
      {"a count far beyond the bytes", count, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"a count of one more file", count, {5, 0, 0, 0}},
      {"a count of one file less", count, {3, 0, 0, 0}},
      {"a path of no characters", firstPath, {0, 0}},
      {"a path longer than a path can be", firstPath, {0x08, 0x01}},
      {"a path with a zero byte", firstPath + 2 + 3, {0}},
      {"unknown flags", firstFlags, {8}},
  };
  for (const Case& c : cases) {
    Bytes altered = bytes;
    std::memcpy(&altered[c.at], c.with.data(), c.with.size());
    EXPECT_FALSE(Decodes(Resealed(altered))) << c.what;
  }
  EXPECT_TRUE(Decodes(Resealed(bytes))) << "the sealing itself";
}

TEST(CatalogueCache, TheKeyFollowsEverySettingThatDecidesTheCatalogue) {
  const SaverSettings base = DefaultSettings();
  const std::string key = CacheKey(base);
  // Pointers to members, so each integer setting is bumped by one in turn; every such change must
  // alter the key.
  int32_t SaverSettings::*const fields[] = {&SaverSettings::useimagelist, &SaverSettings::recurse,
                                            &SaverSettings::jpg,          &SaverSettings::bmp,
                                            &SaverSettings::minsize,      &SaverSettings::minsizex,
                                            &SaverSettings::minsizey};
  for (auto field : fields) {
    SaverSettings changed = base;
    changed.*field += 1;
    EXPECT_NE(CacheKey(changed), key);
  }
  SaverSettings other = base;
  std::strcpy(other.dir, "D:\\");
  EXPECT_NE(CacheKey(other), key);
  other = base;
  std::strcpy(other.imagelist, "list.txt");
  EXPECT_NE(CacheKey(other), key);
  other = base;
  other.speed = 1000;
  other.random = 0;
  EXPECT_EQ(CacheKey(other), key) << "settings of the show, not of the scan";
}

TEST(CatalogueCache, TheCatalogueHoldsTheListedFilesSortedAndProbesMatchSizeAndTime) {
  const CatalogueCache cache = Sample();
  ImageCatalogue catalogue;
  CachedCatalogue(cache, catalogue);
  // Only the two records flagged kCachedListed reach the catalogue, and they come out sorted by
  // path.
  ASSERT_EQ(catalogue.count, 2);
  EXPECT_STREQ(catalogue.index[0]->path, "C:\\Pictures\\b.jpg");
  EXPECT_STREQ(catalogue.index[1]->path, "C:\\Pictures\\caf\xE9.jpg");
  ClearEntries(catalogue);

  const ProbeIndex probes = IndexProbes(cache);
  // The index holds all four records, probed or not; KnownProbe answers only for a probed record
  // whose size and write time both match.
  EXPECT_EQ(probes.size(), 4u);
  const CachedFile* known = KnownProbe(probes, "C:\\Pictures\\small.bmp", 54, 7);
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->height, -10);
  EXPECT_EQ(KnownProbe(probes, "C:\\Pictures\\small.bmp", 55, 7), nullptr) << "another size";
  EXPECT_EQ(KnownProbe(probes, "C:\\Pictures\\small.bmp", 54, 8), nullptr) << "written since";
  EXPECT_EQ(KnownProbe(probes, "C:\\Pictures\\caf\xE9.jpg", 99, 1), nullptr) << "listed, never probed";
}

TEST(CatalogueCache, AScanKeepsTheProbesItDidNotComeAcrossInCatalogueOrder) {
  // The last scan probed the sub-folder; this one, without it, probed b.jpg
  // again and found a.jpg.
  CatalogueCache last;
  last.files = {{"C:\\P\\b.jpg", 1, 1, 10, 10, kCachedProbed | kCachedReadable | kCachedListed},
                {"C:\\P\\Sub\\x.jpg", 2, 2, 20, 20, kCachedProbed | kCachedReadable | kCachedListed},
                {"C:\\P\\Sub\\y.jpg", 3, 3, 0, 0, kCachedProbed},
                {"C:\\P\\listed only.jpg", 4, 4, 0, 0, kCachedListed}};
  CatalogueCache next;
  next.files = {{"C:\\P\\b.jpg", 5, 5, 50, 50, kCachedProbed | kCachedReadable | kCachedListed},
                {"C:\\P\\a.jpg", 6, 6, 60, 60, kCachedProbed | kCachedReadable | kCachedListed}};
  // Worked: x.jpg and y.jpg, probed last time and absent now, are added with kCachedListed
  // cleared; the listed-only entry that was never probed is dropped; b.jpg keeps this scan's
  // record; the result is in catalogue order.
  KeepUnseenProbes(last, next);
  std::vector<std::string> paths;
  for (const CachedFile& file : next.files) paths.push_back(file.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\P\\a.jpg", "C:\\P\\b.jpg", "C:\\P\\Sub\\x.jpg",
                                             "C:\\P\\Sub\\y.jpg"}));
  EXPECT_EQ(next.files[1].width, 50) << "this scan's probe of b.jpg";
  EXPECT_EQ(next.files[2].flags, kCachedProbed | kCachedReadable) << "kept, but no longer listed";

  // A scan that finds what the cache holds, in its own order, changed
  // nothing; a file written since, one more or one less, and other settings
  // did.
  const ProbeIndex index = IndexProbes(next);
  // Swapping the first and last records shows that the comparison ignores order; each later change
  // alters one record, the record count or the settings key.
  CatalogueCache again = next;
  std::swap(again.files[0], again.files[3]);
  EXPECT_TRUE(ScanChangedNothing(next, index, again));
  again.files[1].written += 1;
  EXPECT_FALSE(ScanChangedNothing(next, index, again));
  again = next;
  again.files.pop_back();
  EXPECT_FALSE(ScanChangedNothing(next, index, again));
  again = next;
  again.files.push_back({"C:\\P\\new.jpg", 7, 7, 70, 70, kCachedProbed | kCachedReadable | kCachedListed});
  EXPECT_FALSE(ScanChangedNothing(next, index, again));
  again = next;
  again.settingsKey = "other";
  EXPECT_FALSE(ScanChangedNothing(next, index, again));
}

}  // namespace
