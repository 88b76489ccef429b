// The library's buffers: the size limit, and the counts the tests use to fail
// an allocation on purpose and to find blocks that were never freed.
#include <atomic>

#include "imagelib/platform.h"

namespace {
std::atomic<int64_t> gUntilFailure{-1};
std::atomic<int64_t> gLiveBlocks{0};
}  // namespace

void* PlatformAllocZeroed(uint64_t bytes) {
  if (bytes > kMaxBufferBytes) return nullptr;
  if (gUntilFailure.load() >= 0 && gUntilFailure.fetch_sub(1) == 0) return nullptr;
  void* block = PlatformAllocBlock(static_cast<size_t>(bytes));
  if (block) ++gLiveBlocks;
  return block;
}

void PlatformFree(void* block) {
  if (!block) return;
  --gLiveBlocks;
  PlatformFreeBlock(block);
}

void PlatformFailAllocationAfter(int64_t count) { gUntilFailure = count; }

int64_t PlatformLiveBlocks() { return gLiveBlocks.load(); }
