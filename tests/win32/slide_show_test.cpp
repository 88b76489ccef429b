// The slide show in this process: the real host window procedure and
// controller on a full-screen window under Wine, driven message by message,
// with the settings in a real ss_pictv.ini and pictures in a real folder.
// Pixels are read back with GetDIBits.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "effects/patterns.h"
#include "effects/random15.h"
#include "effects/select_effect.h"
#include "effects/recording_canvas.h"
#include "imagelib/exif_orientation.h"
#include "imagelib/imagelib.h"
#include "imagelib/imagelib_win.h"
#include "imagelib/platform.h"
#include "host/host_state.h"
#include "host/saver_window.h"
#include "saver/animation.h"
#include "saver/animation_win.h"
#include "saver/cache_file.h"
#include "saver/catalogue.h"
#include "saver/catalogue_build.h"
#include "saver/clock.h"
#include "saver/current_path.h"
#include "saver/fit_to_target.h"
#include "saver/message_pump.h"
#include "saver/path_text_win.h"
#include "saver/photo_caption.h"
#include "saver/picture_formats.h"
#include "saver/prefetch.h"
#include "saver/prepare_slide.h"
#include "saver/settings.h"
#include "saver/show_state.h"
#include "saver/view_resampler.h"
#include "saver/worker_threads.h"
#include "tests/unit/jpeg_fixture.h"
#include "tests/win32/gdi_accounting.h"
#include "tests/win32/test_pictures.h"
#include "tests/win32/window_pixels.h"

HostState gHost;

namespace {

// Replaces a file's bytes.
void Overwrite(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

class SlideShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "pictavo-show-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    ini_ = std::string(windows) + "\\ss_pictv.ini";
    gHost = HostState{};
    gHost.instance = GetModuleHandleA(nullptr);
    QuitFlag = 0;
    // A real show starts in a fresh process: no sequential position is left
    // from an earlier show.
    Catalogue.cursor = 0;
    RegisterSaverWindowClass();  // once per process; later calls find it there
  }

  void TearDown() override {
    CloseSaver();
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    SetCurrentDirectoryA("C:\\");
    RemoveDirectoryA(folder_.c_str());
    DeleteFileA(ini_.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "ss_pictv.ini");
  }

  // Ends the saver window and its parent; the destruction posts a quit,
  // which must not reach the next run.
  void CloseSaver() {
    if (IsWindow(window_)) DestroyWindow(window_);
    if (IsWindow(parent_)) DestroyWindow(parent_);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message != WM_QUIT) DispatchMessageA(&message);
    }
    QuitFlag = 0;
  }

  std::string Picture(const char* name, int w, int h, const Colour& colour = Pattern) {
    std::string path = folder_ + "\\" + name;
    EXPECT_TRUE(WriteBmp(path, w, h, colour)) << path;
    files_.push_back(path);
    return path;
  }

  void Garbage(const char* name) {
    std::string path = folder_ + "\\" + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs("this is no picture at all", out);
    std::fclose(out);
    files_.push_back(path);
  }

  // A fresh settings file: the picture folder, one effect (1, which draws
  // no random numbers of its own) and the given keys.
  void WriteSettings(std::vector<std::pair<const char*, const char*>> keys) {
    DeleteFileA(ini_.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "ss_pictv.ini");
    auto put = [](const char* key, const char* value) {
      WritePrivateProfileStringA("pictavo", key, value, "ss_pictv.ini");
    };
    put("dir", folder_.c_str());
    put("random", "0");
    put("mousemove", "0");
    for (int n = 1; n <= 40; ++n) put(("enable" + std::to_string(n)).c_str(), n == 1 ? "1" : "0");
    for (const auto& key : keys) put(key.first, key.second);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "ss_pictv.ini");
  }

  void StartFullScreen() {
    window_ = CreateWindowExA(WS_EX_TOPMOST, kSaverClassName, "Screen Saver",
                              WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, Width(), Height(),
                              nullptr, nullptr, gHost.instance, nullptr);
    gHost.mainWindow = window_;
    ASSERT_NE(window_, nullptr);
    // The effects run without their pauses: these tests check what a change
    // does, not how long it takes. tools/bench/close_points.sh times the
    // closes with the real pauses.
    if (!std::getenv("PICTAVO_REAL_PAUSES")) Primary(Show).target.pause = nullptr;
    // The catalogue comes from the worker.
    ASSERT_TRUE(Run([] { return Show.mode != ShowMode::Loading; }, 20000)) << "no catalogue";
  }

  static int Width() { return GetSystemMetrics(SM_CXSCREEN); }
  static int Height() { return GetSystemMetrics(SM_CYSCREEN); }

  // Dispatches this thread's messages until done() holds, the quit message
  // arrives or timeoutMs passes; around() dispatches each one itself.
  bool Run(const std::function<bool()>& done, DWORD timeoutMs,
           const std::function<void(MSG&, const std::function<void()>&)>& around = {}) {
    const DWORD start = GetTickCount();
    while (!done()) {
      MSG message;
      if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return done();
        auto dispatch = [&message] {
          TranslateMessage(&message);
          DispatchMessageA(&message);
        };
        if (around) {
          around(message, dispatch);
        } else {
          dispatch();
        }
      } else {
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      }
    }
    return true;
  }

  bool IsSlideTick(const MSG& message) const {
    return message.message == WM_TIMER && message.hwnd == window_ && message.wParam == kSlideTimer;
  }

  std::string folder_;
  std::string ini_;
  std::vector<std::string> files_;
  HWND window_ = nullptr;
  HWND parent_ = nullptr;
};

// Every reveal and every wipe draws its effect: one Random15 draw each. With
// "motion" only the path draws: no effect is chosen and no wipe runs, except
// on a palette display, which keeps the effects.
TEST_F(SlideShowTest, AWipePrecedesEverySlideButTheFirstWhenClearscreenIsOne) {
  Picture("a.bmp", 64, 48);
  Picture("b.bmp", 48, 64);
  struct Case {
    const char* clearscreen;
    const char* motion;
    std::vector<uint64_t> draws;
  };
  const std::vector<uint64_t> wiped = {1, 2, 2, 2}, unwiped = {1, 1, 1, 1};
  for (const Case& c : {Case{"1", "0", wiped}, Case{"0", "0", unwiped}, Case{"1", "1", unwiped}}) {
    WriteSettings({{"clearscreen", c.clearscreen}, {"speed", "10"}, {"motion", c.motion}});
    StartFullScreen();
    std::vector<uint64_t> draws;
    ASSERT_TRUE(Run([&] { return draws.size() == 4; }, 20000, [&](MSG& message, const std::function<void()>& dispatch) {
      const bool tick = IsSlideTick(message);
      const uint64_t before = Random15Draws();
      dispatch();
      if (tick) draws.push_back(Random15Draws() - before);
    }));
    const bool palette = Show.colourDepth <= 8;
    EXPECT_EQ(draws, palette && c.clearscreen[0] == '1' ? wiped : c.draws)
        << "clearscreen " << c.clearscreen << ", motion " << c.motion;
    EXPECT_EQ(Primary(Show).SlideRevealed, 1);
    CloseSaver();
  }
}

TEST_F(SlideShowTest, TheCaptionNamesTheSlideOnlyWhenShowfnameIsOne) {
  Picture("a.bmp", 16, 16);
  for (const char* showfname : {"1", "2", "0"}) {
    WriteSettings({{"showfname", showfname}, {"speed", "600000"}});
    StartFullScreen();
    ASSERT_TRUE(Run([] { return Primary(Show).SlideRevealed == 1; }, 20000));
    const char* caption = Primary(Show).target.caption;
    if (showfname[0] == '1') {
      ASSERT_NE(caption, nullptr);
      EXPECT_STREQ(caption, CurrentPath);
    } else {
      EXPECT_EQ(caption, nullptr) << "showfname " << showfname;
    }
    CloseSaver();
  }
}

// With "motion" a picture larger than the screen zooms and pans: each frame
// on screen is our resampler's output of the view the motion last drew, and
// a second later the view and the frame have moved. A palette display keeps
// the effects.
TEST_F(SlideShowTest, WithMotionEachFrameIsOurResamplersViewAndTheViewMoves) {
  Picture("a.bmp", 2 * Width(), 2 * Height());
  WriteSettings({{"speed", "600000"}, {"motion", "1"}});
  StartFullScreen();
  const MonitorSlides& primary = Primary(Show);
  ASSERT_TRUE(Run([&] { return primary.SlideRevealed == 1 && !primary.motion.fading; }, 20000));
  if (Show.colourDepth <= 8) {
    EXPECT_FALSE(Show.motion);
    EXPECT_EQ(primary.motion.picture, nullptr);
    return;
  }
  const int w = primary.motion.plan.areaWidth, h = primary.motion.plan.areaHeight;
  auto shown = [&] { return ReadWindowPixels(window_, (Width() - w) / 2, (Height() - h) / 2, w, h); };
  auto resampled = [&](const ViewRect& view) {
    std::vector<uint8_t> rows(4 * static_cast<size_t>(w) * h);
    EXPECT_TRUE(ResampleView(primary.motion.pixels, view, {rows.data(), w, h, 4 * w}));
    std::vector<COLORREF> colours;
    for (size_t i = 0; i < rows.size(); i += 4) colours.push_back(RGB(rows[i + 2], rows[i + 1], rows[i]));
    return colours;
  };
  auto differing = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  };
  const ViewRect firstView = primary.motion.view;
  const std::vector<COLORREF> first = shown();
  Run([] { return false; }, 1000);  // a second of frames
  const ViewRect secondView = primary.motion.view;
  const std::vector<COLORREF> second = shown();
  EXPECT_EQ(differing(first, resampled(firstView)), 0u);
  EXPECT_EQ(differing(second, resampled(secondView)), 0u);
  EXPECT_NE(firstView.width, secondView.width);
  EXPECT_GT(differing(first, second), first.size() / 2);
}

