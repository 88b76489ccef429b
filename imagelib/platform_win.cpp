/*
 * Implements the same contract on Windows: GlobalAlloc with GPTR gives fixed zero-filled blocks, a
 * TLS index is the slot, a critical section is the lock, and GetFileType tells disk files from
 * devices and pipes.
 */
#include <windows.h>

#include <io.h>

#include "imagelib/platform.h"

namespace {
// Stays TLS_OUT_OF_INDEXES until PlatformSlotAlloc succeeds.
DWORD gSlot = TLS_OUT_OF_INDEXES;
CRITICAL_SECTION gLock;
volatile bool gFailSlotSets = false;
}  // namespace

void* PlatformAllocBlock(size_t bytes) { return GlobalAlloc(GPTR, bytes); }

void PlatformFreeBlock(void* block) { GlobalFree(block); }

bool PlatformSlotAlloc() {
  gSlot = TlsAlloc();
  return gSlot != TLS_OUT_OF_INDEXES;
}

void PlatformSlotFree() { TlsFree(gSlot); }
void* PlatformSlotGet() { return TlsGetValue(gSlot); }
// The test switch short-circuits, so TlsSetValue is never called while it holds.
bool PlatformSlotSet(void* value) { return !gFailSlotSets && TlsSetValue(gSlot, value) != 0; }
void PlatformFailSlotSets(bool fail) { gFailSlotSets = fail; }
uint32_t PlatformLastError() { return GetLastError(); }

void PlatformLockInit() { InitializeCriticalSection(&gLock); }
void PlatformLockDestroy() { DeleteCriticalSection(&gLock); }
void PlatformLock() { EnterCriticalSection(&gLock); }
void PlatformUnlock() { LeaveCriticalSection(&gLock); }

bool PlatformIsDiskFile(std::FILE* stream) {
  // _get_osfhandle turns the C runtime descriptor into the handle GetFileType needs.
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)))) == FILE_TYPE_DISK;
}

void PlatformDebugOutput(const char* text) { OutputDebugStringA(text); }
