// Benchmark: the cost of each transition pattern's own code, with a canvas
// that does nothing, on a target of 1920 x 1080 unless told. Prints one line
// per effect with the best time of several runs.
//   pattern_timing [WIDTH HEIGHT]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "effects/patterns.h"
#include "effects/random15.h"

namespace {

class NullCanvas : public Canvas {
 public:
  void Copy(int, int, int, int) override { ++calls; }
  void Slide(int, int, int, int, int, int) override { ++calls; }
  void Pause(int) override {}
  bool Check() override { return false; }
  long calls = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int w = argc == 3 ? std::atoi(argv[1]) : 1920, h = argc == 3 ? std::atoi(argv[2]) : 1080;
  std::printf("effect  best ms  canvas calls\n");
  double worst = 0;
  for (int effect = 0; effect <= kEffectCount; ++effect) {
    double best = 1e9;
    long calls = 0;
    for (int run = 0; run < 20; ++run) {
      NullCanvas canvas;
      SeedRandom15(1);
      auto start = std::chrono::steady_clock::now();
      RunPattern(effect, canvas, w, h);
      auto end = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
      calls = canvas.calls;
    }
    worst = std::max(worst, best);
    std::printf("%6d  %7.3f  %12ld\n", effect, best, calls);
  }
  std::printf("slowest: %.3f ms\n", worst);
  return 0;
}