// With "keys" P stops the view where it is, and after a second P it goes on
// from there, not from where the pause would have taken it.
TEST_F(SlideShowTest, WithMotionPStopsTheViewWhereItIs) {
  Picture("a.bmp", 2 * Width(), 2 * Height());
  WriteSettings({{"speed", "600000"}, {"motion", "1"}, {"keys", "1"}});
  StartFullScreen();
  if (!Show.motion) return;  // a palette display
  const SlideMotion& motion = Primary(Show).motion;
  ASSERT_TRUE(Run([&] { return Primary(Show).SlideRevealed == 1 && !motion.fading; }, 20000));
  auto wait = [this](DWORD ms) { Run([] { return false; }, ms); };
  PostMessageA(window_, WM_KEYDOWN, 'P', 0);
  wait(200);
  ASSERT_TRUE(Show.paused);
  const double paused = motion.view.width;
  wait(600);
  EXPECT_EQ(motion.view.width, paused);
  PostMessageA(window_, WM_KEYDOWN, 'P', 0);
  const double resumed = NowMs();
  wait(400);
  const double perMs = (motion.path.to.width - motion.path.from.width) / motion.lengthMs;
  const double moved = (motion.view.width - paused) / perMs;
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, NowMs() - resumed + 100) << "ms of the path gone by";
}

// The frames are short and come from a timer: a key ends the saver at once
// during a crossfade and during the motion after it.
TEST_F(SlideShowTest, WithMotionAKeyEndsTheSaverAtOnceDuringACrossfadeAndAfterIt) {
  Picture("a.bmp", 2 * Width(), 2 * Height());
  for (bool fading : {true, false}) {
    WriteSettings({{"speed", "600000"}, {"motion", "1"}});
    StartFullScreen();
    if (!Show.motion) return;  // a palette display
    const MonitorSlides& primary = Primary(Show);
    ASSERT_TRUE(Run([&] { return primary.SlideRevealed == 1 && primary.motion.fading == fading; }, 20000));
    if (fading) Run([] { return false; }, 300);  // well into the crossfade
    ASSERT_EQ(primary.motion.fading, fading);
    PostMessageA(window_, WM_KEYDOWN, 'A', 0);
    const double posted = NowMs();
    ASSERT_TRUE(Run([] { return Show.destroyed; }, 5000));
    EXPECT_LT(NowMs() - posted, 100) << (fading ? "during the crossfade" : "during the motion");
    CloseSaver();
  }
}

TEST_F(SlideShowTest, WithAutorotateAPhotoShowsAsTheCameraMeant) {
  // Upright: red on the left, blue on the right, 32 x 16; stored a quarter
  // turn anticlockwise, with an Exif orientation 6 (turn it clockwise).
  const int w = 32, h = 16;
  Bytes upright;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) upright.insert(upright.end(), {uint8_t(x < 16 ? 255 : 0), 0, uint8_t(x < 16 ? 0 : 255)});
  }
  JpegSpec spec;
  spec.width = h;
  spec.height = w;
  Bytes stored(upright.size());
  OrientRows(upright.data(), w, h, 8, stored.data(), 0, w);
  const Bytes file = WithApp1(EncodeJpeg(spec, stored), ExifSegment(false, {{0x0112, 3, 1, 6}}));
  Overwrite(folder_ + "\\photo.jpg", std::string(file.begin(), file.end()));
  files_.push_back(folder_ + "\\photo.jpg");
  for (const char* autorotate : {"1", "0"}) {
    WriteSettings({{"autorotate", autorotate}, {"speed", "600000"}});
    StartFullScreen();
    ASSERT_TRUE(Run([] { return Primary(Show).SlideRevealed == 1; }, 20000));
    // Fitted to the screen's width and centred: left red, right blue. As
    // stored it would stand upright in the middle, black at the sides.
    const COLORREF left = ReadWindowPixels(window_, Width() / 4, Height() / 2, 1, 1)[0];
    const COLORREF right = ReadWindowPixels(window_, 3 * Width() / 4, Height() / 2, 1, 1)[0];
    if (autorotate[0] == '1') {
      EXPECT_GT(GetRValue(left), 200);
      EXPECT_GT(GetBValue(right), 200);
    } else {
      EXPECT_EQ(left, RGB(0, 0, 0));
      EXPECT_EQ(right, RGB(0, 0, 0));
    }
    CloseSaver();
  }
}

// A decoded picture placed on a target of tw x th as the reveal places it:
// centred at (target - size) / 2, cut at the target's edges, black around.
Bytes OnTarget(const uint8_t* pixels, int w, int h, int tw, int th) {
  Bytes screen(3 * static_cast<size_t>(tw) * th, 0);
  const int ox = (tw - w) / 2, oy = (th - h) / 2;
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      if (x - ox < 0 || x - ox >= w || y - oy < 0 || y - oy >= h) continue;
      std::memcpy(&screen[3 * (static_cast<size_t>(y) * tw + x)], pixels + 3 * ((y - oy) * w + (x - ox)), 3);
    }
  }
  return screen;
}

// A decoded slide's DIB section as top-down RGB.
Bytes SectionPixels(HBITMAP dib, int w, int h) {
  Bytes rgb;
  for (COLORREF p : ReadBitmapPixels(dib, w, h)) rgb.insert(rgb.end(), {GetRValue(p), GetGValue(p), GetBValue(p)});
  return rgb;
}

TEST_F(SlideShowTest, ASlideIsTurnedWhileFittedAndCutToWhatTheTargetShows) {
  // A photo stored for Exif orientation 6 (101 x 61, standing 61 x 101) and
  // a BMP of 101 x 61, both larger than a 64 x 48 target, and a small BMP.
  Bytes stored;
  for (int i = 0; i < 101 * 61; ++i) stored.insert(stored.end(), {uint8_t(i * 7), uint8_t(i / 5), uint8_t(i * 13)});
  JpegSpec spec;
  spec.width = 101;
  spec.height = 61;
  const Bytes jpeg = WithApp1(EncodeJpeg(spec, stored), ExifSegment(false, {{0x0112, 3, 1, 6}}));
  const std::string photo = folder_ + "\\photo.jpg";
  Overwrite(photo, std::string(jpeg.begin(), jpeg.end()));
  files_.push_back(photo);
  const std::string wide = Picture("wide.bmp", 101, 61), small = Picture("small.bmp", 30, 20);
  struct Case {
    const std::string& path;
    bool reduce, reducedDecode;
  };
  const Case cases[] = {{photo, false, false}, {photo, true, false}, {photo, true, true},
                        {wide, false, false},  {wide, true, false},  {small, false, false}};
  const int tw = 64, th = 48;
  for (const Case& c : cases) {
    const std::string name = c.path + (c.reduce ? " reduced" : " at its own size") + (c.reducedDecode ? " fast" : "");
    const SlideTarget target = {nullptr, tw, th, 64.0f / 48.0f, 24, c.reduce, false, true, c.reducedDecode};
    // What the show made of the file before: the whole picture turned
    // upright as a copy, then resampled or left at its own size.
    ReducedDecode reduced = {tw, th, target.aspect, c.reduce, false, {}};
    int32_t w = 0, h = 0;
    ImgFile file = ImgOpenFile(c.path.c_str());
    uint8_t* whole = c.path == photo ? ImgReadJpegScaled(file, 1, c.reducedDecode ? ChooseReducedScale : nullptr,
                                                          &reduced, &w, &h)
                                     : ImgReadBmp(file, &w, &h);
    ImgCloseFile(file);
    ASSERT_TRUE(whole) << name;
    const Fit fit = c.reducedDecode ? reduced.fit : FitToTarget(w, h, tw, th, target.aspect, c.reduce, false);
    Bytes before(whole, whole + 3 * w * h);
    if (fit.scale) {
      before.resize(3 * static_cast<size_t>(fit.width) * fit.height);
      ASSERT_TRUE(ImgResample(whole, w, h, before.data(), fit.width, fit.height)) << name;
      w = fit.width;
      h = fit.height;
    }
    ImgFreeBuffer(whole);

    SlideImage image = DecodeSlide(c.path.c_str(), target, [] { return false; });
    ASSERT_TRUE(image.dib) << name;
    EXPECT_LE(image.width, tw) << name;
    EXPECT_LE(image.height, th) << name;
    EXPECT_EQ(OnTarget(SectionPixels(image.dib, image.width, image.height).data(), image.width, image.height, tw, th),
              OnTarget(before.data(), w, h, tw, th))
        << name;
    ReleaseSlideImage(image);
  }
}

