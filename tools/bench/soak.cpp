// A long run of the slide show: the real host window procedure and
// controller in this process, with the settings of the prefix's
// ss_pictv.ini, counting the GDI objects the saver holds (an accounting layer
// over the creation and deletion calls, since Wine keeps no count per
// process) and the process's private memory.
//
//   soak.exe SLIDES EVERY [--check] [--no-pauses]
//
// Prints a line at the start, every EVERY slide changes and at the end, then
// closes the saver as a key would. With --check the exit status is 1 when the objects (beyond
// the next slide's section that the prefetch worker may hold) or the memory grew between the
// first report and the last, when an object was
// deleted twice or never, or when anything is left after the close. With
// --no-pauses the effects run without their pauses (the test's short soak,
// which counts objects, not time).
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "saver/settings.h"
#include "saver/show_state.h"
#include "tests/win32/gdi_accounting.h"
#include "tools/bench/saver_in_process.h"

namespace {

// Private memory may wander this much between reports without growing.
constexpr double kMemorySlackMiB = 8;

// The commit charge: the private memory Windows reports as PrivateUsage,
// which Wine leaves at 0.
double PrivateMiB() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PagefileUsage) / 1048576.0;
}

struct Report {
  long slides;
  int64_t objects;
  double memory;
};

Report Take(long slides) { return {slides, GdiAccounting().live, PrivateMiB()}; }

void Print(const Report& report) {
  std::printf("%8ld %12lld %14.1f   %s\n", report.slides, static_cast<long long>(report.objects), report.memory,
              LiveGdiObjects().c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak.exe SLIDES EVERY [--check] [--no-pauses]\n");
    return 2;
  }
  const long slides = std::atol(argv[1]), every = std::atol(argv[2]);
  bool check = false, pauses = true;
  for (int i = 3; i < argc; ++i) {
    check = check || std::strcmp(argv[i], "--check") == 0;
    pauses = pauses && std::strcmp(argv[i], "--no-pauses") != 0;
  }
  if (slides <= 0 || every <= 0 || !InstallGdiAccounting()) return 2;
  const int64_t objectsBefore = GdiAccounting().live;

  const HWND window = StartSaverInProcess("soak.exe");
  if (!window) return 2;
  if (!pauses) {
    for (MonitorSlides& monitor : Show.monitors) monitor.target.pause = nullptr;
  }

  std::printf("  slides  GDI objects  private MiB   live objects\n");
  // Before the first change; flatness is judged from the first report on,
  // once the slide bitmaps and the decoder's memory are in use.
  Print(Take(0));
  long changes = 0;
  Report first = {}, last = {};
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    const bool tick = message.message == WM_TIMER && message.hwnd == window && message.wParam == kSlideTimer;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (!tick) continue;
    if (++changes % every == 0 || changes == slides) {
      last = Take(changes);
      if (changes == every) first = last;
      Print(last);
    }
    if (changes == slides) PostMessageA(window, WM_KEYDOWN, 'A', 0);
  }
  const GdiAccount end = GdiAccounting();
  std::printf("after the close: %lld objects left (%s), %lld deleted twice or never made\n",
              static_cast<long long>(end.live - objectsBefore), LiveGdiObjects().c_str(),
              static_cast<long long>(end.strange));
  if (!check) return 0;
  // With prefetch the worker may hold the next slide's DIB section at one
  // report and not yet at the other; a leak grows by one or more a slide.
  const int64_t inFlight = Settings.prefetch != 0 ? 1 : 0;
  const int64_t grown = last.objects - first.objects;
  const bool flat = grown <= inFlight && grown >= -inFlight && last.memory - first.memory <= kMemorySlackMiB;
  return flat && end.live == objectsBefore && end.strange == 0 ? 0 : 1;
}
