// The program's entry: reads the screen-saver mode from the command line and
// runs the configuration dialog, the saver window or the password change.
#include <windows.h>
#include <commctrl.h>

#include "host/command_line.h"
#include "host/exception_guard.h"
#include "host/host_state.h"
#include "host/password.h"
#include "host/saver_hooks.h"
#include "host/saver_window.h"
#include "host/windows_family.h"

HostState gHost;

namespace {

HWND AsWindow(uint32_t handle) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)); }

HWND WindowOrForeground(uint32_t handle) {
  HWND window = AsWindow(handle);
  return handle != 0 && IsWindow(window) ? window : GetForegroundWindow();
}

int RunConfigureDialog(HWND parent) {
  if (!RegisterSaverClasses(gHost.instance)) return FALSE;
  // The manifest asks for the common controls of version 6, which Windows XP
  // gives a dialog's buttons and edits only once the process has loaded them.
  InitCommonControls();
  return static_cast<int>(DialogBoxParamA(gHost.instance, MAKEINTRESOURCEA(kConfigureDialogId), parent,
                                          reinterpret_cast<DLGPROC>(ScreenSaverConfigureDialog), 0));
}

int SaverMain(const char* args) {
  gHost.windows95 = IsWindows95Family();
  SaverCommand command = ParseSaverCommand(args);
  switch (command.mode) {
    case SaverMode::ConfigureNoParent:
      return RunConfigureDialog(nullptr);
    case SaverMode::Configure:
      return RunConfigureDialog(WindowOrForeground(command.handle));
    case SaverMode::FullScreen:
      return RunSaverWindow(nullptr);
    case SaverMode::Preview:
      if (command.handle == 0 || !IsWindow(AsWindow(command.handle))) return -1;
      return RunSaverWindow(AsWindow(command.handle));
    case SaverMode::ChangePassword:
      if (!gHost.windows95) return -1;
      ChangeSaverPassword(WindowOrForeground(command.handle));
      return 0;
    case SaverMode::Invalid:
      break;
  }
  return -1;
}

void ClearScreenSaverRunning() {
  if (!gHost.windows95) return;
  BOOL previous = FALSE;
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, &previous, 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  gHost.instance = instance;
  const auto code =
      static_cast<UINT>(RunGuarded(SaverMain, SkipProgramName(GetCommandLineA()), -1, ClearScreenSaverRunning));
  if (SaverWorkersRunning()) TerminateProcess(GetCurrentProcess(), code);
  ExitProcess(code);
}
