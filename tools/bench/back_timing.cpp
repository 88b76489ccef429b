// Benchmark under Wine: Left and Right with "keys" in the real show, with
// the settings of the prefix's ss_pictv.ini (which should set keys=1): from
// the key to the end of the change it makes (the picture before, or the one
// after, prepared again and revealed).
//
//   back_timing.exe PRESSES
//
// Waits for the third slide, then presses Left and Right in turn PRESSES
// times each; prints each time, then the median of each key, and closes the
// saver as a key would.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "saver/clock.h"
#include "saver/show_state.h"
#include "tools/bench/saver_in_process.h"

namespace {

// Dispatches until three slides have been shown and no change is under way.
bool WaitForSlides(HWND window) {
  MSG message;
  while (ShowHistory.count < 3 || Show.changing || Show.revealWhenReady) {
    if (GetMessageA(&message, nullptr, 0, 0) <= 0 || !IsWindow(window)) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const long presses = argc == 2 ? std::atol(argv[1]) : 0;
  if (presses < 1) {
    std::fprintf(stderr, "usage: back_timing.exe PRESSES (1 or more)\n");
    return 2;
  }
  const HWND window = StartSaverInProcess("back_timing.exe");
  if (!window || !WaitForSlides(window)) return 2;
  std::vector<double> back, forward;
  for (long i = 0; i < presses; ++i) {
    for (WPARAM key : {VK_LEFT, VK_RIGHT}) {
      const double start = NowMs();
      SendMessageA(window, WM_KEYDOWN, key, 0);
      const double ms = NowMs() - start;
      (key == VK_LEFT ? back : forward).push_back(ms);
      std::printf("%-5s %8.1f ms\n", key == VK_LEFT ? "Left" : "Right", ms);
      std::fflush(stdout);
    }
  }
  PostMessageA(window, WM_KEYDOWN, 'A', 0);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  std::printf("Left median %.1f ms, Right median %.1f ms over %ld presses each\n", Median(back), Median(forward),
              presses);
  return 0;
}
