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

// Resource number of the configuration dialog template.
constexpr int kConfigureDialogId = 2003;
