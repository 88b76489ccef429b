// libFuzzer target: the catalogue cache's decoder on arbitrary bytes, both as
// they come and sealed with a right checksum, so that the fuzzer gets past
// the checksum into the body; whatever decodes must encode to the very same
// bytes.
#include <cstdlib>
#include <vector>

#include "saver/catalogue_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CatalogueCache cache;
  DecodeCache(data, size, cache);
  std::vector<uint8_t> sealed(data, data + size);
  SealCache(sealed);
  if (DecodeCache(sealed.data(), sealed.size(), cache) && EncodeCache(cache) != sealed) std::abort();
  return 0;
}
