// GCC's win32 thread layer (the run-time's mutexes, the unwinder's frame
// registry) makes its semaphores with CreateSemaphoreW, which on the Windows
// 95 family is a stub that fails: a lock that ever had to wait would then
// not lock at all. This file answers the program's import of it with the
// ANSI call, which every Windows has; linked into the program itself, it
// comes before the import library.
#include <windows.h>

namespace {

HANDLE WINAPI CreateSemaphoreAnsi(LPSECURITY_ATTRIBUTES security, LONG initial, LONG maximum, LPCWSTR name) {
  char ansi[MAX_PATH] = {};
  if (name && !WideCharToMultiByte(CP_ACP, 0, name, -1, ansi, sizeof ansi, nullptr, nullptr)) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  return CreateSemaphoreA(security, initial, maximum, name ? ansi : nullptr);
}

}  // namespace

// The slot through which the run-time calls CreateSemaphoreW.
extern "C" {
extern decltype(&CreateSemaphoreAnsi) const CreateSemaphoreWSlot __asm__("__imp__CreateSemaphoreW@16");
decltype(&CreateSemaphoreAnsi) const CreateSemaphoreWSlot = CreateSemaphoreAnsi;
}
