// How the options dialog of a running Pictavo.scr /c answers while it
// counts: from another process, it sends the dialog an empty message every
// few milliseconds (SendMessageTimeout) and notes the longest wait for the
// answer, while it reads the count field.
//
//   dialog_latency.exe "DIALOG TITLE"
//
// Prints, for the count under way when it starts, the time until the count
// is complete and the longest answer; then for a second count (the "recurse"
// box clicked off and on again) the same; then the time from Cancel to the
// dialog's end.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "resources/resource.h"
#include "saver/clock.h"

namespace {

constexpr UINT kTimeoutMs = 10000;

bool Counted(HWND dialog) {
  char label[64] = {};
  DWORD_PTR ignored;
  SendMessageTimeoutA(GetDlgItem(dialog, IDC_FOUND_LABEL), WM_GETTEXT, sizeof label, reinterpret_cast<LPARAM>(label),
                      SMTO_NORMAL, kTimeoutMs, &ignored);
  return std::strcmp(label, "Image files found :") == 0;
}

// Waits for the count to be complete, sending the dialog an empty message
// every 5 ms; prints the time taken and the longest answer, with when it
// came.
void Follow(HWND dialog, const char* what) {
  const double start = NowMs();
  double longest = 0, when = 0;
  do {
    const double before = NowMs();
    DWORD_PTR ignored;
    SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &ignored);
    const double answer = NowMs() - before;
    if (answer > longest) {
      longest = answer;
      when = before - start;
    }
    Sleep(5);
  } while (!Counted(dialog) && NowMs() - start < 600000);
  char count[32] = {};
  GetDlgItemTextA(dialog, IDC_FOUND, count, sizeof count);
  std::printf("%-30s %9.0f ms to count %s, longest answer %6.1f ms (at %.0f ms)\n", what, NowMs() - start, count,
              longest, when);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_latency \"DIALOG TITLE\"\n");
    return 2;
  }
  HWND dialog = nullptr;
  for (int attempt = 0; attempt < 1000 && !dialog; ++attempt) {
    dialog = FindWindowA(nullptr, argv[1]);
    Sleep(10);
  }
  if (!dialog) {
    std::fprintf(stderr, "dialog_latency: no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  // The first answer comes once the dialog has set itself up.
  DWORD_PTR ignored;
  SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &ignored);
  Follow(dialog, "the first count");
  PostMessageA(GetDlgItem(dialog, IDC_RECURSE), BM_CLICK, 0, 0);
  Sleep(50);
  PostMessageA(GetDlgItem(dialog, IDC_RECURSE), BM_CLICK, 0, 0);
  Follow(dialog, "a count after a box");
  // Cancel in the middle of a count: once more off and on, then Cancel.
  PostMessageA(GetDlgItem(dialog, IDC_RECURSE), BM_CLICK, 0, 0);
  PostMessageA(GetDlgItem(dialog, IDC_RECURSE), BM_CLICK, 0, 0);
  Sleep(100);
  const double cancel = NowMs();
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  while (IsWindow(dialog) && NowMs() - cancel < 600000) Sleep(1);
  std::printf("%-30s %9.1f ms\n", "Cancel to the dialog's end", NowMs() - cancel);
  return 0;
}
