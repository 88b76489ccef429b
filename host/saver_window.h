// The saver window: its procedure, which pre-processes every message before
// the saver's ScreenSaverProc sees it, and the loop that runs it.
#pragma once
#include <windows.h>

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the saver window's class (kSaverClassName, with SaverWindowProc)
// for gHost.instance; false when it cannot be, or is already registered.
bool RegisterSaverWindowClass();

// Full screen without a parent, preview inside one. Returns the quit
// message's value, 0 when another full-screen saver already runs, and -1
// when the window cannot be made.
int RunSaverWindow(HWND parent);
