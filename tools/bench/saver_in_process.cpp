/*
 * Creates the saver's full-screen window in this process and pumps its messages until the show
 * leaves Loading. The window comes back only if the show then reaches Slides mode.
 */
#include "tools/bench/saver_in_process.h"

#include <cstdio>

#include "host/host_state.h"
#include "host/saver_window.h"
#include "saver/show_state.h"

HostState gHost;

HWND StartSaverInProcess(const char* program) {
  gHost.instance = GetModuleHandleA(nullptr);
  RegisterSaverWindowClass();
  gHost.mainWindow = CreateWindowExA(WS_EX_TOPMOST, kSaverClassName, "Screen Saver",
                                     WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                     gHost.instance, nullptr);
  // The catalogue comes from a worker thread.
  MSG message;
  // The loop also stops when creation failed or GetMessage reports a quit or an error.
  while (gHost.mainWindow && Show.mode == ShowMode::Loading && GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Any other mode counts as failure, including Loading when a quit message ended the loop.
  if (!gHost.mainWindow || Show.mode != ShowMode::Slides) {
    std::fprintf(stderr, "%s: no slide show (no window, or no pictures in the settings' folder)\n", program);
    return nullptr;
  }
  return gHost.mainWindow;
}
