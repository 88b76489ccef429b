// Starts the real Pictavo.scr in each screen-saver mode and checks which
// window it makes, which messages close it, and its exit code.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include <string>
#include <vector>

#include "tests/win32/saver_process.h"

namespace {

// Limits for the saver to show its window and to exit; kInvalid is exit code -1 read as a DWORD.
constexpr DWORD kStartMs = 15000;
constexpr DWORD kExitMs = 10000;
constexpr DWORD kInvalid = static_cast<DWORD>(-1);

// Messages that reached the test's own windows, for the preview's forwarding.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
};
// Filled by TestWindowProc on this thread; the preview test clears it first.
std::vector<Received> gReceived;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Records only context-menu and help messages; everything else gets default handling.
  if (message == WM_CONTEXTMENU || message == WM_HELP) {
    gReceived.push_back({window, message, wParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A top-level window of the test with a client area of width x height.
class TestWindow {
 public:
  // The registration result is ignored: a later TestWindow reuses the existing class. A frameless
  // popup, so its client area is the whole width x height.
  TestWindow(int width, int height) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PictavoTestParent";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "PictavoTestParent", "Test parent", WS_POPUP | WS_VISIBLE, 10, 10, width, height,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  ~TestWindow() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  HWND handle() const { return window_; }
  // Handle as a decimal number, the form passed after the saver's switches.
  std::string Decimal() const { return std::to_string(reinterpret_cast<uintptr_t>(window_)); }

 private:
  HWND window_;
};

// Polls FindSaverWindow("Screen Saver") until it finds one or kStartMs pass; null on timeout.
HWND WaitForFullScreenSaver() {
  HWND window = nullptr;
  WaitFor([&] { return (window = FindSaverWindow("Screen Saver")) != nullptr; }, kStartMs);
  return window;
}

// Each set must be rejected with exit code -1 and no full-screen window: unknown switches, preview
// switches with no handle or with 0, 4000000000 or abc, and /a.
TEST(CommandLine, InvalidSwitchesAndHandlesExitWithMinusOneAndShowNothing) {
  // "/a" changes the password only on the Windows 95 family.
  for (const char* args : {"/x", "/1", "/p", "/l", "/p 0", "/p 4000000000", "/l abc", "/a"}) {
    SaverProcess saver;
    ASSERT_TRUE(saver.Start(args));
    EXPECT_EQ(saver.WaitExit(kExitMs), kInvalid) << args;
    EXPECT_EQ(FindSaverWindow("Screen Saver"), nullptr) << args;
  }
}

TEST(ExceptionGuard, AFaultInsideSaverMainEndsTheProgramWithMinusOne) {
  // The double's RegisterSaverClasses faults; the configure mode calls it.
  SaverProcess saver;
  ASSERT_TRUE(saver.Start("", TestProgramPath("faulting_saver.exe")));
  EXPECT_EQ(saver.WaitExit(20000), kInvalid);
}

class FullScreen : public ::testing::TestWithParam<const char*> {};

// Each spelling of the switch, with slash, dash or bare, must give a topmost popup from (0, 0) to
// the primary screen's size, which a key ends with exit code 0.
TEST_P(FullScreen, CoversTheScreenAndClosesOnAKey) {
  SaverProcess saver;
  ASSERT_TRUE(saver.Start(GetParam()));
  HWND window = WaitForFullScreenSaver();
  ASSERT_NE(window, nullptr);
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_POPUP);
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

  PostMessageA(window, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(saver.WaitExit(kExitMs), 0u);
}

INSTANTIATE_TEST_SUITE_P(Switches, FullScreen, ::testing::Values("/s", "-S", "s"));

// A second /s start exits 0 without a window of its own, while the first keeps running with its
// window in front.
TEST(FullScreen, SecondStartBringsTheFirstToTheFrontAndExitsWithZero) {
  SaverProcess first;
  ASSERT_TRUE(first.Start("/s"));
  HWND window = WaitForFullScreenSaver();
  ASSERT_NE(window, nullptr);

  SaverProcess second;
  ASSERT_TRUE(second.Start("/s"));
  EXPECT_EQ(second.WaitExit(kExitMs), 0u);
  EXPECT_TRUE(first.Running());
  EXPECT_EQ(GetForegroundWindow(), window);
}

struct CloseCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  bool closes;
};

class FullScreenInput : public ::testing::TestWithParam<CloseCase> {};

// For a message that must not close it, the saver still runs after 500 ms of pumping; a left click
// then ends it with 0, showing it still handles input.
TEST_P(FullScreenInput, ClosesExactlyOnUserInputAndSystemEvents) {
  const CloseCase& c = GetParam();
  SaverProcess saver;
  ASSERT_TRUE(saver.Start("/s"));
  HWND window = WaitForFullScreenSaver();
  ASSERT_NE(window, nullptr);
  PostMessageA(window, c.message, c.wParam, 0);
  if (c.closes) {
    EXPECT_EQ(saver.WaitExit(kExitMs), 0u) << c.name;
  } else {
    PumpFor(500);
    EXPECT_TRUE(saver.Running()) << c.name;
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(saver.WaitExit(kExitMs), 0u) << c.name;
  }
}

// Deactivation closes and activation does not. Of the WM_POWER events only PWR_CRITICALRESUME
// closes. A WM_MOUSEMOVE at (0, 0) with no button, and system commands to switch windows or start
// a saver, leave it running.
INSTANTIATE_TEST_SUITE_P(
    Messages, FullScreenInput,
    ::testing::Values(CloseCase{"key", WM_KEYDOWN, 'A', true}, CloseCase{"system key", WM_SYSKEYDOWN, VK_MENU, true},
                      CloseCase{"left button", WM_LBUTTONDOWN, MK_LBUTTON, true},
                      CloseCase{"right button", WM_RBUTTONDOWN, MK_RBUTTON, true},
                      CloseCase{"middle button", WM_MBUTTONDOWN, MK_MBUTTON, true},
                      CloseCase{"deactivation", WM_ACTIVATEAPP, FALSE, true},
                      CloseCase{"activation", WM_ACTIVATEAPP, TRUE, false},
                      CloseCase{"power broadcast", WM_POWERBROADCAST, PBT_APMSUSPEND, true},
                      CloseCase{"critical resume", WM_POWER, PWR_CRITICALRESUME, true},
                      CloseCase{"other power event", WM_POWER, PWR_SUSPENDREQUEST, false},
                      CloseCase{"pointer that did not move", WM_MOUSEMOVE, 0, false},
                      CloseCase{"next window", WM_SYSCOMMAND, SC_NEXTWINDOW, false},
                      CloseCase{"screen save", WM_SYSCOMMAND, SC_SCREENSAVE, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) {
      // Test names may hold only letters, digits and underscores, so spaces and other signs become
      // '_'.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(FullScreen, ActivatingAnotherWindowClosesTheSaver) {
  SaverProcess saver;
  ASSERT_TRUE(saver.Start("/s"));
  HWND window = WaitForFullScreenSaver();
  ASSERT_NE(window, nullptr);
  // The saver brings its window to the front once it has been created.
  ASSERT_TRUE(WaitFor([window] { return GetForegroundWindow() == window; }, kStartMs));
  // A fresh process takes the front: once this test process has made a
  // window of its own and destroyed it (as other tests do), Wine no longer
  // lets it take the foreground from the saver.
  SaverProcess other;
  ASSERT_TRUE(other.Start("", TestProgramPath("foreground_window.exe")));
  EXPECT_EQ(saver.WaitExit(kExitMs), 0u);
}

// The test makes a window of the saver's class with that title before starting the saver. The
// saver must then exit -1 without a full-screen window; the window and class are removed
// afterwards.
TEST(FullScreen, ASaverWindowTitledPictavoMakesTheNewSaverEndAtOnce) {
  // A window of the saver's class with that title, as this test's own.
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "WindowsScreenSaverClass";
  ASSERT_TRUE(RegisterClassA(&windowClass));
  HWND other = CreateWindowExA(0, windowClass.lpszClassName, "pictavo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
  SaverProcess saver;
  ASSERT_TRUE(saver.Start("/s"));
  EXPECT_EQ(saver.WaitExit(kExitMs), kInvalid) << "the window could not be made";
  EXPECT_EQ(FindSaverWindow("Screen Saver"), nullptr);
  DestroyWindow(other);
  UnregisterClassA(windowClass.lpszClassName, windowClass.hInstance);
}


class Preview : public ::testing::TestWithParam<const char*> {};

// The parent's decimal handle follows the switch, and the preview must be a child filling the 152
// x 112 client area. Of the messages posted to it only WM_CONTEXTMENU reaches the test, at the
// parent and with the parent as wParam. Input, activation and power messages leave the saver
// running.
TEST_P(Preview, FillsTheParentIgnoresInputAndEndsWithIt) {
  gReceived.clear();
  auto parent = std::make_unique<TestWindow>(152, 112);
  SaverProcess saver;
  ASSERT_TRUE(saver.Start(std::string(GetParam()) + " " + parent->Decimal()));
  HWND preview = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (preview = FindSaverWindow("Preview", parent->handle())) != nullptr; }, kStartMs));
  RECT rect;
  GetClientRect(preview, &rect);
  EXPECT_EQ(rect.right, 152);
  EXPECT_EQ(rect.bottom, 112);
  EXPECT_TRUE(GetWindowLongA(preview, GWL_STYLE) & WS_CHILD);

  for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_ACTIVATEAPP, WM_POWERBROADCAST}) {
    PostMessageA(preview, message, 0, 0);
  }
  PostMessageA(preview, WM_CONTEXTMENU, 0, MAKELPARAM(3, 4));
  // After the forwarded message arrives, 300 ms more of pumping lets any further forwarded message
  // land before the count is checked.
  EXPECT_TRUE(WaitFor([] { return !gReceived.empty(); }, 2000));
  PumpFor(300);
  EXPECT_TRUE(saver.Running());
  ASSERT_EQ(gReceived.size(), 1u);
  EXPECT_EQ(gReceived[0].message, static_cast<UINT>(WM_CONTEXTMENU));
  EXPECT_EQ(gReceived[0].window, parent->handle());
  EXPECT_EQ(gReceived[0].wParam, reinterpret_cast<WPARAM>(parent->handle()));

  // Destroying the parent destroys its child preview window too; the saver must then exit with 0.
  parent.reset();
  EXPECT_EQ(saver.WaitExit(kExitMs), 0u);
}

