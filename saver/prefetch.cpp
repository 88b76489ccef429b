#include "saver/prefetch.h"

#include <process.h>

#include "imagelib/imagelib.h"
#include "saver/current_path.h"
#include "saver/message_pump.h"

namespace {

HANDLE gWorker = nullptr;
HANDLE gJobReady = nullptr;  // auto-reset: one wake-up per job, or to stop
volatile LONG gStop = 0;     // set by the window's thread, read by the worker
bool gBusy = false;          // the window's thread only
// Written by the window's thread before the job is signalled, and by the
// worker before it posts kPrefetchDone; never by both at once.
char gPath[kCurrentPathSize];
SlideTarget gTarget;
SlideImage gResult;

bool Stopped() { return gStop != 0; }

int32_t WorkerProgress(int32_t, int32_t) { return Stopped() ? 0 : 1; }

unsigned __stdcall Worker(void*) {
  try {
    ImgSetProgressCallback(WorkerProgress);
    while (WaitForSingleObject(gJobReady, INFINITE) == WAIT_OBJECT_0 && !Stopped()) {
      gResult = DecodeSlide(gPath, gTarget, Stopped);
      PostMessageA(gTarget.window, kPrefetchDone, 0, 0);
    }
  } catch (const TlsException&) {
    // The library's state for this thread cannot be had: no worker. The
    // window's thread is told so that the show goes on without it.
    gResult = SlideImage{};
    PostMessageA(gTarget.window, kPrefetchDone, 0, 0);
  }
  return 0;
}

// False when no worker can be started, or the one there has ended.
bool EnsureWorker() {
  if (gWorker) return WaitForSingleObject(gWorker, 0) == WAIT_TIMEOUT;
  gJobReady = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!gJobReady) return false;
  gWorker = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Worker, nullptr, 0, nullptr));
  if (gWorker) return true;
  CloseHandle(gJobReady);
  gJobReady = nullptr;
  return false;
}

}  // namespace

bool StartPrefetch(const char* path, const SlideTarget& target) {
  if (gBusy) return false;
  gBusy = true;
  gTarget = target;
  gResult = SlideImage{};
  if (EnsureWorker()) {
    lstrcpynA(gPath, path, kCurrentPathSize);
    SetEvent(gJobReady);
  } else {
    // Without a worker the slide is prepared here, as without prefetch.
    gResult = DecodeSlide(path, target, QuitSeen);
    PostMessageA(target.window, kPrefetchDone, 0, 0);
  }
  return true;
}

bool PrefetchBusy() { return gBusy; }

SlideImage TakePrefetched() {
  SlideImage result = gResult;
  gResult = SlideImage{};
  gBusy = false;
  return result;
}

void EndPrefetch() {
  if (gWorker) {
    InterlockedExchange(&gStop, 1);
    SetEvent(gJobReady);
    WaitForSingleObject(gWorker, INFINITE);
    CloseHandle(gWorker);
    CloseHandle(gJobReady);
    gWorker = gJobReady = nullptr;
  }
  ReleaseSlideImage(gResult);
  gResult = SlideImage{};
  gBusy = false;
  InterlockedExchange(&gStop, 0);
}
