// The effect engine on a real window under Wine: what each reveal leaves on
// the window, the caption, the palette step, and a window that goes away in
// the middle of an effect.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "effects/back_buffer.h"
#include "effects/patterns.h"
#include "effects/random15.h"
#include "effects/recording_canvas.h"
#include "effects/reveal_slide.h"
#include "effects/select_effect.h"
#include "saver/message_pump.h"
#include "tests/win32/window_pixels.h"

namespace {

constexpr int kW = 200;
constexpr int kH = 150;
constexpr COLORREF kBefore = RGB(255, 0, 255);  // what the window shows before a reveal

// Slide the nested reveal shows when TargetProc gets kNestedReveal during an outer reveal's
// message checks.
HBITMAP gNestedSlide = nullptr;
constexpr UINT kNestedReveal = WM_APP + 1;
// The target the tests' window draws with, as an owner keeps it.
BackBuffer gBack;
EffectTarget gTarget;
// No effects enabled: each test sets CurrentEffect itself, with ForcedEffect set by SetUp.
const EnabledEffectList kNoneEnabled = {0, {}};

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // What the controller does: release the back buffer, post the quit.
      gTarget.backBuffer = nullptr;
      ReleaseBackBuffer(gBack);
      PostQuitMessage(0);
      return 0;
    case kNestedReveal:
      // Runs a whole reveal from inside the outer reveal's message pumping.
      RevealSlide(gNestedSlide, window, gTarget, kNoneEnabled);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased so nothing paints over what PaintWindow and the reveals
      // drew.
      return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A slide whose pixel (x, y) has a colour of its own.
COLORREF SlideColour(int x, int y, int salt) { return RGB((x * 5 + salt) & 0xFF, (y * 7) & 0xFF, (x + y + 128) & 0xFF); }

// Drawn pixel by pixel on a screen-compatible bitmap, deselected before its DC is deleted; the
// caller deletes the bitmap.
HBITMAP MakeSlide(HDC screen, int w, int h, int salt) {
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(dc, x, y, SlideColour(x, y, salt));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = TargetProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PictavoEffectTarget";
    // Result ignored: from the second SetUp on the class already exists, and CreateWindowExA uses
    // that registration.
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(WS_EX_TOPMOST, "PictavoEffectTarget", "effects", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    HDC dc = GetDC(window_);
    ASSERT_TRUE(CreateBackBuffer(gBack, dc, kW, kH));
    ReleaseDC(window_, dc);
    // Reset in full so that a caption or colour depth set by an earlier test does not carry over.
    gTarget = EffectTarget{};
    gTarget.backBuffer = gBack.dc;
    gTarget.width = kW;
    gTarget.height = kH;
    gTarget.colourDepth = 24;
    // The engine sees the quit through this pointer and checks messages through PumpMessage, which
    // the destroy and nested-reveal tests rely on.
    gTarget.quitFlag = &QuitFlag;
    gTarget.pumpMessage = PumpMessage;
    QuitFlag = 0;
    ForcedEffect = 1;  // as in the effects dialog: the test names the effect
  }

  void TearDown() override {
    // A test may already have closed the window.
    if (IsWindow(window_)) DestroyWindow(window_);
    gTarget.backBuffer = nullptr;
    ReleaseBackBuffer(gBack);
    // The destruction posted a quit; it must not reach the next test.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    QuitFlag = 0;
    ForcedEffect = 0;
  }

  void PaintWindow(COLORREF colour) {
    HDC dc = GetDC(window_);
    RECT all = {0, 0, kW, kH};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(window_, dc);
  }

  std::vector<COLORREF> ReadWindow() { return ReadWindowPixels(window_, 0, 0, kW, kH); }

  HWND window_ = nullptr;
};

// Pixels of the target that the pattern's rectangles reach, from the pattern
// code itself run through a recording canvas with the same random state.
std::vector<bool> Covered(int effect, uint32_t seed) {
  CallLog log;
  RecordingCanvas canvas(log);
  // Same seed as before the reveal, so the pattern draws the same random rectangles and the mask
  // matches what the window received.
  SeedRandom15(seed);
  RunPattern(effect, canvas, kW, kH);
  return ReachedPixels(log.calls, kW, kH);
}

// Slides are centred: for 150 x 100, x0 = (200 - 150) / 2 = 25 and y0 = 25. For 251 x 181, x0 =
// -25 and y0 = -15, so the slide is cropped. Where the pattern reached, pixels inside the slide
// show its colour and those outside are black; elsewhere kBefore remains.
TEST_F(EngineTest, EveryRevealLeavesTheComposedSlideWhereItsRectanglesReach) {
  HDC screen = GetDC(nullptr);
  struct SlideCase {
    int w, h;
  };
  for (SlideCase slide : {SlideCase{150, 100}, SlideCase{251, 181}}) {
    HBITMAP bitmap = MakeSlide(screen, slide.w, slide.h, 0);
    const int x0 = (kW - slide.w) / 2, y0 = (kH - slide.h) / 2;
    for (int effect = 0; effect <= kEffectCount; ++effect) {
      PaintWindow(kBefore);
      CurrentEffect = effect;
      SeedRandom15(7);
      RevealSlide(bitmap, window_, gTarget, kNoneEnabled);
      const std::vector<COLORREF> pixels = ReadWindow();
      const std::vector<bool> covered = Covered(effect, 7);
      int wrong = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const int sx = x - x0, sy = y - y0;
          const bool inSlide = sx >= 0 && sy >= 0 && sx < slide.w && sy < slide.h;
          const COLORREF expected = !covered[y * kW + x] ? kBefore : inSlide ? SlideColour(sx, sy, 0) : RGB(0, 0, 0);
          // Reports at most three wrong pixels per effect and slide size.
          if (pixels[y * kW + x] != expected && wrong++ < 3) {
            ADD_FAILURE() << "effect " << effect << " slide " << slide.w << "x" << slide.h << " pixel (" << x << ", "
                          << y << ") is " << std::hex << pixels[y * kW + x] << ", expected " << expected;
          }
        }
      }
    }
    DeleteObject(bitmap);
  }
  ReleaseDC(nullptr, screen);
}

