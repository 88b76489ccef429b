// Benchmark under Wine: the show as it runs, with the settings of the
// prefix's ss_pictv.ini, for a number of seconds from its first slide
// brought on (its first frame with "motion", else its first slide change):
// with "motion" the frames drawn a second and the work of each on the
// window's thread (from the frame timer's message to the end of its
// dispatch), and the processor time the whole process took, as a share of
// one core.
//
//   frame_timing.exe SECONDS
//
// Prints one line of figures, then closes the saver as a key would.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "saver/clock.h"
#include "saver/show_state.h"
#include "tools/bench/saver_in_process.h"

namespace {

double ProcessCpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc == 2 ? std::atof(argv[1]) : 0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: frame_timing.exe SECONDS\n");
    return 2;
  }
  const HWND window = StartSaverInProcess("frame_timing.exe");
  if (!window) return 2;

  std::vector<double> work;
  long changes = 0;
  double start = 0, cpuStart = 0;  // from the first change on
  MSG message;
  while ((start == 0 || NowMs() - start < seconds * 1000) && GetMessageA(&message, nullptr, 0, 0) > 0) {
    const bool frame = message.message == WM_TIMER && message.hwnd == window && message.wParam == kMotionTimer;
    const bool change = message.message == WM_TIMER && message.hwnd == window && message.wParam == kSlideTimer;
    if ((frame || (change && !Show.motion)) && start == 0) {
      start = NowMs();
      cpuStart = ProcessCpuMs();
    }
    if (start == 0) {
      DispatchMessageA(&message);
      continue;
    }
    changes += change;
    const double before = NowMs();
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (frame) work.push_back(NowMs() - before);
  }
  const double elapsed = NowMs() - start, cpu = ProcessCpuMs() - cpuStart;
  PostMessageA(window, WM_KEYDOWN, 'A', 0);
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  std::sort(work.begin(), work.end());
  auto at = [&work](double share) { return work.empty() ? 0.0 : work[static_cast<size_t>(share * (work.size() - 1))]; };
  const auto over20 = work.end() - std::upper_bound(work.begin(), work.end(), 20.0);
  std::printf("fps %.1f frames %zu changes %ld frame-ms median %.1f p95 %.1f max %.1f over-20-ms %ld saver-cpu %.0f%%\n",
              1000.0 * static_cast<double>(work.size()) / elapsed, work.size(), changes, at(0.5), at(0.95), at(1.0),
              static_cast<long>(over20), 100.0 * cpu / elapsed);
  return 0;
}
