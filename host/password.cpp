/*
 * Manages the optional password verifier on the 95 family: loading reads the desktop setting and
 * fetches the verifier, unloading frees it, and VerifySaverClose consults it before the saver may
 * close. The shared HostState carries the module, the verifier, the dialog and closing flags and
 * the last check time; loading must run before VerifySaverClose can ask for a password.
 */
#include "host/password.h"

#include "host/host_state.h"
#include "host/proc_address.h"

namespace {

using PwdChangePasswordFn = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);

void TellScreenSaverRunning(BOOL running) {
  BOOL previous = FALSE;
  // Reports to the system whether the saver is running, as the verifier is loaded or released.
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running, &previous, 0);
}

}  // namespace

void UnloadPasswordProvider() {
  if (!gHost.windows95) return;
  if (gHost.passwordModule) {
    FreeLibrary(gHost.passwordModule);
    gHost.passwordModule = nullptr;
  }
  if (gHost.verifier) {
    gHost.verifier = nullptr;
    // Only a loaded verifier reported running, so only then is not-running reported.
    TellScreenSaverRunning(FALSE);
  }
}

void LoadPasswordProvider() {
  if (!gHost.windows95) return;
  // Reloading first releases any earlier module so its handle is not lost.
  if (gHost.passwordModule) UnloadPasswordProvider();
  HKEY key;
  if (RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key) != ERROR_SUCCESS) return;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
          ERROR_SUCCESS &&
      value != 0) {
    gHost.passwordModule = LoadLibraryA("PASSWORD.CPL");
    if (gHost.passwordModule) {
      gHost.verifier =
          ProcAddress<VerifyScreenSavePwdFn>(gHost.passwordModule, "VerifyScreenSavePwd");
      if (gHost.verifier) {
        TellScreenSaverRunning(TRUE);
      } else {
        // A module without the entry is freed again; the verifier is null then, so nothing is
        // reported.
        UnloadPasswordProvider();
      }
    }
  }
  RegCloseKey(key);
}

bool VerifySaverClose(HWND window) {
  // Refuses while a dialog is already up or a close is under way, so repeated input cannot stack
  // dialogs.
  if (gHost.SaverVerifying || gHost.SaverShutdown) return false;
  if (!gHost.verifier) {
    gHost.SaverShutdown = true;
    return true;
  }
  if (VerifiedRecently(gHost.lastVerification, GetTickCount())) return false;

  gHost.SaverVerifying = true;
  // Timer ticks queued while the dialog comes up would only be stale.
  MSG dropped;
  for (int i = 0; i < 2; ++i) PeekMessageA(&dropped, window, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD);
  // The window's handler for the private message decides; a nonzero reply lets the saver close.
  gHost.SaverShutdown = SendMessageA(window, SaverVerifyMessage, 0, 0) != 0;
  gHost.SaverVerifying = false;

  // Hides the pointer again after a refused check.
  if (!gHost.SaverShutdown) SetCursor(nullptr);
  // Stamping the time after the dialog makes a close within 200 ms of it be refused without
  // asking.
  gHost.lastVerification = GetTickCount();
  return gHost.SaverShutdown;
}

void ChangeSaverPassword(HWND parent) {
  HMODULE mpr = LoadLibraryA("MPR.DLL");
  if (!mpr) return;
  auto change = ProcAddress<PwdChangePasswordFn>(mpr, "PwdChangePasswordA");
  // Failing to load the module or find the entry does nothing.
  if (change) change("SCRSAVE", parent, 0, nullptr);
  FreeLibrary(mpr);
}
