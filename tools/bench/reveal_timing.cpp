// Benchmark under Wine: every reveal on a 1920 x 1080 window, with 1 ms
// timing asked for as the saver asks for it. For each effect prints its wall
// time, the sum of its pauses and its numbers of copies and checks (those
// from the same pattern run through a recording canvas with the same random
// state).
#include <windows.h>

#include <cstdio>

#include "effects/back_buffer.h"
#include "effects/fine_pauses.h"
#include "effects/patterns.h"
#include "effects/random15.h"
#include "effects/recording_canvas.h"
#include "effects/reveal_slide.h"
#include "effects/select_effect.h"
#include "saver/message_pump.h"

int main() {
  const int w = 1920, h = 1080;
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
  const EnabledEffectList none = {0, {}};
  ForcedEffect = 1;

  const bool finePauses = BeginFinePauses();
  std::printf("1 ms timing %s\n", finePauses ? "granted" : "refused");
  std::printf("effect  wall ms  pauses ms  copies  checks\n");
  for (int effect = 0; effect <= kEffectCount; ++effect) {
    CallLog log;
    RecordingCanvas recorder(log);
    SeedRandom15(1);
    RunPattern(effect, recorder, w, h);
    int pauses = 0, copies = 0;
    for (const CanvasCall& call : log.calls) {
      if (call.kind == CanvasCall::kPause) pauses += call.v[0];
      if (call.kind == CanvasCall::kCopy || call.kind == CanvasCall::kSlide) ++copies;
    }
    CurrentEffect = effect;
    SeedRandom15(1);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    RevealSlide(slide, window, target, none);
    QueryPerformanceCounter(&end);
    const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    std::printf("%6d  %7.0f  %9d  %6d  %6d\n", effect, ms, pauses, copies, log.checks);
    std::fflush(stdout);
  }

  if (finePauses) EndFinePauses();
  DeleteObject(slide);
  ReleaseBackBuffer(back);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  return 0;
}
