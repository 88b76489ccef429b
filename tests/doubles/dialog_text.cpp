// Reads, or sets, the text of a control in another program's dialog, for
// the end-to-end scripts:
//
//   dialog_text.exe "DIALOG TITLE" CONTROL-ID          prints the text
//   dialog_text.exe "DIALOG TITLE" CONTROL-ID TEXT     sets it, as typing would
//
// Exit status 1 when no such dialog or control is found within five seconds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: dialog_text \"DIALOG TITLE\" CONTROL-ID [TEXT]\n");
    return 2;
  }
  const int id = std::atoi(argv[2]);
  for (int attempt = 0; attempt < 50; ++attempt) {
    HWND dialog = FindWindowA(nullptr, argv[1]);
    HWND control = dialog ? GetDlgItem(dialog, id) : nullptr;
    if (control) {
      if (argc == 4) return SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3])) ? 0 : 1;
      char text[512] = {};
      SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
      std::printf("%s\n", text);
      return 0;
    }
    Sleep(100);
  }
  return 1;
}
