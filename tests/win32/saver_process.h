// Starts the built Pictavo.scr as a separate process and watches it, pumping
// this thread's messages while it waits (the saver's windows may send
// messages to windows of the test).
#pragma once
#include <windows.h>

#include <functional>
#include <string>

std::string SaverPath();
// A program built beside the tests (a test double).
std::string TestProgramPath(const char* name);

class SaverProcess {
 public:
  SaverProcess() = default;
  SaverProcess(const SaverProcess&) = delete;
  SaverProcess& operator=(const SaverProcess&) = delete;
  ~SaverProcess();  // ends the process if the test left it running

  bool Start(const std::string& args, const std::string& program = SaverPath());
  // The exit code, or STILL_ACTIVE when it has not ended within timeoutMs.
  DWORD WaitExit(DWORD timeoutMs);
  bool Running();
  DWORD Id() const { return info_.dwProcessId; }

 private:
  PROCESS_INFORMATION info_ = {};
};

// Pumps messages until condition() holds or timeoutMs passes.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs);
void PumpFor(DWORD ms);

// A window of the saver's class with the given title (owned by pid when pid
// is not 0), searched among top-level windows or the children of parent.
HWND FindSaverWindow(const char* title, HWND parent = nullptr);
// A visible dialog of process pid, with the given title when there is one.
HWND FindDialogOf(DWORD pid, const char* title = nullptr);
