// The effects dialog: which of the 40 effects the show may use, and a
// preview of any of them on the next picture of the catalogue.
#pragma once
#include <windows.h>

INT_PTR CALLBACK EffectsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
