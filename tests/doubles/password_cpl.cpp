// Test double of the platform's screen-saver password verifier, built as
// PASSWORD.CPL. Each call appends one line to "verify.log" beside this DLL;
// the answer is the first character of "verify.answer" there: '1' accepts,
// anything else (or no file) refuses.
#include <windows.h>

#include <string>

namespace {

std::string BesideThisModule(const char* name) {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&BesideThisModule), &self);
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  std::string dir(path, length);
  return dir.substr(0, dir.find_last_of('\\') + 1) + name;
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND) {
  HANDLE log = CreateFileA(BesideThisModule("verify.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log != INVALID_HANDLE_VALUE) {
    DWORD written;
    WriteFile(log, "verify\n", 7, &written, nullptr);
    CloseHandle(log);
  }
  char answer = '0';
  HANDLE file = CreateFileA(BesideThisModule("verify.answer").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD read;
    ReadFile(file, &answer, 1, &read, nullptr);
    CloseHandle(file);
  }
  return answer == '1';
}