// A BMP file header and info header that promise a picture and hold none.
void WriteBmpHeader(const std::string& path, int w, int h) {
  BITMAPFILEHEADER file = {0x4D42, 54, 0, 0, 54};
  BITMAPINFOHEADER info = {40, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&info, sizeof info, 1, out);
  std::fclose(out);
}

TEST_F(SlideShowTest, AFolderWhoseFilesAllFailStaysBlackWhileTheTimerGoesOn) {
  Garbage("broken.jpg");
  Garbage("broken.bmp");
  // Too large for a 32-bit process to hold, and a shape whose fitted height
  // is 0: skipped like the files that do not decode.
  WriteBmpHeader(folder_ + "\\huge.bmp", 40000, 20000);
  files_.push_back(folder_ + "\\huge.bmp");
  Picture("thin.bmp", 3000, 2);
  // With prefetch a failed file is followed by the next at once, but a
  // whole catalogue of failures waits for the next tick.
  for (const char* prefetch : {"0", "1"}) {
    WriteSettings({{"clearscreen", "1"}, {"speed", "20"}, {"prefetch", prefetch}});
    StartFullScreen();
    const uint64_t before = Random15Draws();
    int ticks = 0;
    ASSERT_TRUE(Run([&] { return ticks == 8; }, 20000, [&](MSG& message, const std::function<void()>& dispatch) {
      ticks += IsSlideTick(message);
      dispatch();
    })) << "prefetch " << prefetch;
    EXPECT_EQ(Random15Draws(), before) << "no reveal and no wipe, prefetch " << prefetch;
    EXPECT_EQ(Primary(Show).SlideRevealed, 0);
    for (COLORREF p : ReadWindowPixels(window_, 0, 0, Width(), Height())) ASSERT_EQ(p, RGB(0, 0, 0));
    CloseSaver();
  }
}

TEST_F(SlideShowTest, WithPrefetchFilesThatFailAreFollowedAtOnceOnlyForAQuarterOfTheDelay) {
  // A catalogue far larger than a quarter of the delay can try: after each
  // tick the failures follow one another at once for 25 ms at most, then the
  // show waits for the next tick.
  for (int i = 0; i < 1000; ++i) Garbage(("broken" + std::to_string(i) + ".jpg").c_str());
  WriteSettings({{"speed", "100"}, {"prefetch", "1"}});
  StartFullScreen();
  int ticks = 0;
  double lastTick = 0, longestRun = 0;
  ASSERT_TRUE(Run([&] { return ticks == 12; }, 30000, [&](MSG& message, const std::function<void()>& dispatch) {
    const bool tick = IsSlideTick(message);
    const bool done = message.message == kPrefetchDone;
    dispatch();
    if (tick) {
      ++ticks;
      lastTick = NowMs();
    } else if (done && ticks > 1) {
      longestRun = std::max(longestRun, NowMs() - lastTick);
    }
  }));
  EXPECT_LT(longestRun, 100) << "failures followed at once for " << longestRun << " ms after a tick";
  EXPECT_EQ(Primary(Show).SlideRevealed, 0);
}

TEST_F(SlideShowTest, InteractiveInputDuringAChangeIsConsumedAndLaterInputAdvances) {
  Picture("a.bmp", 32, 32);
  Picture("b.bmp", 32, 32);
  Picture("c.bmp", 32, 32);
  WriteSettings({{"interactive", "1"}, {"speed", "10"}});
  StartFullScreen();
  // The key and the click reach the window from the first change's pumps.
  bool changed = false;
  ASSERT_TRUE(Run([&] { return changed; }, 10000, [&](MSG& message, const std::function<void()>& dispatch) {
    if (IsSlideTick(message)) {
      PostMessageA(window_, WM_KEYDOWN, VK_SPACE, 0);
      PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      dispatch();
      changed = true;
    } else {
      dispatch();
    }
  }));
  EXPECT_EQ(Catalogue.cursor, 1) << "one picture picked";
  EXPECT_TRUE(IsWindow(window_));

  // Between changes a key and a click advance, the mouse is ignored, and no
  // timer brings slides any more.
  SendMessageA(window_, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Catalogue.cursor, 2);
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(Catalogue.cursor, 0) << "wrapped after the third";
  EXPECT_EQ(SendMessageA(window_, WM_MOUSEMOVE, 0, MAKELPARAM(500, 500)), 0);
  Run([] { return false; }, 300);
  EXPECT_EQ(Catalogue.cursor, 0);
  EXPECT_TRUE(IsWindow(window_));

  PostMessageA(window_, WM_KEYDOWN, VK_ESCAPE, 0);
  Run([&] { return !IsWindow(window_); }, 5000);
  EXPECT_FALSE(IsWindow(window_));
}

// With "keys": Right, Page Down and Space bring the next slide, Left and
// Page Up go back through the slides shown exactly as they were shown, and
// forward again before new picks; a picture gone meanwhile is skipped.
TEST_F(SlideShowTest, WithKeysLeftAndRightWalkTheSlidesShownPixelForPixel) {
  const std::string b = Picture("b.bmp", 40, 24, Pattern);
  Picture("a.bmp", 24, 40, Pattern);
  Picture("c.bmp", 32, 32, Pattern);
  WriteSettings({{"keys", "1"}, {"speed", "600000"}, {"showfname", "1"}});
  StartFullScreen();
  ASSERT_TRUE(Run([] { return Primary(Show).SlideRevealed == 1 && !Show.changing; }, 20000));
  const auto screen = [this] { return ReadWindowPixels(window_, 0, 0, Width(), Height()); };
  const auto press = [this](WPARAM key) {
    SendMessageA(window_, WM_KEYDOWN, key, 0);
    return std::string(Primary(Show).path);
  };
  std::vector<std::vector<COLORREF>> shown = {screen()};
  std::vector<std::string> paths = {Primary(Show).path};
  for (WPARAM key : {VK_RIGHT, VK_NEXT}) {
    paths.push_back(press(key));
    shown.push_back(screen());
  }
  EXPECT_NE(paths[1], paths[0]);
  EXPECT_NE(paths[2], paths[1]);
  EXPECT_EQ(press(VK_LEFT), paths[1]);
  EXPECT_EQ(screen(), shown[1]) << "the slide before, caption and all";
  EXPECT_EQ(press(VK_PRIOR), paths[0]);
  EXPECT_EQ(screen(), shown[0]);
  EXPECT_EQ(press(VK_LEFT), paths[0]) << "the first slide has none before it";
  EXPECT_EQ(press(VK_SPACE), paths[1]) << "forward through the same slides";
  EXPECT_EQ(press(VK_RIGHT), paths[2]);
  EXPECT_EQ(screen(), shown[2]);
  EXPECT_EQ(press(VK_RIGHT), paths[0]) << "then new picks, in catalogue order";
  EXPECT_TRUE(IsWindow(window_));

  // Shown: 0 1 2 0. The picture of slide 1 goes; back from slide 2 it is
  // passed over.
  ASSERT_TRUE(DeleteFileA(b.c_str()));
  ASSERT_EQ(paths[1], b);
  EXPECT_EQ(press(VK_LEFT), paths[2]);
  EXPECT_EQ(press(VK_LEFT), paths[0]);
  EXPECT_EQ(press(VK_RIGHT), paths[2]);
}

// With "keys", P stops the slide timer and shows a mark in the corner, P
// again takes the mark away and the slides go on; a key during a change acts
// once the change has ended.
TEST_F(SlideShowTest, WithKeysPPausesTheShowAndAKeyDuringAChangeActsAfterIt) {
  Picture("a.bmp", 32, 32);
  Picture("b.bmp", 32, 32);
  Picture("c.bmp", 32, 32);
  WriteSettings({{"keys", "1"}, {"speed", "100"}});
  StartFullScreen();
  ASSERT_TRUE(Run([] { return Primary(Show).SlideRevealed == 1 && !Show.changing; }, 20000));
  const auto corner = [this] { return ReadWindowPixels(window_, Width() - 60, Height() - 24, 60, 24); };
  const std::vector<COLORREF> slide = corner();
  int ticks = 0;
  const auto countTicks = [&](MSG& message, const std::function<void()>& dispatch) {
    if (IsSlideTick(message)) ++ticks;
    dispatch();
  };
  SendMessageA(window_, WM_KEYDOWN, 'P', 0);
  EXPECT_NE(corner(), slide) << "the mark";
  Run([] { return false; }, 400, countTicks);
  EXPECT_EQ(ticks, 0) << "no change for four delays";
  SendMessageA(window_, WM_KEYDOWN, VK_PAUSE, 0);
  EXPECT_EQ(corner(), slide) << "the mark is gone";
  ASSERT_TRUE(Run([&] { return ticks >= 2; }, 5000, countTicks)) << "the slides go on";

  // Right during a change (the change's message checks dispatch it): it
  // waits, and acts once the change has ended.
  SendMessageA(window_, WM_KEYDOWN, 'P', 0);
  const int32_t cursor = Catalogue.cursor;
  bool second = false, waited = false;
  PostMessageA(window_, WM_KEYDOWN, VK_RIGHT, 0);
  ASSERT_TRUE(Run([&] { return waited && Catalogue.cursor == (cursor + 2) % 3 && !Show.changing; }, 5000,
                  [&](MSG& message, const std::function<void()>& dispatch) {
                    if (message.message == WM_KEYDOWN && !second) {
                      second = true;
                      PostMessageA(window_, WM_KEYDOWN, VK_RIGHT, 0);
                    }
                    if (message.message == kKeyAfterChange) waited = true;
                    dispatch();
                  }));
  EXPECT_EQ(ticks, 2) << "no timer while paused";
  EXPECT_NE(corner(), slide) << "the mark stays over the new slides";
}