// With a caption, the top 20 rows hold no slide pixel and more than 20 white ones. Without one
// they are all slide, and row 20 is the slide's in both cases.
TEST_F(EngineTest, TheCaptionBarLiesOverTheTopRows) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = MakeSlide(screen, kW, kH, 0);
  ReleaseDC(nullptr, screen);
  for (const char* caption : {"C:\\pictures\\slide.jpg", static_cast<const char*>(nullptr)}) {
    gTarget.caption = caption;
    CurrentEffect = 0;
    RevealSlide(bitmap, window_, gTarget, kNoneEnabled);
    const std::vector<COLORREF> pixels = ReadWindow();
    int white = 0, slide = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < kW; ++x) {
        const COLORREF p = pixels[y * kW + x];
        white += p == RGB(255, 255, 255);
        slide += p == SlideColour(x, y, 0);
      }
    }
    if (caption) {
      EXPECT_GT(white, 20) << "the name's letters";
      EXPECT_EQ(slide, 0) << "the bar covers the picture";
    } else {
      EXPECT_EQ(slide, kW * 20) << "no bar without a caption";
    }
    EXPECT_EQ(pixels[20 * kW + 5], SlideColour(5, 20, 0));
  }
  DeleteObject(bitmap);
}

TEST_F(EngineTest, OnAPaletteDisplayTheWindowGoesBlackFirst) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = MakeSlide(screen, kW, kH, 0);
  ReleaseDC(nullptr, screen);
  // Both depth 8 and depth 0 lead to the palette step; the window, painted kBefore, must end all
  // black.
  for (int depth : {8, 0}) {
    gTarget.colourDepth = depth;
    PaintWindow(kBefore);
    CurrentEffect = 41;  // a number no pattern has: only the palette step draws
    RevealSlide(bitmap, window_, gTarget, kNoneEnabled);
    for (COLORREF p : ReadWindow()) ASSERT_EQ(p, RGB(0, 0, 0)) << "depth " << depth;
  }
  DeleteObject(bitmap);
}

TEST_F(EngineTest, NothingHappensOnceTheQuitHasBeenSeen) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = MakeSlide(screen, kW, kH, 0);
  ReleaseDC(nullptr, screen);
  PaintWindow(kBefore);
  // Set before the call, as after a quit seen earlier; SetUp and TearDown reset it to 0.
  QuitFlag = 1;
  CurrentEffect = 0;
  RevealSlide(bitmap, window_, gTarget, kNoneEnabled);
  for (COLORREF p : ReadWindow()) ASSERT_EQ(p, kBefore);
  DeleteObject(bitmap);
}

