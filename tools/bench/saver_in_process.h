// The saver's full-screen window made in a benchmark's own process, run by
// the real host window procedure and controller with the settings of the
// prefix's ss_pictv.ini.
#pragma once
#include <windows.h>

// The window, or null when it cannot be made or shows no slides (no window,
// or no pictures in the settings' folder); a message then says which.
HWND StartSaverInProcess(const char* program);
