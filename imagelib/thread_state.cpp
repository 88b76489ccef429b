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

void ReleaseAll() {
  PlatformSlotFree();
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
    if (!PlatformSlotAlloc()) throw TlsException{PlatformLastError()};
    PlatformLockInit();
    std::atexit(ReleaseAll);
  }
};

LibraryStartup gStartup;

}  // namespace

ImgThreadState& CurrentState() {
  auto* state = static_cast<ImgThreadState*>(PlatformSlotGet());
  if (state) return *state;
  state = new ImgThreadState;
  if (!PlatformSlotSet(state)) {
    uint32_t code = PlatformLastError();
    delete state;
    throw TlsException{code};
  }
  PlatformLock();
  gRegistry = new RegistryNode{state, gRegistry};
  PlatformUnlock();
  return *state;
}

void ImgSetProgressCallback(ImgProgressCallback callback) { CurrentState().callback = callback; }
int32_t ImgGetLastError() { return CurrentState().lastError; }
void ImgSetLastError(int32_t code) { CurrentState().lastError = code; }
void* ImgAllocBuffer(uint64_t bytes) { return PlatformAllocZeroed(bytes); }

void ImgFreeBuffer(void* buffer) { PlatformFree(buffer); }