INSTANTIATE_TEST_SUITE_P(Switches, Preview, ::testing::Values("/p", "/l", "-P"));

struct ConfigureCase {
  const char* name;
  bool colon;    // "/c:HANDLE" rather than "/c HANDLE"
  bool noArgs;   // no argument at all
};

class Configure : public ::testing::TestWithParam<ConfigureCase> {};

// A foreground window and a named window tell the owner cases apart. /c:HANDLE owns the dialog by
// the named window, /c HANDLE by the foreground window whatever the number, and no argument gives
// no owner. Cancel must end the process with FALSE, that is 0.
TEST_P(Configure, OwnerOfTheDialogFollowsTheCommandLine) {
  const ConfigureCase& c = GetParam();
  TestWindow foreground(40, 40);
  TestWindow named(40, 40);
  SetForegroundWindow(foreground.handle());
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == foreground.handle(); }, kStartMs));

  SaverProcess saver;
  // A handle of 131090 gives "/c:131090" or "/c 131090".
  std::string args = c.noArgs ? "" : (c.colon ? "/c:" : "/c ") + named.Decimal();
  ASSERT_TRUE(saver.Start(args));
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dialog = FindDialogOf(saver.Id())) != nullptr; }, kStartMs));
  HWND expectedOwner = c.noArgs ? nullptr : c.colon ? named.handle() : foreground.handle();
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), expectedOwner);

  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(saver.WaitExit(kExitMs), static_cast<DWORD>(FALSE));
}

INSTANTIATE_TEST_SUITE_P(Forms, Configure,
                         ::testing::Values(ConfigureCase{"ColonHandle", true, false},
                                           ConfigureCase{"BlankHandle", false, false},
                                           ConfigureCase{"NoArgument", false, true}),
                         [](const ::testing::TestParamInfo<ConfigureCase>& info) { return info.param.name; });

}  // namespace