// "caption" 1: the file name, the folder and when the photo was taken (its
// Exif date, else the file's last write time), in the user's formats.
TEST_F(SlideShowTest, TheDetailedCaptionTellsWhenThePhotoWasTaken) {
  const auto formatted = [](const SYSTEMTIME& time) {
    char date[80], clock[80];
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, sizeof clock);
    return std::string(date) + " " + clock;
  };
  // Written 3 February 2001, 04:05 UTC, shown in local time.
  const FILETIME written = {0x7A217E00, 0x01C08D96};
  FILETIME local;
  SYSTEMTIME writtenLocal;
  FileTimeToLocalFileTime(&written, &local);
  FileTimeToSystemTime(&local, &writtenLocal);
  SYSTEMTIME taken = {};
  taken.wYear = 2019;
  taken.wMonth = 7;
  taken.wDay = 14;
  taken.wHour = 10;
  taken.wMinute = 30;
  JpegSpec spec;
  spec.width = spec.height = 8;
  const Bytes photo = EncodeJpeg(spec, Bytes(3 * 8 * 8, 128));
  struct Case {
    const char* name;
    Bytes bytes;
    std::string taken;
  };
  const std::vector<Case> cases = {
      {"dated.jpg", WithApp1(photo, ExifSegmentWithDate("2019:07:14 10:30:00")), formatted(taken)},
      {"month 13.jpg", WithApp1(photo, ExifSegmentWithDate("2019:13:14 10:30:00")), formatted(writtenLocal)},
      {"no Exif.jpg", photo, formatted(writtenLocal)},
  };
  for (const Case& c : cases) {
    const std::string path = folder_ + "\\" + c.name;
    Overwrite(path, std::string(c.bytes.begin(), c.bytes.end()));
    files_.push_back(path);
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    char text[kCaptionTextSize];
    PhotoCaptionText(path.c_str(), text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(c.name) + "\n" + folder_ + "\n" + c.taken);
  }
  // A name the code page cannot hold: its Exif read through the wide
  // functions, and the whole caption in UTF-8.
  const std::string ascii = folder_ + "\\written.jpg";
  Overwrite(ascii, std::string(cases[0].bytes.begin(), cases[0].bytes.end()));
  const std::wstring wide = WideTextOf(folder_.c_str()) + L"\\\u65e5\u672c.jpg";
  ASSERT_TRUE(MoveFileW(WideTextOf(ascii.c_str()).c_str(), wide.c_str()));
  char path[kCurrentPathSize], text[kCaptionTextSize];
  ASSERT_TRUE(PathTextOf(wide.c_str(), path, sizeof path));
  PhotoCaptionText(path, text, sizeof text);
  DeleteFileW(wide.c_str());
  EXPECT_EQ(std::string(text), "\x01\xE6\x97\xA5\xE6\x9C\xAC.jpg\n" + Utf8TextOf(folder_.c_str()) + "\n" +
                                   Utf8TextOf(cases[0].taken.c_str()));

  // The bar's height follows the screen's; the path's bar is 20 pixels.
  const auto barHeight = [](int32_t width, int32_t height) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, 80);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, 80, WHITENESS);
    EffectTarget target;
    target.width = width;
    target.height = height;
    target.caption = "a.jpg\nC:\\Photos\n14/07/2019 10:30";
    DrawPhotoCaption(dc, target);
    int32_t rows = 0;
    while (rows < 80 && (GetPixel(dc, 0, rows) & 0xFFFFFF) == 0) ++rows;
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return rows;
  };
  const int32_t small = barHeight(640, 480), large = barHeight(640, 2160);
  EXPECT_GE(small, 16);
  EXPECT_LE(small, 30);
  EXPECT_GE(large, 48) << "at 2160 lines the text is about 48 pixels high";
}

// "allformats": a PNG through the system's codecs and a JPEG named .jpeg
// are listed and shown; without it the same folder shows the BMP alone.
TEST_F(SlideShowTest, WithAllformatsThePicturesOfTheSystemsCodecsShow) {
  Picture("a.bmp", 32, 32, [](int, int) { return RGB(0, 0, 255); });
  // 4 x 4 pixels of red.
  const uint8_t png[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
      0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00, 0x00, 0x00, 0x10, 0x49,
      0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x47, 0x0C, 0xC4, 0x71, 0x00, 0xAE, 0x93, 0x0F, 0xF1,
      0x38, 0x5E, 0x8C, 0x11, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  Overwrite(folder_ + "\\b.png", std::string(png, png + sizeof png));
  files_.push_back(folder_ + "\\b.png");
  JpegSpec spec;
  const Bytes jpeg = EncodeJpeg(spec, Bytes(3 * 8 * 8, 200));
  Overwrite(folder_ + "\\c.jpeg", std::string(jpeg.begin(), jpeg.end()));
  files_.push_back(folder_ + "\\c.jpeg");

  WriteSettings({{"speed", "600000"}});
  StartFullScreen();
  EXPECT_EQ(Catalogue.count, 1) << "without allformats";
  CloseSaver();

  WriteSettings({{"speed", "600000"}, {"allformats", "1"}, {"interactive", "1"}});
  StartFullScreen();
  EXPECT_EQ(Catalogue.count, 3);
  ASSERT_TRUE(Run([] { return Primary(Show).SlideRevealed == 1 && !Show.changing; }, 20000));
  const auto middle = [this] { return ReadWindowPixels(window_, Width() / 2, Height() / 2, 1, 1)[0]; };
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    shown.push_back(std::string(Primary(Show).path) + " " + std::to_string(middle()));
    SendMessageA(window_, WM_KEYDOWN, VK_RETURN, 0);
  }
  const std::vector<std::string> expected = {folder_ + "\\a.bmp " + std::to_string(RGB(0, 0, 255)),
                                             folder_ + "\\b.png " + std::to_string(RGB(255, 0, 0)),
                                             folder_ + "\\c.jpeg " + std::to_string(RGB(200, 200, 200))};
  // On a palette display the colours are the quantizer's: the names only.
  if (Show.colourDepth > 8) {
    EXPECT_EQ(shown, expected);
  } else {
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].substr(0, shown[i].find(' ')), expected[i].substr(0, expected[i].find(' ')));
    }
  }
  SetExtraFormats(false, {});
}

// The caption bar as the system draws the text in white on black over the
// top 20 rows.
std::vector<COLORREF> DrawnCaption(HWND window, int width, const std::wstring& text) {
  HDC screen = GetDC(window);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, 20);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECT bar = {0, 0, width, 20};
  FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawTextW(dc, text.c_str(), -1, &bar, DT_SINGLELINE | DT_CENTER);
  SelectObject(dc, previous);
  std::vector<COLORREF> pixels = ReadBitmapPixels(bitmap, width, 20);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(window, screen);
  return pixels;
}

// With "allnames", names the ANSI code page cannot hold, a folder of such a
// name, and a path of more than 300 characters: each picture is listed once
// by its real name, shown, and captioned as the system draws that name.
TEST_F(SlideShowTest, NamesInAnyScriptAndLongPathsAreShownAndCaptionedByTheirRealNames) {
  const std::wstring folder = WideTextOf(folder_.c_str());
  const std::wstring greek = folder + L"\\\u0395\u03bb\u03bb\u03ac\u03b4\u03b1";
  const std::wstring deep = folder + L"\\" + std::wstring(100, L'a');
  const std::wstring deeper = deep + L"\\" + std::wstring(100, L'b');
  const std::wstring deepest = deeper + L"\\" + std::wstring(100, L'c');
  const std::vector<std::pair<std::wstring, COLORREF>> pictures = {
      {folder + L"\\caf\u00e9.bmp", RGB(0, 0, 255)},
      {folder + L"\\\u03a9mega.bmp", RGB(255, 0, 0)},
      {folder + L"\\\u65e5\u672c.bmp", RGB(0, 255, 0)},
      {folder + L"\\smile \U0001F600.bmp", RGB(255, 255, 0)},
      {greek + L"\\\u03b5\u03b9\u03ba\u03cc\u03bd\u03b1.bmp", RGB(255, 0, 255)},
      {deepest + L"\\long.bmp", RGB(0, 255, 255)},
  };
  const std::vector<std::wstring> folders = {greek, deep, deeper, deepest};
  const auto prefixed = [](const std::wstring& path) { return L"\\\\?\\" + path; };
  for (const std::wstring& made : folders) CreateDirectoryW(prefixed(made).c_str(), nullptr);
  for (const auto& picture : pictures) {
    const COLORREF colour = picture.second;
    const std::string written = Picture("written.bmp", 32, 32, [colour](int, int) { return colour; });
    EXPECT_TRUE(MoveFileW(WideTextOf(written.c_str()).c_str(), prefixed(picture.first).c_str()));
  }
  files_.pop_back();

  WriteSettings({{"speed", "600000"}, {"interactive", "1"}, {"showfname", "1"}, {"recurse", "1"}, {"allnames", "1"}});
  StartFullScreen();
  EXPECT_EQ(Catalogue.count, 6);
  ASSERT_TRUE(Run([] { return Primary(Show).SlideRevealed == 1 && !Show.changing; }, 20000));
  std::vector<std::pair<std::wstring, COLORREF>> shown;
  for (int i = 0; i < 6; ++i) {
    const std::wstring path = WideTextOf(Primary(Show).path);
    shown.emplace_back(path, ReadWindowPixels(window_, Width() / 2, Height() / 2, 1, 1)[0]);
    EXPECT_EQ(ReadWindowPixels(window_, 0, 0, Width(), 20), DrawnCaption(window_, Width(), path))
        << "caption " << i;
    SendMessageA(window_, WM_KEYDOWN, VK_RETURN, 0);
  }
  CloseSaver();
  for (const auto& picture : pictures) DeleteFileW(prefixed(picture.first).c_str());
  for (auto made = folders.rbegin(); made != folders.rend(); ++made) RemoveDirectoryW(prefixed(*made).c_str());

  std::sort(shown.begin(), shown.end());
  std::vector<std::pair<std::wstring, COLORREF>> expected = pictures;
  std::sort(expected.begin(), expected.end());
  // On a palette display the colours are the quantizer's: the names only.
  if (Show.colourDepth <= 8) {
    for (auto& picture : shown) picture.second = 0;
    for (auto& picture : expected) picture.second = 0;
  }
  EXPECT_TRUE(shown == expected);
}

