// Looks up an entry of a module loaded at run time as a typed function pointer.
#pragma once
#include <windows.h>

template <typename Function>
Function ProcAddress(HMODULE module, const char* name) {
  // The detour through a plain function pointer type says that the cast of
  // GetProcAddress's generic pointer is meant.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
