// The few platform services the image library stands on. On Windows they are
// GlobalAlloc/GlobalFree, TlsAlloc and its kin, a critical section and
// OutputDebugStringA; elsewhere a small portable layer with the same
// contract: zero-filled buffers owned by the caller, one thread-local slot,
// one lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The largest buffer the library hands out: what a 32-bit process could hold
// at most, in both builds, so both refuse the same pictures.
constexpr uint64_t kMaxBufferBytes = 0x7FFFFFFF;

// Zero-filled; a request of 0 bytes still returns a distinct block. Null when
// the memory cannot be had or bytes exceeds kMaxBufferBytes.
void* PlatformAllocZeroed(uint64_t bytes);
void PlatformFree(void* block);

// What the two above stand on: the platform's own zero-filled blocks.
void* PlatformAllocBlock(size_t bytes);
void PlatformFreeBlock(void* block);

// Test support. After `count` more allocations succeed the next one fails,
// once (a negative count: none fails); and the blocks handed out and not yet
// freed. Both count every thread's allocations.
void PlatformFailAllocationAfter(int64_t count);
int64_t PlatformLiveBlocks();
// Test support: while `fail` holds, setting the thread-local slot fails, as
// when the system has no room for it.
void PlatformFailSlotSets(bool fail);
// Test support: a function ImgOpenFile calls before it opens a file (null:
// none), to hold a thread in that step as a share that does not answer
// would.
void PlatformSetOpenHook(void (*hook)());

// The thread-local slot; the Alloc and Set calls report failure with false.
bool PlatformSlotAlloc();
void PlatformSlotFree();
void* PlatformSlotGet();
bool PlatformSlotSet(void* value);
uint32_t PlatformLastError();

void PlatformLockInit();
void PlatformLockDestroy();
void PlatformLock();
void PlatformUnlock();

// True when the open stream reads a regular file on a disk, not a device (a
// serial port, the console, NUL, a pipe) whose reads may block for ever.
bool PlatformIsDiskFile(std::FILE* stream);

// Diagnostics for developers only (the debugger output on Windows).
void PlatformDebugOutput(const char* text);
