// Benchmark under Wine: the slide change as the real show makes it, from
// the slide timer's tick to the end of a reveal without an effect (its one
// copy to the screen), with the settings of the prefix's ss_pictv.ini. With
// "prefetch" the tick finds the slide prepared during the delay; a tick that
// must wait for the worker counts until the reveal it waited for.
//
//   tick_timing.exe CHANGES
//
// Prints each change's time, then the median and the longest, and closes
// the saver as a key would. The first change (nothing prepared before it)
// is printed but not counted.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "saver/prefetch.h"
#include "saver/show_state.h"
#include "saver/clock.h"
#include "tools/bench/saver_in_process.h"

int main(int argc, char** argv) {
  const long changes = argc == 2 ? std::atol(argv[1]) : 0;
  if (changes < 2) {
    std::fprintf(stderr, "usage: tick_timing.exe CHANGES (2 or more)\n");
    return 2;
  }
  const HWND window = StartSaverInProcess("tick_timing.exe");
  if (!window) return 2;

  std::vector<double> times;
  double tick = 0;  // when the tick a change waits on was dispatched; 0: none
  MSG message;
  while (static_cast<long>(times.size()) < changes && GetMessageA(&message, nullptr, 0, 0) > 0) {
    const bool isTick = message.message == WM_TIMER && message.hwnd == window && message.wParam == kSlideTimer;
    const bool isDone = message.message == kPrefetchDone && message.hwnd == window;
    const double start = NowMs();
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (isTick) tick = start;
    // The change has ended when the dispatch of its tick, or of the worker's
    // message it waited for, returns with no change waiting.
    if ((isTick || isDone) && tick != 0 && !Show.revealWhenReady) {
      times.push_back(NowMs() - tick);
      std::printf("change %2zu: %8.1f ms\n", times.size(), times.back());
      std::fflush(stdout);
      tick = 0;
    }
  }
  PostMessageA(window, WM_KEYDOWN, 'A', 0);
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  std::vector<double> counted(times.begin() + 1, times.end());
  std::sort(counted.begin(), counted.end());
  std::printf("median %.1f ms, longest %.1f ms over %zu changes\n", counted[counted.size() / 2], counted.back(),
              counted.size());
  return 0;
}
