// Another application taking the foreground: shows a small window, brings it
// to the front, and ends when it is closed or after 20 seconds.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "PictavoForegroundWindow";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Foreground", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  SetForegroundWindow(window);
  const UINT_PTR timer = SetTimer(nullptr, 0, 20000, nullptr);
  MSG message;
  while (IsWindow(window) && GetMessageA(&message, nullptr, 0, 0) > 0 && message.message != WM_TIMER) {
    DispatchMessageA(&message);
  }
  KillTimer(nullptr, timer);
  if (IsWindow(window)) DestroyWindow(window);
  return 0;
}
