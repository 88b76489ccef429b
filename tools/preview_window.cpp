// Development tool: shows the saver's preview the way the display settings
// do, inside a parent window with a client area of 152 x 112 pixels.
//
//   preview_window.exe PATH\Pictavo.scr
//
// Closing the window, or Escape, ends the preview.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Escape destroys the frame, and WM_DESTROY posts the quit that ends the message loop in main;
// both messages still reach the default handling.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) DestroyWindow(window);
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: preview_window PATH\\Pictavo.scr\n");
    return 2;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA frameClass = {};
  frameClass.lpfnWndProc = FrameProc;
  frameClass.hInstance = instance;
  frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  frameClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  frameClass.lpszClassName = "PictavoPreviewFrame";
  RegisterClassA(&frameClass);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  // 152 x 112 is the client size; AdjustWindowRect grows it by the caption and border so the saver
  // gets exactly that area.
  RECT frame = {0, 0, 152, 112};
  AdjustWindowRect(&frame, style, FALSE);
  HWND window = CreateWindowExA(0, "PictavoPreviewFrame", "Pictavo preview", style, 100, 100,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;

  // The saver receives "/p" and this window's handle in decimal, the form a preview host passes;
  // CreateProcessA may modify the command line, so it gets the string's writable buffer.
  std::string commandLine = "\"" + std::string(argv[1]) + "\" /p " + std::to_string(reinterpret_cast<uintptr_t>(window));
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION saver = {};
  if (!CreateProcessA(argv[1], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &saver)) {
    std::fprintf(stderr, "preview_window: cannot start %s\n", argv[1]);
    DestroyWindow(window);
    return 1;
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The saver is given up to five seconds to exit on its own; it is not terminated, and the tool
  // returns 0 either way.
  WaitForSingleObject(saver.hProcess, 5000);
  CloseHandle(saver.hThread);
  CloseHandle(saver.hProcess);
  return 0;
}
