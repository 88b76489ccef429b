// Development tool: presses a button of a running program's dialog, as a
// click would, for scripts that drive the saver's dialogs (the screenshots).
//
//   press_button.exe "DIALOG TITLE" CONTROL-ID
//
// Exit status 0 once the press is posted, 1 when no such dialog or control
// is found within five seconds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: press_button \"DIALOG TITLE\" CONTROL-ID\n");
    return 2;
  }
  const int id = std::atoi(argv[2]);
  for (int attempt = 0; attempt < 50; ++attempt) {
    HWND dialog = FindWindowA(nullptr, argv[1]);
    HWND button = dialog ? GetDlgItem(dialog, id) : nullptr;
    if (button) return PostMessageA(button, BM_CLICK, 0, 0) ? 0 : 1;
    Sleep(100);
  }
  std::fprintf(stderr, "press_button: no control %d in a window titled \"%s\"\n", id, argv[1]);
  return 1;
}
