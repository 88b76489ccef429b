// Benchmark under Wine: what a slide change costs on a full-screen window,
// and how long it runs without a progress report (the saver can see a close
// only at a report or a message check).
//
//   slide_timing.exe [--slides N] [--target W H DEPTH] FILE...
//
// For each file prints, per phase of the change (decode, resample, display
// bitmap, compose and copy with effect 0), its time and the longest stretch
// between two progress reports, then the whole PrepareSlide and the change
// from the tick to the start of the effect. With --slides N it then shows
// the files in turn N times and prints the process's peak working set.
// --target prepares for a W x H area of colour depth DEPTH instead of the
// screen (the effects dialog's preview is 480 360 0).
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/back_buffer.h"
#include "effects/reveal_slide.h"
#include "effects/select_effect.h"
#include "imagelib/imagelib.h"
#include "saver/clock.h"
#include "saver/fit_to_target.h"
#include "saver/message_pump.h"
#include "saver/picture_formats.h"
#include "saver/prepare_slide.h"

namespace {

// The longest time between two reports, counting the start and the end of
// the phase as reports.
double gLast = 0;
double gLongest = 0;
int32_t gReports = 0;

int32_t Report(int32_t, int32_t) {
  const double now = NowMs();
  if (now - gLast > gLongest) gLongest = now - gLast;
  gLast = now;
  ++gReports;
  return 1;
}

struct Phase {
  double ms;
  double longest;
  int32_t reports;
};

template <typename Work>
Phase Time(Work work) {
  gLongest = 0;
  gReports = 0;
  const double start = NowMs();
  gLast = start;
  work();
  Report(0, 0);
  --gReports;
  return {gLast - start, gLongest, gReports};
}

void Print(const char* file, const char* phase, const Phase& p) {
  std::printf("%-28s %-22s %9.1f %11.1f %8d\n", file, phase, p.ms, p.longest, p.reports);
}

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  const char* other = std::strrchr(path, '/');
  if (other > slash) slash = other;
  return slash ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
  int slides = 0;
  int first = 1;
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN), forcedDepth = -1;
  for (;;) {
    if (first + 1 < argc && std::strcmp(argv[first], "--slides") == 0) {
      slides = std::atoi(argv[first + 1]);
      first += 2;
    } else if (first + 3 < argc && std::strcmp(argv[first], "--target") == 0) {
      w = std::atoi(argv[first + 1]);
      h = std::atoi(argv[first + 2]);
      forcedDepth = std::atoi(argv[first + 3]);
      first += 4;
    } else {
      break;
    }
  }
  if (first >= argc || w <= 0 || h <= 0) {
    std::fprintf(stderr, "usage: slide_timing.exe [--slides N] [--target W H DEPTH] FILE...\n");
    return 2;
  }
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "PictavoSlideTiming";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "timing", WS_POPUP | WS_VISIBLE, 0, 0, w, h,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  HDC dc = GetDC(window);
  const int depth = forcedDepth >= 0 ? forcedDepth : GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  BackBuffer back;
  CreateBackBuffer(back, dc, w, h);
  ReleaseDC(window, dc);
  EffectTarget target;
  target.backBuffer = back.dc;
  target.width = w;
  target.height = h;
  target.colourDepth = depth;
  target.quitFlag = &QuitFlag;
  target.pumpMessage = PumpMessage;
  target.pause = EffectPause;
  const EnabledEffectList none = {0, {}};
  const SlideTarget slideTarget = {window, w, h, static_cast<float>(w) / static_cast<float>(h), depth, true, true, false, false};
  ImgSetProgressCallback(Report);

  std::printf("target %d x %d, colour depth %d\n", w, h, depth);
  std::printf("%-28s %-22s %9s %11s %8s\n", "file", "phase", "ms", "longest ms", "reports");
  for (int i = first; i < argc; ++i) {
    const char* path = argv[i];
    const char* name = BaseName(path);
    // The phases one by one, as PrepareSlide runs them.
    uint8_t* pixels = nullptr;
    int32_t pw = 0, ph = 0;
    Print(name, "decode", Time([&] {
            ImgFile file = ImgOpenFile(path);
            pixels = FileTypeOf(path) == FileType::Jpeg ? ImgReadJpeg(file, &pw, &ph) : ImgReadBmp(file, &pw, &ph);
            ImgCloseFile(file);
          }));
    if (!pixels) continue;
    const Fit fit = FitToTarget(pw, ph, w, h, slideTarget.aspect, true, true);
    std::vector<uint8_t> scaled;
    if (fit.scale) {
      scaled.resize(3 * static_cast<size_t>(fit.width) * fit.height);
      Print(name, "resample", Time([&] {
              ImgResample(pixels, pw, ph, scaled.data(), fit.width, fit.height);
            }));
    }
    PreparedSlide made = {};
    Print(name, depth <= 8 ? "quantize and bitmap" : "display bitmap", Time([&] {
            made = fit.scale ? MakeDisplayBitmap(scaled.data(), fit.width, fit.height, window, depth)
                             : MakeDisplayBitmap(pixels, pw, ph, window, depth);
          }));
    ImgFreeBuffer(pixels);
    target.palette = made.palette;
    Print(name, "compose and copy", Time([&] { RevealSlide(made.bitmap, window, target, none); }));
    DeleteObject(made.bitmap);
    if (made.palette) DeleteObject(made.palette);

    // The whole change: PrepareSlide, then the reveal up to its first copy.
    PreparedSlide slide = {};
    const Phase prepare = Time([&] { slide = PrepareSlide(path, slideTarget); });
    Print(name, "PrepareSlide", prepare);
    target.palette = slide.palette;
    const Phase reveal = Time([&] { RevealSlide(slide.bitmap, window, target, none); });
    Print(name, "tick to effect", {prepare.ms + reveal.ms, prepare.longest > reveal.longest ? prepare.longest : reveal.longest,
                                   prepare.reports + reveal.reports});
    DeleteObject(slide.bitmap);
    if (slide.palette) DeleteObject(slide.palette);
    std::fflush(stdout);
  }

  if (slides > 0) {
    HPALETTE previous = nullptr;
    for (int n = 0; n < slides; ++n) {
      const char* path = argv[first + n % (argc - first)];
      const PreparedSlide slide = PrepareSlide(path, slideTarget);
      target.palette = slide.palette;
      if (slide.bitmap) RevealSlide(slide.bitmap, window, target, none);
      if (slide.bitmap) DeleteObject(slide.bitmap);
      if (previous) DeleteObject(previous);
      previous = slide.palette;
    }
    if (previous) DeleteObject(previous);
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("%d slides: peak working set %.1f MiB\n", slides,
                static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0);
  }
  ReleaseBackBuffer(back);
  DestroyWindow(window);
  return 0;
}
