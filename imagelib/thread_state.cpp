/*
 * Keeps one ImgThreadState per thread in a platform thread-local slot. CurrentState creates a
 * thread's state on its first call and pushes it onto a lock-guarded list. A static startup object
 * allocates the slot and the lock and registers ReleaseAll, which deletes every listed state at
 * process exit. The error and callback setters touch only the calling thread's state.
 */
#include "imagelib/thread_state.h"

#include <cstdlib>
#include <new>

#include "imagelib/platform.h"

namespace {

// Every state ever created, so that process exit can release them all.
struct RegistryNode {
  ImgThreadState* state;
  RegistryNode* next;
};

RegistryNode* gRegistry = nullptr;
bool gHaveSlot = false;

void ReleaseAll() {
  if (gHaveSlot) PlatformSlotFree();
  PlatformLock();
  while (gRegistry) {
    RegistryNode* node = gRegistry;
    gRegistry = node->next;
    delete node->state;
    delete node;
  }
  PlatformUnlock();
  PlatformLockDestroy();
}

struct LibraryStartup {
  LibraryStartup() {
    gHaveSlot = PlatformSlotAlloc();
    PlatformLockInit();
    std::atexit(ReleaseAll);
  }
};

LibraryStartup gStartup;

}  // namespace

ImgThreadState* CurrentState() {
  if (!gHaveSlot) return nullptr;
  auto* state = static_cast<ImgThreadState*>(PlatformSlotGet());
  if (state) return state;
  state = new (std::nothrow) ImgThreadState;
  auto* node = new (std::nothrow) RegistryNode{state, nullptr};
  // If either allocation or setting the slot fails, both are deleted (deleting null does nothing)
  // and null is returned, so the next call on this thread tries again.
  if (!state || !node || !PlatformSlotSet(state)) {
    delete state;
    delete node;
    return nullptr;
  }
  // Many threads may create states at once, so the push onto the shared list is done under the
  // lock.
  PlatformLock();
  node->next = gRegistry;
  gRegistry = node;
  PlatformUnlock();
  return state;
}

void ImgSetProgressCallback(ImgProgressCallback callback) {
  if (ImgThreadState* state = CurrentState()) state->callback = callback;
}

int32_t ImgGetLastError() {
  const ImgThreadState* state = CurrentState();
  return state ? state->lastError : kImgErrNoMemory;
}

void ImgSetLastError(int32_t code) {
  if (ImgThreadState* state = CurrentState()) state->lastError = code;
}
void* ImgAllocBuffer(uint64_t bytes) { return PlatformAllocZeroed(bytes); }

void ImgFreeBuffer(void* buffer) { PlatformFree(buffer); }