// A name is listed under its exact form in the ANSI code page or not at
// all; where that code page is UTF-8, every valid name has one.
TEST(FolderNames, ANameConvertsExactlyOrNotAtAll) {
  struct Case {
    UINT codePage;
    const wchar_t* name;
    const char* exact;  // null: none
  };
  const Case cases[] = {
      {1252, L"photo.jpg", "photo.jpg"},
      {1252, L"caf\u00e9.jpg", "caf\xe9.jpg"},
      {1252, L"\u03a9mega.jpg", nullptr},  // best fit would give "Omega"
      {1252, L"\u65e5\u672c.jpg", nullptr},
      {1253, L"\u03a9mega.jpg", "\xd9mega.jpg"},
      {CP_UTF8, L"\u03a9mega.jpg", "\xce\xa9mega.jpg"},
      {CP_UTF8, L"\u65e5\u672c.jpg", "\xe6\x97\xa5\xe6\x9c\xac.jpg"},
      {CP_UTF8, L"\U0001F600.jpg", "\xf0\x9f\x98\x80.jpg"},
      {CP_UTF8, L"\xd800.jpg", nullptr},  // a lone surrogate
  };
  for (const Case& c : cases) {
    char out[MAX_PATH];
    const bool exact = ExactNameInCodePage(c.codePage, c.name, out, sizeof out);
    EXPECT_EQ(exact, c.exact != nullptr) << c.codePage << " " << (c.exact ? c.exact : "none");
    if (exact && c.exact) EXPECT_STREQ(out, c.exact) << c.codePage;
  }
}

// A path joins in ANSI while both parts are ANSI and wholly in UTF-8 as soon
// as one is not; the wide functions get the "\\?\" form from MAX_PATH
// characters on, a share's as "\\?\UNC\".
TEST(FolderNames, PathsJoinAndWidenLosingNothing) {
  char out[64];
  ASSERT_TRUE(JoinPath("C:\\a", "b.jpg", false, out, sizeof out));
  EXPECT_STREQ(out, "C:\\a\\b.jpg");
  ASSERT_TRUE(JoinPath("C:\\a", "\xCE\xA9.jpg", true, out, sizeof out));
  EXPECT_STREQ(out, "\x01" "C:\\a\\\xCE\xA9.jpg");
  ASSERT_TRUE(JoinPath("\x01" "C:\\\xCE\xA9", "b.jpg", false, out, sizeof out));
  EXPECT_STREQ(out, "\x01" "C:\\\xCE\xA9\\b.jpg");
  EXPECT_FALSE(JoinPath("C:\\a", "b.jpg", false, out, 10));
  EXPECT_FALSE(JoinPath("C:\\a", "\xCE\xA9.jpg", true, out, 10));

  ASSERT_TRUE(PathTextOf(L"C:\\\u03a9.jpg", out, sizeof out));
  EXPECT_STREQ(out, "\x01" "C:\\\xCE\xA9.jpg");
  EXPECT_FALSE(PathTextOf(L"C:\\\xd800.jpg", out, sizeof out));
  EXPECT_EQ(WideTextOf("\x01" "C:\\\xCE\xA9.jpg"), L"C:\\\u03a9.jpg");

  const std::string name(300, 'x');
  EXPECT_EQ(WideFilePath("C:\\a.jpg"), L"C:\\a.jpg");
  EXPECT_EQ(WideFilePath(("C:\\" + name).c_str()), L"\\\\?\\C:\\" + std::wstring(300, L'x'));
  EXPECT_EQ(WideFilePath(("\\\\server\\share\\" + name).c_str()),
            L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'x'));
}

// The close that a pump dispatches: the test's pumps count every call of
// the saver's two pumps and post WM_CLOSE just before call number gCloseAt
// (from 0), so that very call dispatches it.
int gPumpCalls = 0;
int gCloseAt = -1;
HWND gClosing = nullptr;
LARGE_INTEGER gClosePosted;

void CountPumpCall() {
  if (gPumpCalls++ != gCloseAt) return;
  QueryPerformanceCounter(&gClosePosted);
  PostMessageA(gClosing, WM_CLOSE, 0, 0);
}

// Milliseconds since the close was posted.
double SinceClose() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart - gClosePosted.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int32_t CountingPump() {
  CountPumpCall();
  return PumpMessage();
}

int32_t CountingProgress(int32_t done, int32_t total) {
  CountPumpCall();
  return DecodeProgress(done, total);
}

// The message checks of effect `effect` on the screen.
int Checks(int effect, int w, int h) {
  CallLog log;
  RecordingCanvas canvas(log);
  RunPattern(effect, canvas, w, h);
  return log.checks;
}

// Where the close arrives: at pump call `offset` after the start of a slide
// change, after its decode or after its resample; with `effect` as the one
// enabled effect. The second change starts with its wipe.
enum class After { kStart, kDecode, kResample };
struct ClosePoint {
  std::string phase;
  int change;
  After after;
  int offset;
  int effect;
};

void PrintTo(const ClosePoint& point, std::ostream* out) { *out << point.phase; }

class CloseDuringAChange : public SlideShowTest, public ::testing::WithParamInterface<ClosePoint> {};

TEST_P(CloseDuringAChange, ReleasesEveryObjectOnceAndTheChangeTouchesNothingAfterwards) {
  const ClosePoint& point = GetParam();
  ASSERT_TRUE(InstallGdiAccounting());
  // A 16 x 16 picture decodes in 16 reports and is enlarged to the screen's
  // height in Height() more; the filling of its DIB section (or on a palette
  // screen the quantizer) reports FillingReports() times before the effect.
  Picture("a.bmp", 16, 16);
  const std::string enable = "enable" + std::to_string(point.effect);
  WriteSettings({{"clearscreen", "1"}, {"showfname", "1"}, {"speed", "10"}, {"enable1", "0"}, {enable.c_str(), "1"}});
  const GdiAccount before = GdiAccounting();
  StartFullScreen();
  Primary(Show).target.pumpMessage = CountingPump;
  ImgSetProgressCallback(CountingProgress);
  const int bases[] = {0, 16, 16 + Height()};
  gClosing = window_;
  gCloseAt = -1;
  int changes = 0;
  Run([&] { return !IsWindow(window_); }, 60000, [&](MSG& message, const std::function<void()>& dispatch) {
    if (IsSlideTick(message) && ++changes == point.change) {
      gPumpCalls = 0;
      gCloseAt = bases[static_cast<int>(point.after)] + point.offset;
    }
    dispatch();
  });
  // How long the saver took to give up, for tools/bench/close_points.sh.
  RecordProperty("close_ms", static_cast<int>(SinceClose() + 0.5));
  EXPECT_FALSE(IsWindow(window_)) << point.phase;
  EXPECT_EQ(changes, point.change) << point.phase << ": no change after the close";
  EXPECT_GT(gPumpCalls, gCloseAt) << point.phase << ": the close came through a pump";
  EXPECT_TRUE(Show.destroyed);
  EXPECT_FALSE(Show.changing);
  EXPECT_EQ(Primary(Show).target.backBuffer, nullptr);
  EXPECT_EQ(Catalogue.count, 0);
  EXPECT_EQ(Catalogue.pool, nullptr);
  const GdiAccount after = GdiAccounting();
  EXPECT_GT(after.made, before.made) << "the accounting saw the saver's objects";
  EXPECT_EQ(after.live, before.live) << point.phase << ": still live: " << LiveGdiObjects();
  EXPECT_EQ(after.strange, before.strange) << point.phase << ": deleted twice, unknown or still selected";
}

int gReports = 0;

