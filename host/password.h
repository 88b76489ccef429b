// The Windows 95 family's screen-saver password services, loaded at run time.
#pragma once
#include <windows.h>

void LoadPasswordProvider();
void UnloadPasswordProvider();
// Whether the saver may close now; asks the verifier at most once per 200 ms.
bool VerifySaverClose(HWND window);
void ChangeSaverPassword(HWND parent);
