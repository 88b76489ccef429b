#include <pthread.h>
#include <sys/mman.h>

#include <cstdlib>

#include "imagelib/platform.h"

namespace {

pthread_key_t gSlot;
pthread_mutex_t gLock;
thread_local uint32_t gLastError = 0;

// Every block starts with a header saying how it was made; 64 bytes keep the
// caller's part aligned for vector code.
constexpr size_t kHeaderBytes = 64;
struct BlockHeader {
  size_t mappedBytes;  // 0 for blocks from the heap
};

// Picture-sized buffers are mapped with huge pages where the system offers
// them: a 6000 x 4000 picture otherwise costs some 18,000 page faults on
// first touch, more than its decoding. Sanitizer builds keep every block on
// the heap, where the sanitizers see it.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kMappedFrom = UINT64_MAX;
#else
constexpr uint64_t kMappedFrom = 4u << 20;
#endif

}  // namespace

void* PlatformAllocZeroed(uint64_t bytes) {
  if (bytes > kMaxBufferBytes) return nullptr;
  const size_t total = static_cast<size_t>(bytes) + kHeaderBytes;
  char* base;
  size_t mapped = 0;
  if (bytes >= kMappedFrom) {
    void* map = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return nullptr;
    madvise(map, total, MADV_HUGEPAGE);
    base = static_cast<char*>(map);
    mapped = total;
  } else {
    base = static_cast<char*>(std::calloc(total, 1));
    if (!base) return nullptr;
  }
  reinterpret_cast<BlockHeader*>(base)->mappedBytes = mapped;
  return base + kHeaderBytes;
}

void PlatformFree(void* block) {
  if (!block) return;
  char* base = static_cast<char*>(block) - kHeaderBytes;
  const size_t mapped = reinterpret_cast<BlockHeader*>(base)->mappedBytes;
  if (mapped) {
    munmap(base, mapped);
  } else {
    std::free(base);
  }
}

bool PlatformSlotAlloc() {
  int error = pthread_key_create(&gSlot, nullptr);
  gLastError = static_cast<uint32_t>(error);
  return error == 0;
}

void PlatformSlotFree() { pthread_key_delete(gSlot); }
void* PlatformSlotGet() { return pthread_getspecific(gSlot); }

bool PlatformSlotSet(void* value) {
  int error = pthread_setspecific(gSlot, value);
  gLastError = static_cast<uint32_t>(error);
  return error == 0;
}

uint32_t PlatformLastError() { return gLastError; }

void PlatformLockInit() { pthread_mutex_init(&gLock, nullptr); }
void PlatformLockDestroy() { pthread_mutex_destroy(&gLock); }
void PlatformLock() { pthread_mutex_lock(&gLock); }
void PlatformUnlock() { pthread_mutex_unlock(&gLock); }

// Decoder warnings are for developers; nothing reaches the user natively.
void PlatformDebugOutput(const char*) {}