// The progress reports between the resample and the effect: those of the
// filling of the enlarged picture's DIB section, or of the quantizer on a
// palette screen.
int FillingReports() {
  const int side = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  const bool palette = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) <= 8;
  ReleaseDC(nullptr, screen);
  std::vector<uint8_t> picture(3 * static_cast<size_t>(side) * side, 128), indexes(picture.size() / 3), colours(1024);
  gReports = 0;
  ImgSetProgressCallback([](int32_t, int32_t) -> int32_t { return ++gReports, 1; });
  if (palette) {
    ImgQuantize(picture.data(), side, side, indexes.data(), kSlideColours, colours.data());
  } else {
    DeleteObject(ImgCreateDisplayDib(picture.data(), side, side));
  }
  ImgSetProgressCallback(nullptr);
  return gReports;
}

std::vector<ClosePoint> ClosePoints() {
  const int filling = FillingReports();
  std::vector<ClosePoint> points = {
      {"decode", 1, After::kStart, 0, 7},
      {"last row of the decode", 1, After::kStart, 15, 7},
      {"resample", 1, After::kDecode, 100, 7},
      {"last row of the resample", 1, After::kResample, -1, 7},
      {"filling or quantizer", 1, After::kResample, filling / 2, 7},
  };
  // Every reveal and every wipe at its first check and half-way through.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  for (int effect = 1; effect <= 40; ++effect) {
    const int checks = Checks(effect, w, h);
    for (int at : {0, checks / 2}) {
      const std::string where = " of effect " + std::to_string(effect) + " at check " + std::to_string(at);
      points.push_back({"reveal" + where, 1, After::kResample, filling + at, effect});
      points.push_back({"wipe" + where, 2, After::kResample, filling + at, effect});
    }
  }
  return points;
}

INSTANTIATE_TEST_SUITE_P(Phases, CloseDuringAChange, ::testing::ValuesIn(ClosePoints()),
                         [](const ::testing::TestParamInfo<ClosePoint>& info) {
                           std::string name = info.param.phase;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

// The pixels of bitmap resource `number` as the saver draws them.
std::vector<COLORREF> FramePixels(int number, HWND window, int* w, int* h) {
  HBITMAP frame = LoadResourceBitmap(GetModuleHandleA(nullptr), number, window);
  BITMAP size = {};
  GetObjectA(frame, sizeof size, &size);
  *w = size.bmWidth;
  *h = size.bmHeight;
  std::vector<COLORREF> pixels = ReadBitmapPixels(frame, *w, *h);
  DeleteObject(frame);
  return pixels;
}

TEST_F(SlideShowTest, ThePreviewDrawsTheLogoAtItsPlaceAndReadsNoSettings) {
  Picture("a.bmp", 32, 32);
  WriteSettings({{"speed", "1234"}});
  parent_ = CreateWindowExA(0, "STATIC", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 152, 112, nullptr, nullptr,
                            gHost.instance, nullptr);
  Settings.speed = -7;
  gHost.preview = true;
  window_ = CreateWindowExA(0, kSaverClassName, "Preview", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 152, 112,
                            parent_, nullptr, gHost.instance, nullptr);
  ASSERT_NE(window_, nullptr);
  EXPECT_EQ(Show.mode, ShowMode::Preview);
  EXPECT_EQ(Settings.speed, -7) << "the settings file was read";
  EXPECT_EQ(Catalogue.count, 0) << "a catalogue was built";
  EXPECT_EQ(Show.frameCount, kLogoFrames);

  SendMessageA(window_, WM_TIMER, kAnimationTimer, 0);
  int w, h;
  const std::vector<COLORREF> logo = FramePixels(1, window_, &w, &h);
  EXPECT_EQ(ReadWindowPixels(window_, 0, 28, w, h), logo);
  for (COLORREF p : ReadWindowPixels(window_, 0, 0, 152, 28)) ASSERT_EQ(p, RGB(0, 0, 0));
}

TEST_F(SlideShowTest, WithoutPicturesTheLogoTurnsAboveTheCaptionAndAKeyEndsEvenIfInteractive) {
  WriteSettings({{"interactive", "1"}});
  StartFullScreen();
  EXPECT_EQ(Show.mode, ShowMode::NoImages);
  EXPECT_EQ(Settings.interactive, 0);
  EXPECT_EQ(Show.frameCount, kAnimationElements);

  int w, h, cw, ch;
  const std::vector<COLORREF> caption = FramePixels(11, window_, &cw, &ch);
  for (int frame = 1; frame <= 3; ++frame) {
    SendMessageA(window_, WM_TIMER, kAnimationTimer, 0);
    const std::vector<COLORREF> logo = FramePixels(frame, window_, &w, &h);
    EXPECT_EQ(ReadWindowPixels(window_, Width() / 2 - 75, Height() / 3 - 26, w, h), logo) << "frame " << frame;
    EXPECT_EQ(ReadWindowPixels(window_, Width() / 2 - 119, Height() / 3 + 44, cw, ch), caption);
  }
  PostMessageA(window_, WM_KEYDOWN, 'A', 0);
  Run([&] { return !IsWindow(window_); }, 5000);
  EXPECT_FALSE(IsWindow(window_));
}

// On an 8-bit screen, where Wine reports a palette device. Wine maps a
// device bitmap onto its fixed system palette, so the pixels read back are
// the device's nearest colours to the quantized picture's.
TEST_F(SlideShowTest, OnAPaletteDisplayEverySlideIsQuantizedTo236ColoursWithRowsTopDown) {
  HDC screen = GetDC(nullptr);
  const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  const bool paletteDevice = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
  ReleaseDC(nullptr, screen);
  if (depth > 8) GTEST_SKIP() << "the screen has " << depth << " bits per pixel";
  EXPECT_TRUE(paletteDevice);

  // Many colours, and a yellow top row that no other row has.
  const int w = 120, h = 90;
  const std::string path = Picture("colours.bmp", w, h, [](int x, int y) {
    return y == 0 ? RGB(255, 255, 0) : RGB((x * 9) & 0xFF, (y * 11) & 0x7F, (x * y) & 0xFF);
  });
  const PreparedSlide slide = PrepareSlide(path.c_str(), {nullptr, w, h, float(w) / h, depth, true, true, false, false});
  ASSERT_NE(slide.bitmap, nullptr);
  ASSERT_NE(slide.palette, nullptr);

  // What the quantizer makes of the same pixels.
  ImgFile file = ImgOpenFile(path.c_str());
  int32_t dw, dh;
  uint8_t* pixels = ImgReadBmp(file, &dw, &dh);
  ImgCloseFile(file);
  std::vector<uint8_t> indexes(w * h), table(4 * 236);
  ASSERT_TRUE(ImgQuantize(pixels, w, h, indexes.data(), 236, table.data()));
  ImgFreeBuffer(pixels);

  PALETTEENTRY entries[256];
  ASSERT_EQ(GetPaletteEntries(slide.palette, 0, 256, entries), 236u);
  for (int i = 0; i < 236; ++i) {
    EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue),
              RGB(table[4 * i + 2], table[4 * i + 1], table[4 * i]))
        << "entry " << i;
  }
  const std::vector<COLORREF> shown = ReadBitmapPixels(slide.bitmap, w, h, slide.palette);
  int distant = 0;
  for (int i = 0; i < w * h; ++i) {
    const uint8_t* q = &table[4 * indexes[i]];
    const int dr = GetRValue(shown[i]) - q[2], dg = GetGValue(shown[i]) - q[1], db = GetBValue(shown[i]) - q[0];
    distant += dr * dr + dg * dg + db * db > 60 * 60;
  }
  EXPECT_EQ(distant, 0) << "pixels far from their quantized colour";
  for (int x = 0; x < w; ++x) ASSERT_EQ(shown[x], RGB(255, 255, 0)) << "the top row comes first";
  DeleteObject(slide.bitmap);
  DeleteObject(slide.palette);
}

TEST_F(SlideShowTest, OnAPaletteDisplayASlidesPaletteLivesUntilTheNextRevealHasEnded) {
  HDC screen = GetDC(nullptr);
  const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  if (depth > 8) GTEST_SKIP() << "the screen has " << depth << " bits per pixel";
  Picture("a.bmp", 64, 48);
  Picture("b.bmp", 48, 64, [](int x, int y) { return RGB(255 - x, y, 128); });
  WriteSettings({{"clearscreen", "1"}, {"speed", "10"}});
  StartFullScreen();
  std::vector<HPALETTE> palettes;
  ASSERT_TRUE(Run([&] { return palettes.size() == 4; }, 20000, [&](MSG& message, const std::function<void()>& dispatch) {
    const bool tick = IsSlideTick(message);
    dispatch();
    if (!tick) return;
    // The slide just revealed has its palette; the one before it is gone.
    ASSERT_EQ(GetObjectType(Primary(Show).slidePalette), static_cast<DWORD>(OBJ_PAL));
    EXPECT_EQ(Primary(Show).nextPalette, nullptr);
    if (!palettes.empty()) {
      EXPECT_EQ(GetObjectType(palettes.back()), 0u) << "slide " << palettes.size();
    }
    palettes.push_back(Primary(Show).slidePalette);
  }));
  CloseSaver();
  EXPECT_EQ(GetObjectType(palettes.back()), 0u) << "the last one at the window's destruction";
}

