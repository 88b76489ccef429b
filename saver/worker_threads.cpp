/*
 * Keeps a count of running worker threads: StartWorkerThread raises it and hands the body to
 * Counted, which frees the start block, runs the body and then lowers the count.
 */
#include "saver/worker_threads.h"

#include <process.h>

#include <new>

namespace {

volatile LONG gRunning = 0;

struct Start {
  unsigned(__stdcall* body)(void*);
  void* parameter;
};

unsigned __stdcall Counted(void* start) {
  const Start what = *static_cast<Start*>(start);
  delete static_cast<Start*>(start);
  const unsigned result = what.body(what.parameter);
  InterlockedDecrement(&gRunning);
  return result;
}

}  // namespace

bool StartWorkerThread(unsigned(__stdcall* body)(void*), void* parameter, HANDLE* thread) {
  auto* start = new (std::nothrow) Start{body, parameter};
  if (!start) return false;
  // The count is raised before the thread exists, so a body that ends at once cannot take the
  // count below zero.
  InterlockedIncrement(&gRunning);
  *thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Counted, start, 0, nullptr));
  if (*thread) return true;
  InterlockedDecrement(&gRunning);
  delete start;
  return false;
}

bool SaverWorkersRunning() { return gRunning != 0; }
