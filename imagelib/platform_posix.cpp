/*
 * Implements the platform services with POSIX and the C library: calloc blocks, a pthread key as
 * the single thread-local slot, a pthread mutex as the lock, and fstat to tell regular files from
 * devices. The slot calls keep their pthread error code per thread so PlatformLastError can report
 * it.
 */
#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "imagelib/platform.h"

namespace {
pthread_key_t gSlot;
pthread_mutex_t gLock;
thread_local uint32_t gLastError = 0;
std::atomic<bool> gFailSlotSets{false};
}  // namespace

void PlatformFailSlotSets(bool fail) { gFailSlotSets = fail; }

// calloc(0) may return null or a non-unique pointer, so a 0-byte request asks for one byte to keep
// the distinct-block promise.
void* PlatformAllocBlock(size_t bytes) { return std::calloc(bytes == 0 ? 1 : bytes, 1); }

void PlatformFreeBlock(void* block) { std::free(block); }

bool PlatformSlotAlloc() {
  int error = pthread_key_create(&gSlot, nullptr);
  gLastError = static_cast<uint32_t>(error);
  return error == 0;
}

void PlatformSlotFree() { pthread_key_delete(gSlot); }
void* PlatformSlotGet() { return pthread_getspecific(gSlot); }

bool PlatformSlotSet(void* value) {
  // The test switch returns before pthread_setspecific, so gLastError keeps the code of the
  // previous call.
  if (gFailSlotSets) return false;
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

bool PlatformIsDiskFile(std::FILE* stream) {
  struct stat info;
  // An fstat failure also answers false; only S_ISREG modes count.
  return fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode);
}
