// What the host and the saver offer each other. The saver supplies
// ScreenSaverProc, ScreenSaverConfigureDialog and RegisterSaverClasses; the
// host supplies DefaultSaverProc for whatever the saver does not consume, and
// tells whether the window is a preview.
#pragma once
#include <windows.h>

extern "C" {
__declspec(dllexport) LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
__declspec(dllexport) BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI RegisterSaverClasses(HINSTANCE instance);
LRESULT WINAPI DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

// True when the saver window was made inside a preview parent.
bool SaverInPreview();

// Supplied by the saver: whether one of its worker threads still runs (one
// held up by a file that does not answer). The host then ends the process
// without its exit handlers, which could wait for ever on what it holds.
bool SaverWorkersRunning();

// Resource number of the configuration dialog template.
constexpr int kConfigureDialogId = 2003;
