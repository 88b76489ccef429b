// Test double of winmm.dll's timer-resolution calls, loaded instead of the
// system's (WINEDLLOVERRIDES=winmm=n) by a saver copied beside it. Each call
// appends "begin N" or "end N" to "winmm.log" beside this DLL and succeeds.
#define WIN32_LEAN_AND_MEAN  // no declarations of the functions this file defines
#include <windows.h>

#include <string>

namespace {

void Record(const char* call, UINT period) {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&Record), &self);
  char path[MAX_PATH];
  std::string log(path, GetModuleFileNameA(self, path, MAX_PATH));
  log = log.substr(0, log.find_last_of('\\') + 1) + "winmm.log";
  HANDLE file = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string line = std::string(call) + " " + std::to_string(period) + "\n";
  DWORD written;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" __declspec(dllexport) UINT WINAPI timeBeginPeriod(UINT period) {
  Record("begin", period);
  return 0;
}

extern "C" __declspec(dllexport) UINT WINAPI timeEndPeriod(UINT period) {
  Record("end", period);
  return 0;
}
