#include "saver/prefetch.h"

#include <new>

#include "imagelib/imagelib.h"
#include "saver/current_path.h"
#include "saver/message_pump.h"
#include "saver/worker_threads.h"

namespace {

// How long the end of a show waits for its worker. The worker stops at its
// next progress report; one held up longer (a file on a share that does not
// answer) is left to end on its own and free what it holds.
constexpr DWORD kWorkerWaitMs = 200;

// A worker and what it shares with the window's thread: the last of the two
// to let go frees it.
struct PrefetchWorker {
  volatile LONG references = 2;
  volatile LONG stop = 0;     // set by the window's thread, read by the worker
  HANDLE jobReady = nullptr;  // auto-reset: one wake-up per job, or to stop
  HANDLE thread = nullptr;    // the window's thread's to close
  // Written by the window's thread before the job is signalled, and by the
  // worker before it posts kPrefetchDone; never by both at once.
  char path[kCurrentPathSize] = "";
  SlideTarget target = {};
  SlideImage result = {};
};

PrefetchWorker* gWorker = nullptr;  // the show's; the window's thread only
bool gBusy = false;                 // the window's thread only
// A slide prepared on the window's thread, where no worker can be had.
bool gHere = false;
SlideImage gPreparedHere = {};

void Release(PrefetchWorker* worker) {
  if (InterlockedDecrement(&worker->references) != 0) return;
  ReleaseSlideImage(worker->result);
  CloseHandle(worker->jobReady);
  delete worker;
}

// The worker thread's own worker, for the callbacks that take no context.
thread_local PrefetchWorker* tWorker = nullptr;

bool Stopped() { return tWorker->stop != 0; }

int32_t WorkerProgress(int32_t, int32_t) { return Stopped() ? 0 : 1; }

unsigned __stdcall Work(void* parameter) {
  PrefetchWorker* worker = tWorker = static_cast<PrefetchWorker*>(parameter);
  ImgSetProgressCallback(WorkerProgress);
  ImgSetLastError(kImgOk);
  // A thread for which the image library keeps no state (its last error
  // then reads as no memory) prepares nothing: its first job comes back
  // empty and the thread ends, and the window's thread prepares the slides.
  const bool usable = ImgGetLastError() == kImgOk;
  while (WaitForSingleObject(worker->jobReady, INFINITE) == WAIT_OBJECT_0 && !Stopped()) {
    if (usable) worker->result = DecodeSlide(worker->path, worker->target, Stopped);
    if (Stopped()) break;
    PostMessageA(worker->target.window, kPrefetchDone, 0, 0);
    if (!usable) break;
  }
  Release(worker);
  return 0;
}

// False when no worker can be started, or the one there has ended.
bool EnsureWorker() {
  if (gWorker) return WaitForSingleObject(gWorker->thread, 0) == WAIT_TIMEOUT;
  auto* worker = new (std::nothrow) PrefetchWorker;
  if (!worker) return false;
  worker->jobReady = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (worker->jobReady && StartWorkerThread(Work, worker, &worker->thread)) {
    gWorker = worker;
    return true;
  }
  if (worker->jobReady) CloseHandle(worker->jobReady);
  delete worker;
  return false;
}

}  // namespace

bool StartPrefetch(const char* path, const SlideTarget& target) {
  if (gBusy) return false;
  gBusy = true;
  gHere = !EnsureWorker();
  if (!gHere) {
    gWorker->target = target;
    gWorker->result = SlideImage{};
    lstrcpynA(gWorker->path, path, kCurrentPathSize);
    SetEvent(gWorker->jobReady);
  } else {
    // Without a worker the slide is prepared here, as without prefetch.
    gPreparedHere = DecodeSlide(path, target, QuitSeen);
    PostMessageA(target.window, kPrefetchDone, 0, 0);
  }
  return true;
}

bool PrefetchBusy() { return gBusy; }

SlideImage TakePrefetched() {
  SlideImage& source = gHere ? gPreparedHere : gWorker->result;
  const SlideImage result = source;
  source = SlideImage{};
  gBusy = false;
  return result;
}

void EndPrefetch() {
  if (gWorker) {
    InterlockedExchange(&gWorker->stop, 1);
    SetEvent(gWorker->jobReady);
    WaitForSingleObject(gWorker->thread, kWorkerWaitMs);
    CloseHandle(gWorker->thread);
    Release(gWorker);
    gWorker = nullptr;
  }
  ReleaseSlideImage(gPreparedHere);
  gBusy = false;
}