// The WM_CLOSE is queued before the reveal, so a message check inside the effect lets the default
// handling destroy the window. WM_DESTROY then clears the back buffer and posts the quit, which
// must show as QuitFlag 1. Each round gets a fresh window: SetUp remakes it after the last round's
// TearDown.
TEST_F(EngineTest, AWindowDestroyedInsideACheckEndsTheEffect) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = MakeSlide(screen, kW, kH, 0);
  ReleaseDC(nullptr, screen);
  // 9 still makes its full copy after a quit, 33 runs its remaining bands:
  // both must leave the released back buffer alone.
  for (int effect : {9, 33, 37, 1}) {
    if (!IsWindow(window_)) SetUp();
    PostMessageA(window_, WM_CLOSE, 0, 0);
    CurrentEffect = effect;
    RevealSlide(bitmap, window_, gTarget, kNoneEnabled);
    EXPECT_FALSE(IsWindow(window_)) << effect;
    EXPECT_EQ(QuitFlag, 1) << effect;
    EXPECT_EQ(gTarget.backBuffer, nullptr);
    TearDown();
  }
  DeleteObject(bitmap);
}

// The queued kNestedReveal is handled at the outer reveal's first message check, so a whole reveal
// of the salt-99 slide runs inside it. Every sampled pixel, one per 7 x 7 block, must then be the
// nested slide's.
TEST_F(EngineTest, ARevealStartedInsideACheckRunsToItsEnd) {
  HDC screen = GetDC(nullptr);
  HBITMAP first = MakeSlide(screen, kW, kH, 0);
  gNestedSlide = MakeSlide(screen, kW, kH, 99);
  ReleaseDC(nullptr, screen);
  PaintWindow(kBefore);
  PostMessageA(window_, kNestedReveal, 0, 0);
  CurrentEffect = 3;
  RevealSlide(first, window_, gTarget, kNoneEnabled);
  // The nested reveal drew the newer slide; the outer one went on copying
  // from the back buffer, which now holds it.
  const std::vector<COLORREF> pixels = ReadWindow();
  for (int y = 0; y < kH; y += 7) {
    for (int x = 0; x < kW; x += 7) ASSERT_EQ(pixels[y * kW + x], SlideColour(x, y, 99)) << x << ", " << y;
  }
  DeleteObject(first);
  DeleteObject(gNestedSlide);
}

// ClearScreenWipe runs the same patterns in black: seeded with 3 on both sides, a pixel is black
// exactly where Covered marks it and kBefore elsewhere.
TEST_F(EngineTest, AWipeLeavesBlackExactlyWhereItsPatternReaches) {
  for (int effect : {0, 10, 21, 37}) {
    PaintWindow(kBefore);
    ForcedEffect = 1;
    CurrentEffect = effect;
    SeedRandom15(3);
    ClearScreenWipe(window_, gTarget, kNoneEnabled);
    const std::vector<bool> covered = Covered(effect, 3);
    const std::vector<COLORREF> pixels = ReadWindow();
    for (size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(pixels[i], covered[i] ? RGB(0, 0, 0) : kBefore) << "effect " << effect << " pixel " << i;
    }
  }
}

// Posts `message` to this thread after `afterMs`, from another thread.
struct DelayedPost {
  DWORD thread;
  UINT message;
  DWORD afterMs;
};

// post lives on the test's stack; the test waits for this thread before the next case reuses it.
DWORD WINAPI PostLater(void* parameter) {
  const auto* post = static_cast<const DelayedPost*>(parameter);
  Sleep(post->afterMs);
  PostThreadMessageA(post->thread, post->message, 0, 0);
  return 0;
}

// EffectPause(600) is timed. A message that ends it, posted after 50 ms, must bring it back in
// under 400 ms; no message, or one that does not end it, must leave at least 590 ms.
TEST(EffectPauses, InputOrACloseEndsAPauseAndNothingElseDoes) {
  struct Case {
    const char* what;
    UINT message;  // 0: none
    bool ends;
  };
  const Case cases[] = {
      {"nothing", 0, false},        {"a message of the program's own", WM_APP, false},
      {"a timer's message", WM_TIMER, false}, {"a key", WM_KEYDOWN, true},
      {"a click", WM_LBUTTONDOWN, true},      {"a pointer move", WM_MOUSEMOVE, true},
      {"a close", WM_CLOSE, true},            {"the quit", WM_QUIT, true},
  };
  for (const Case& c : cases) {
    DelayedPost post = {GetCurrentThreadId(), c.message, 50};
    HANDLE poster = c.message ? CreateThread(nullptr, 0, PostLater, &post, 0, nullptr) : nullptr;
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceCounter(&start);
    EffectPause(600);
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    // Ticks to milliseconds: 600 000 ticks at 1 000 000 per second is 600 ms.
    const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    if (c.ends) {
      EXPECT_LT(ms, 400) << c.what;
    } else {
      EXPECT_GE(ms, 590) << c.what;
    }
    if (poster) {
      WaitForSingleObject(poster, INFINITE);
      CloseHandle(poster);
    }
    MSG message;
    // Emptied so an unread message from this case cannot end the next case's pause.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
}

}  // namespace