// A picture as the folder holds it: its name, size and last write.
struct FileState {
  std::string name;
  DWORD size;
  FILETIME written;
  bool operator==(const FileState& o) const {
    return name == o.name && size == o.size && CompareFileTime(&written, &o.written) == 0;
  }
};

std::vector<FileState> FolderState(const std::string& folder) {
  std::vector<FileState> files;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if (found.cFileName[0] != '.') files.push_back({found.cFileName, found.nFileSizeLow, found.ftLastWriteTime});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return files;
}

TEST_F(SlideShowTest, PicturesThatChangeUnderTheShowAreSkippedAndTheFolderIsNeverWritten) {
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}) Picture(name, 32, 24);
  WriteSettings({{"speed", "10"}});
  StartFullScreen();
  // Reveals show as Random15 draws: one effect is enabled, slides come in
  // catalogue order and no wipe runs.
  std::vector<uint64_t> draws;
  auto ticks = [&](size_t count) {
    return Run([&] { return draws.size() == count; }, 20000, [&](MSG& message, const std::function<void()>& dispatch) {
      const bool tick = IsSlideTick(message);
      const uint64_t before = Random15Draws();
      dispatch();
      if (tick) draws.push_back(Random15Draws() - before);
    });
  };
  ASSERT_TRUE(ticks(1));
  // Before their turns: one deleted, one cut short, one replaced by garbage,
  // one replaced by a folder of its name (it cannot be opened).
  DeleteFileA((folder_ + "\\b.bmp").c_str());
  const std::string whole = [&] {
    std::ifstream in(folder_ + "\\c.bmp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  Overwrite(folder_ + "\\c.bmp", whole.substr(0, 60));
  Overwrite(folder_ + "\\d.bmp", "no picture");
  DeleteFileA((folder_ + "\\e.bmp").c_str());
  CreateDirectoryA((folder_ + "\\e.bmp").c_str(), nullptr);
  const std::vector<FileState> before = FolderState(folder_);
  ASSERT_TRUE(ticks(7));
  RemoveDirectoryA((folder_ + "\\e.bmp").c_str());
  EXPECT_EQ(draws, (std::vector<uint64_t>{1, 0, 0, 0, 0, 1, 0})) << "only a.bmp is shown, and the show goes on";
  EXPECT_EQ(FolderState(folder_).size(), before.size() - 1);
  const std::vector<FileState> after = FolderState(folder_);
  for (const FileState& file : after) {
    EXPECT_NE(std::find(before.begin(), before.end(), file), before.end()) << file.name << " was written";
  }
}

TEST_F(SlideShowTest, AVanishedFolderLeavesTheLastSlideOnScreenAndTheProcessIdle) {
  // With prefetch the worker meets the failures, one pick after another
  // until the whole catalogue has failed, then waits for the next tick.
  for (const char* prefetch : {"0", "1"}) {
    SCOPED_TRACE(std::string("prefetch ") + prefetch);
    Picture("a.bmp", 32, 24);
    Picture("b.bmp", 48, 24);
    // A list file names the pictures too; its entries go as the folder goes.
    Overwrite(folder_ + "\\list.txt", folder_ + "\\a.bmp\r\n" + folder_ + "\\b.bmp\r\n");
    files_.push_back(folder_ + "\\list.txt");
    WriteSettings({{"speed", "10"}, {"useimagelist", "1"}, {"imagelist", "list.txt"}, {"prefetch", prefetch}});
    StartFullScreen();
    int ticks = 0;
    auto count = [&](MSG& message, const std::function<void()>& dispatch) {
      ticks += IsSlideTick(message);
      dispatch();
    };
    ASSERT_TRUE(Run([&] { return ticks >= 1 && Primary(Show).SlideRevealed == 1 && !Show.changing; }, 20000, count));
    // The show holds still until the worker has done: a file it is reading
    // could not go.
    KillTimer(window_, kSlideTimer);
    ASSERT_TRUE(Run([&] { return !PrefetchBusy(); }, 20000, count));
    // The stick is pulled out: the pictures and their folder are gone. The
    // slide the worker has prepared still comes.
    SetCurrentDirectoryA("C:\\");
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    ASSERT_TRUE(RemoveDirectoryA(folder_.c_str())) << "a file in use";
    SetTimer(window_, kSlideTimer, 10, nullptr);
    ASSERT_TRUE(Run([&] { return ticks >= 3 && !Show.changing; }, 20000, count));
    const std::vector<COLORREF> shown = ReadWindowPixels(window_, 0, 0, Width(), Height());
    FILETIME created, ended, kernelBefore, userBefore, kernelAfter, userAfter;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernelBefore, &userBefore);
    const DWORD start = GetTickCount();
    ASSERT_TRUE(Run([&] { return ticks == 60; }, 30000, count)) << "the timer goes on";
    const DWORD wall = GetTickCount() - start;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernelAfter, &userAfter);
    auto ms = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000; };
    const uint64_t busy = ms(kernelAfter) - ms(kernelBefore) + ms(userAfter) - ms(userBefore);
    EXPECT_LT(busy * 4, static_cast<uint64_t>(wall)) << busy << " ms of processor time in " << wall << " ms";
    EXPECT_EQ(ReadWindowPixels(window_, 0, 0, Width(), Height()), shown) << "the last slide stays";
    CloseSaver();
    CreateDirectoryA(folder_.c_str(), nullptr);
  }
}

// The catalogue's paths in order.
std::vector<std::string> CataloguePaths() {
  std::vector<std::string> paths;
  for (int32_t i = 0; i < Catalogue.count; ++i) paths.push_back(Catalogue.index[i]->path);
  return paths;
}

FILETIME WriteTime(const std::string& path) {
  FILETIME written = {};
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  GetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file);
  return written;
}

void SetWriteTime(const std::string& path, const FILETIME& written) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file);
}

TEST_F(SlideShowTest, TheScanLeavesTheCurrentPathAndTheWorkingDirectoryAlone) {
  // The caption of a slide (or of the effects dialog's preview) points at
  // the current path while the slide is revealed, and a recount may run
  // meanwhile: the scan must not use that buffer, nor move the working
  // directory under the show.
  Picture("a.bmp", 120, 90);
  Picture("b.bmp", 120, 90);
  SaverSettings settings = DefaultSettings();
  std::snprintf(settings.dir, sizeof settings.dir, "%s", folder_.c_str());
  settings.minsize = 1;
  settings.minsizex = settings.minsizey = 10;
  std::strcpy(CurrentPath, "C:\\the slide on screen.jpg");
  SetCurrentDirectoryA("C:\\");
  ImageCatalogue built;
  ScanControl control;
  ASSERT_TRUE(ScanCatalogue(settings, built, control, nullptr));
  EXPECT_EQ(built.count, 2);
  EXPECT_STREQ(CurrentPath, "C:\\the slide on screen.jpg");
  char directory[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, directory);
  EXPECT_STREQ(directory, "C:\\");
  ClearEntries(built);
}

