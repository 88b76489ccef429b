/*
 * Runs the given work on a new thread and blocks until it ends: with a Win32 thread and an
 * infinite wait on Windows, and elsewhere with std::thread and join.
 */
#include "tests/unit/other_thread.h"

#ifdef _WIN32
#include <windows.h>

namespace {

DWORD WINAPI Run(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}

}  // namespace

void RunOnOtherThread(const std::function<void()>& work) {
  HANDLE thread = CreateThread(nullptr, 0, Run, const_cast<std::function<void()>*>(&work), 0, nullptr);
  if (!thread) return;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}
#else
#include <thread>

void RunOnOtherThread(const std::function<void()>& work) { std::thread(work).join(); }
#endif
