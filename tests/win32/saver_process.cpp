/*
 * Launches a program as a child process and watches it from the test thread. Start fills the
 * process information that Running, WaitExit, Id and the destructor read, and the destructor ends
 * a child still running with exit code 99. WaitFor dispatches this thread's messages between
 * checks of its condition, so the thread keeps answering messages that the child's windows send;
 * PumpFor and WaitExit use it.
 */
#include "tests/win32/saver_process.h"

std::string TestProgramPath(const char* name) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, length);
  // The executable's path is cut after its last backslash; with none, find_last_of gives npos,
  // npos + 1 is 0, and only name is returned.
  return dir.substr(0, dir.find_last_of('\\') + 1) + name;
}

std::string SaverPath() { return TestProgramPath("..\\..\\bin\\Pictavo.scr"); }

SaverProcess::~SaverProcess() {
  // A zero handle means no process was created, so there is nothing to end or close.
  if (!info_.hProcess) return;
  if (Running()) {
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool SaverProcess::Start(const std::string& args, const std::string& path) {
  // The path is quoted so that spaces in it survive, and a writable buffer is passed because
  // CreateProcessA may modify the command line.
  std::string commandLine = "\"" + path + "\" " + args;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  return CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info_) != 0;
}

DWORD SaverProcess::WaitExit(DWORD timeoutMs) {
  WaitFor([this] { return !Running(); }, timeoutMs);
  // If the call fails or the process is still running, the code stays STILL_ACTIVE.
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

// A zero timeout only polls: WAIT_TIMEOUT means the process handle is not yet signalled.
bool SaverProcess::Running() { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

void PumpFor(DWORD ms) {
  WaitFor([] { return false; }, ms);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (condition()) return true;
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap; the condition
    // is checked once even with a zero timeout.
    if (GetTickCount() - start >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

HWND FindSaverWindow(const char* title, HWND parent) {
  return FindWindowExA(parent, nullptr, "WindowsScreenSaverClass", title);
}

namespace {

struct DialogSearch {
  DWORD pid;
  const char* title;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char className[16] = {}, title[64] = {};
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, title, sizeof title);
  if (pid == search->pid && lstrcmpA(className, "#32770") == 0 && IsWindowVisible(window) &&
      (!search->title || lstrcmpA(title, search->title) == 0)) {
    search->found = window;
    // Returning FALSE stops the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindDialogOf(DWORD pid, const char* title) {
  DialogSearch search = {pid, title, nullptr};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