TEST_F(SlideShowTest, WithTheCacheTheNextStartBeginsWithTheKeptCatalogueAndTheScanTakesOver) {
  char cache[MAX_PATH];
  ASSERT_TRUE(CatalogueCachePath(cache));
  DeleteFileA(cache);
  const std::string a = Picture("a.bmp", 200, 100), b = Picture("b.bmp", 200, 100);
  const std::vector<std::pair<const char*, const char*>> filter = {
      {"speed", "600000"}, {"minsize", "1"}, {"minsizex", "150"}, {"minsizey", "50"}};
  auto settings = [&](const char* cacheOn) {
    auto keys = filter;
    keys.push_back({"cache", cacheOn});
    WriteSettings(keys);
  };
  settings("1");
  StartFullScreen();
  EXPECT_EQ(CataloguePaths(), (std::vector<std::string>{a, b})) << "no cache yet: the scan's own";
  CloseSaver();

  // Between the starts a.bmp goes, c.bmp comes, and b.bmp turns into a
  // picture too narrow for the filter, of the same length and write time:
  // only a probe could tell.
  DeleteFileA(a.c_str());
  const std::string c = Picture("c.bmp", 200, 100);
  const FILETIME written = WriteTime(b);
  Picture("b.bmp", 100, 200);
  SetWriteTime(b, written);
  StartFullScreen();
  EXPECT_EQ(CataloguePaths(), (std::vector<std::string>{a, b})) << "the kept catalogue at once";
  ASSERT_TRUE(Run([] { return Show.catalogueBuild == nullptr; }, 20000));
  EXPECT_EQ(CataloguePaths(), (std::vector<std::string>{b, c})) << "then the scan's, b.bmp by its kept size";
  CloseSaver();

  settings("0");
  StartFullScreen();
  EXPECT_EQ(CataloguePaths(), (std::vector<std::string>{c})) << "without the cache b.bmp is probed";
  CloseSaver();

  // A cache file cut short is not believed, and is written anew.
  HANDLE file = CreateFileA(cache, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetFilePointer(file, 40, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  settings("1");
  StartFullScreen();
  EXPECT_EQ(Show.catalogueBuild, nullptr) << "no kept catalogue from a file cut short";
  EXPECT_EQ(CataloguePaths(), (std::vector<std::string>{c}));
  CloseSaver();
  CatalogueCache kept;
  EXPECT_TRUE(LoadCatalogueCache(kept));
  EXPECT_EQ(kept.files.size(), 2u) << "b.bmp probed, c.bmp listed";
  DeleteFileA(cache);
}

TEST_F(SlideShowTest, EveryAllocationOfASlideChangeMayFailAndTheSlideIsSkipped) {
  ASSERT_TRUE(InstallGdiAccounting());
  // A picture enlarged to the screen: the file handle, the reader's buffers
  // (and the JPEG decoder's context), the scaled picture, the resampler's
  // lines, then the packed bitmap or, on a palette screen, the quantizer's
  // tables and the index rows.
  JpegSpec spec;
  spec.width = 120;
  spec.height = 90;
  const Bytes jpeg = EncodeJpeg(spec, Bytes(3 * 120 * 90, 150));
  for (const char* name : {"a.bmp", "a.jpg"}) {
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    files_.clear();
    if (std::string(name) == "a.jpg") {
      Overwrite(folder_ + "\\a.jpg", std::string(jpeg.begin(), jpeg.end()));
      files_.push_back(folder_ + "\\a.jpg");
    } else {
      Picture(name, 120, 90);
    }
    WriteSettings({{"speed", "600000"}});
    int failures = 0;
    for (int n = 0; n < 200; ++n) {
      const int64_t blocks = PlatformLiveBlocks();
      const GdiAccount before = GdiAccounting();
      StartFullScreen();
      PlatformFailAllocationAfter(n);
      int ticks = 0;
      Run([&] { return ticks == 1; }, 20000, [&](MSG& message, const std::function<void()>& dispatch) {
        ticks += IsSlideTick(message);
        dispatch();
      });
      PlatformFailAllocationAfter(-1);
      const bool shown = Primary(Show).SlideRevealed == 1;
      CloseSaver();
      EXPECT_EQ(PlatformLiveBlocks(), blocks) << name << ", allocation " << n << ": blocks never freed";
      EXPECT_EQ(GdiAccounting().live, before.live) << name << ", allocation " << n << ": " << LiveGdiObjects();
      EXPECT_EQ(GdiAccounting().strange, before.strange) << name << ", allocation " << n;
      // The first n allocations of the change succeeded; once the change
      // needs no more than n, the slide shows.
      if (shown) break;
      ++failures;
    }
    EXPECT_GE(failures, 5) << name << ": each allocation failed in turn and the slide was skipped";
    EXPECT_LT(failures, 200) << name;
  }
}

// The path and effect of every reveal, taken from the effects' pump: while
// a reveal runs, CurrentPath names its slide.
std::vector<std::pair<std::string, int32_t>> gReveals;

int32_t RecordingPump() {
  const std::pair<std::string, int32_t> reveal = {CurrentPath, CurrentEffect};
  if (gReveals.empty() || gReveals.back() != reveal) gReveals.push_back(reveal);
  return PumpMessage();
}

TEST_F(SlideShowTest, WithPrefetchTheSlidesAndEffectsComeInTheSameOrder) {
  Picture("a.bmp", 64, 48);
  Picture("b.bmp", 48, 64);
  Picture("c.bmp", 80, 40);
  Picture("d.bmp", 40, 80);
  Garbage("e.jpg");
  Garbage("f.bmp");
  std::vector<std::pair<std::string, int32_t>> shown[2];
  for (int prefetch : {0, 1}) {
    WriteSettings({{"random", "1"},
                   {"speed", "10"},
                   {"enable2", "1"},
                   {"enable3", "1"},
                   {"prefetch", prefetch ? "1" : "0"}});
    StartFullScreen();
    SeedRandom15(7);
    Primary(Show).target.pumpMessage = RecordingPump;
    gReveals.clear();
    ASSERT_TRUE(Run([&] { return gReveals.size() >= 10; }, 60000)) << "prefetch " << prefetch;
    gReveals.resize(10);
    shown[prefetch] = gReveals;
    CloseSaver();
  }
  EXPECT_EQ(shown[1], shown[0]);
  for (const auto& reveal : shown[0]) EXPECT_EQ(reveal.first.find(".bmp"), reveal.first.size() - 4) << reveal.first;
}

TEST_F(SlideShowTest, ClosingWhileTheWorkerPreparesEndsPromptlyAndLeavesNothing) {
  ASSERT_TRUE(InstallGdiAccounting());
  Picture("a.bmp", 200, 150);
  Picture("b.bmp", 3000, 2000);
  WriteSettings({{"speed", "600000"}, {"prefetch", "1"}});
  const int64_t blocks = PlatformLiveBlocks();
  const GdiAccount before = GdiAccounting();
  StartFullScreen();
  // The first slide is revealed; the worker is then busy with the large one.
  ASSERT_TRUE(Run([&] { return Primary(Show).SlideRevealed == 1 && !Show.changing; }, 20000));
  ASSERT_FALSE(HasPicture(Show.prepared)) << "the large picture took no time at all";
  const DWORD start = GetTickCount();
  DestroyWindow(window_);
  const DWORD took = GetTickCount() - start;
  EXPECT_LT(took, 200u) << "the close waited for the worker";
  CloseSaver();
  EXPECT_EQ(PlatformLiveBlocks(), blocks) << "blocks never freed";
  EXPECT_EQ(GdiAccounting().live, before.live) << LiveGdiObjects();
  EXPECT_EQ(GdiAccounting().strange, before.strange);
}

// The worker held in a step without progress reports, as on a share that does
// not answer: the second file opened waits at a gate (at most 10 s).
HANDLE gGate = nullptr;
HANDLE gAtTheGate = nullptr;
LONG gOpens = 0;

void WaitAtTheGate() {
  if (InterlockedIncrement(&gOpens) < 2) return;
  SetEvent(gAtTheGate);
  WaitForSingleObject(gGate, 10000);
}

// Lets the worker held at the gate go, waits (10 s at most) until it has
// ended, takes the gate's hook away and checks that the worker and the show
// left no memory block or GDI object behind.
void ReleaseTheWorkerAndExpectNothingLeft(void (*unhook)(), int64_t blocks, const GdiAccount& before) {
  SetEvent(gGate);
  const DWORD released = GetTickCount();
  while (SaverWorkersRunning() && GetTickCount() - released < 10000) Sleep(10);
  EXPECT_FALSE(SaverWorkersRunning());
  unhook();
  CloseHandle(gGate);
  CloseHandle(gAtTheGate);
  EXPECT_EQ(PlatformLiveBlocks(), blocks) << "blocks never freed";
  EXPECT_EQ(GdiAccounting().live, before.live) << LiveGdiObjects();
  EXPECT_EQ(GdiAccounting().strange, before.strange);
}

TEST_F(SlideShowTest, ClosingWhileTheWorkerIsHeldOnAFileEndsAtOnceAndTheWorkerCleansUpAfterwards) {
  ASSERT_TRUE(InstallGdiAccounting());
  Picture("a.bmp", 200, 150);
  Picture("b.bmp", 200, 150);
  WriteSettings({{"speed", "600000"}, {"prefetch", "1"}});
  const int64_t blocks = PlatformLiveBlocks();
  const GdiAccount before = GdiAccounting();
  gGate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  gAtTheGate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  gOpens = 0;
  PlatformSetOpenHook(WaitAtTheGate);
  StartFullScreen();
  // The first slide is revealed; the worker then opens the second and waits.
  ASSERT_TRUE(Run([&] { return Primary(Show).SlideRevealed == 1 && !Show.changing; }, 20000));
  ASSERT_EQ(WaitForSingleObject(gAtTheGate, 10000), WAIT_OBJECT_0);
  const DWORD start = GetTickCount();
  DestroyWindow(window_);
  const DWORD took = GetTickCount() - start;
  EXPECT_LT(took, 1000u) << "the close waited for the worker";
  EXPECT_TRUE(SaverWorkersRunning()) << "the worker was let go while it waits";
  CloseSaver();
  // Once the file answers, the worker sees the show has ended and frees all.
  ReleaseTheWorkerAndExpectNothingLeft([] { PlatformSetOpenHook(nullptr); }, blocks, before);
}

TEST_F(SlideShowTest, ClosingAsTheWorkerBeginsToFillASlidesSectionLeavesNothing) {
  HDC screen = GetDC(nullptr);
  const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  if (depth <= 8) GTEST_SKIP() << "slides on a palette screen have no DIB section";
  ASSERT_TRUE(InstallGdiAccounting());
  // Two slides of the screen's size: their filling reports a few times.
  Picture("a.bmp", Width(), Height());
  Picture("b.bmp", Width(), Height());
  WriteSettings({{"speed", "600000"}, {"prefetch", "1"}});
  const int64_t blocks = PlatformLiveBlocks();
  const GdiAccount before = GdiAccounting();
  gGate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  gAtTheGate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  gOpens = 0;
  SetDibSectionHook(WaitAtTheGate);
  StartFullScreen();
  // The worker has made the second slide's section and waits to fill it.
  ASSERT_TRUE(Run([] { return WaitForSingleObject(gAtTheGate, 0) == WAIT_OBJECT_0; }, 20000));
  DestroyWindow(window_);
  CloseSaver();
  // Let go, the worker stops at the filling's first report.
  ReleaseTheWorkerAndExpectNothingLeft([] { SetDibSectionHook(nullptr); }, blocks, before);
}

}  // namespace
