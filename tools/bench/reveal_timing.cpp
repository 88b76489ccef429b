// Benchmark under Wine: every reveal on a window of 1920 x 1080 unless told,
// with 1 ms timing asked for as the saver asks for it. For each effect prints
// its wall time, the sum of its pauses, its wall time without the pauses
// (what its drawing costs) and its numbers of copies, of pixels copied and
// of checks (those from the same pattern run through a recording canvas with
// the same random state). "Flushed" counts the pixels of the rectangle
// around the copies between two checks, summed: Wine sends a window's
// drawing to the X server as one such rectangle whenever a message check
// finds the window's thread idle.
//   reveal_timing.exe [WIDTH HEIGHT]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "effects/back_buffer.h"
#include "effects/fine_pauses.h"
#include "effects/patterns.h"
#include "effects/random15.h"
#include "effects/recording_canvas.h"
#include "effects/reveal_slide.h"
#include "effects/select_effect.h"
#include "saver/message_pump.h"

namespace {

// The reveal's milliseconds.
double TimedReveal(HBITMAP slide, HWND window, const EffectTarget& target) {
  const EnabledEffectList none = {0, {}};
  SeedRandom15(1);
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  RevealSlide(slide, window, target, none);
  QueryPerformanceCounter(&end);
  return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  const int w = argc == 3 ? std::atoi(argv[1]) : 1920, h = argc == 3 ? std::atoi(argv[2]) : 1080;
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "PictavoRevealTiming";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "PictavoRevealTiming", "timing", WS_POPUP | WS_VISIBLE, 0, 0, w, h,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  HDC dc = GetDC(window);
  BackBuffer back;
  CreateBackBuffer(back, dc, w, h);
  HBITMAP slide = CreateCompatibleBitmap(dc, w, h);
  HDC slideDc = CreateCompatibleDC(dc);
  HGDIOBJ oldSlide = SelectObject(slideDc, slide);
  PatBlt(slideDc, 0, 0, w, h, WHITENESS);
  SelectObject(slideDc, oldSlide);
  DeleteDC(slideDc);
  EffectTarget target;
  target.backBuffer = back.dc;
  target.width = w;
  target.height = h;
  target.colourDepth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  target.quitFlag = &QuitFlag;
  target.pumpMessage = PumpMessage;
  target.pause = EffectPause;
  EffectTarget drawingOnly = target;
  drawingOnly.pause = nullptr;
  ForcedEffect = 1;

  const bool finePauses = BeginFinePauses();
  std::printf("1 ms timing %s\n", finePauses ? "granted" : "refused");
  std::printf("effect  wall ms  pauses ms  draw ms  copies  copied Mpx  flushed Mpx  checks\n");
  for (int effect = 0; effect <= kEffectCount; ++effect) {
    CallLog log;
    RecordingCanvas recorder(log);
    SeedRandom15(1);
    RunPattern(effect, recorder, w, h);
    int pauses = 0, copies = 0;
    double pixels = 0, flushed = 0;
    RECT dirty = {};
    for (const CanvasCall& call : log.calls) {
      if (call.kind == CanvasCall::kPause) pauses += call.v[0];
      if (call.kind == CanvasCall::kCopy || call.kind == CanvasCall::kSlide) {
        ++copies;
        pixels += static_cast<double>(call.v[2]) * call.v[3];
        RECT copied, around;
        SetRect(&copied, call.v[0], call.v[1], call.v[0] + call.v[2], call.v[1] + call.v[3]);
        UnionRect(&around, &dirty, &copied);
        dirty = around;
      }
      if (call.kind == CanvasCall::kCheck || &call == &log.calls.back()) {
        flushed += static_cast<double>(dirty.right - dirty.left) * (dirty.bottom - dirty.top);
        SetRectEmpty(&dirty);
      }
    }
    CurrentEffect = effect;
    const double wall = TimedReveal(slide, window, target);
    const double drawing = TimedReveal(slide, window, drawingOnly);
    std::printf("%6d  %7.0f  %9d  %7.1f  %6d  %10.1f  %11.1f  %6d\n", effect, wall, pauses, drawing, copies,
                pixels / 1e6, flushed / 1e6, log.checks);
    std::fflush(stdout);
  }

  if (finePauses) EndFinePauses();
  DeleteObject(slide);
  ReleaseBackBuffer(back);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  return 0;
}
