// The saver asks for 1 ms timing while it shows slides, the no-images
// animation or the preview, and while the effects dialog is open, and gives
// it back each time: a stand-in winmm.dll beside a copy of Pictavo.scr
// records every timeBeginPeriod and timeEndPeriod.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "resources/resource.h"
#include "tests/win32/saver_process.h"
#include "tests/win32/test_pictures.h"

namespace {

// Generous bound for every wait on the saver process, its windows and its log.
constexpr DWORD kWaitMs = 20000;
const char kOptionsTitle[] = "JPG/BMP Pictavo V1.8";
const char kEffectsTitle[] = "Enable/Disable effects";
// The whole log expected after one matched request and release of a 1 ms period.
const char kPaired[] = "begin 1\nend 1\n";
// Wine's DLL load order for programs named Pictavo.scr.
const char kOverridesParent[] = "Software\\Wine\\AppDefaults\\Pictavo.scr";
// SetUp writes the winmm load order under this key, and TearDown removes it before its parent.
const char kOverrides[] = "Software\\Wine\\AppDefaults\\Pictavo.scr\\DllOverrides";

class TimerPeriod : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id in the folder name keeps concurrent test runs from sharing files.
    folder_ = std::string(temp) + "pictavo-winmm-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    CreateDirectoryA(Path("pictures").c_str(), nullptr);
    // The saver runs from a copy so that the winmm.dll placed beside it sits in its own folder.
    ASSERT_TRUE(CopyFileA(SaverPath().c_str(), Path("Pictavo.scr").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(TestProgramPath("winmm.dll").c_str(), Path("winmm.dll").c_str(), FALSE));
    // Wine then loads the stand-in from the saver's folder, and its own
    // winmm only where there is none.
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kOverrides, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char order[] = "native,builtin";
    // sizeof order counts the terminating null, which REG_SZ data should include.
    RegSetValueExA(key, "winmm", 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
    RegCloseKey(key);
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    // The saver's settings file in the Windows directory; Settings writes it and TearDown deletes
    // it.
    ini_ = std::string(windows) + "\\ss_pictv.ini";
  }

  void TearDown() override {
    // The subkey goes first because RegDeleteKeyA cannot delete a key that still has subkeys.
    RegDeleteKeyA(HKEY_CURRENT_USER, kOverrides);
    RegDeleteKeyA(HKEY_CURRENT_USER, kOverridesParent);
    for (const char* name : {"Pictavo.scr", "winmm.dll", "winmm.log", "pictures\\a.bmp", "pictures\\b.bmp"}) {
      DeleteFileA(Path(name).c_str());
    }
    RemoveDirectoryA(Path("pictures").c_str());
    RemoveDirectoryA(folder_.c_str());
    DeleteFileA(ini_.c_str());
  }

  std::string Path(const char* name) const { return folder_ + "\\" + name; }

  // The settings: the picture folder holding `pictures` pictures.
  void Settings(int pictures) {
    // The first picture is a.bmp and every later one rewrites b.bmp, so counts above two still
    // leave two files.
    for (int n = 0; n < pictures; ++n) WriteBmp(Path(n == 0 ? "pictures\\a.bmp" : "pictures\\b.bmp"), 64, 48, Pattern);
    // Replaces the whole settings file on each call, pointing the picture folder at this test's
    // own folder.
    std::ofstream(ini_, std::ios::binary) << "[pictavo]\r\ndir=" << Path("pictures") << "\r\nmousemove=0\r\n";
  }

  std::string Log() const {
    std::ifstream in(Path("winmm.log"), std::ios::binary);
    // Empty while the log does not exist yet, since the failed stream then reads nothing.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool Start(const char* args) { return saver_.Start(args, Path("Pictavo.scr")); }

  std::string folder_;
  std::string ini_;
  SaverProcess saver_;
};

TEST_F(TimerPeriod, TheShowAsksOnceAndGivesBackAtTheEnd) {
  for (int pictures : {1, 0}) {  // slides, then the no-images animation
    SCOPED_TRACE(pictures ? "slides" : "no images");
    Settings(pictures);
    // Deleting the log between rounds makes each round's expectations start from nothing.
    DeleteFileA(Path("winmm.log").c_str());
    ASSERT_TRUE(Start("/s"));
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = FindSaverWindow("Screen Saver")) != nullptr; }, kWaitMs));
    // While the show runs, the log must reach exactly one begin and no end.
    EXPECT_TRUE(WaitFor([&] { return Log() == "begin 1\n"; }, kWaitMs)) << Log();
    // A key press ends the show; a zero exit code and a paired log show the period was given back.
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(saver_.WaitExit(kWaitMs), 0u);
    EXPECT_EQ(Log(), kPaired);
  }
}

TEST_F(TimerPeriod, ThePreviewAsksAndGivesBackWhenItsParentGoes) {
  Settings(1);
  HWND parent = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(parent, nullptr);
  // The parent's handle goes to the saver as a decimal number after /p.
  ASSERT_TRUE(Start(("/p " + std::to_string(reinterpret_cast<uintptr_t>(parent))).c_str()));
  ASSERT_TRUE(WaitFor([&] { return FindSaverWindow("Preview", parent) != nullptr; }, kWaitMs));
  EXPECT_TRUE(WaitFor([&] { return Log() == "begin 1\n"; }, kWaitMs)) << Log();
  // Destroying the parent is the only signal the preview gets to end the process.
  DestroyWindow(parent);
  EXPECT_EQ(saver_.WaitExit(kWaitMs), 0u);
  EXPECT_EQ(Log(), kPaired);
}

TEST_F(TimerPeriod, TheEffectsDialogAsksWhileItIsOpen) {
  Settings(2);
  ASSERT_TRUE(Start("/c"));
  HWND options = nullptr, effects = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (options = FindDialogOf(saver_.Id(), kOptionsTitle)) != nullptr; }, kWaitMs));
  // The effects dialog opens once the first recount has found two pictures.
  ASSERT_TRUE(WaitFor([&] { return GetDlgItemInt(options, IDC_FOUND, nullptr, FALSE) == 2; }, kWaitMs));
  EXPECT_EQ(Log(), "") << "the options dialog shows no effect";
  // Two openings show that each closing gives the period back and the next opening asks again, so
  // the log grows by one pair per opening.
  for (int opening = 1; opening <= 2; ++opening) {
    PostMessageA(GetDlgItem(options, IDC_EFFECTS), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return (effects = FindDialogOf(saver_.Id(), kEffectsTitle)) != nullptr; }, kWaitMs));
    // On the second opening the first pair is already logged, followed by a new begin.
    EXPECT_EQ(Log(), opening == 1 ? "begin 1\n" : std::string(kPaired) + "begin 1\n");
    PostMessageA(GetDlgItem(effects, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return FindDialogOf(saver_.Id(), kEffectsTitle) == nullptr; }, kWaitMs));
    const std::string closed = opening == 1 ? kPaired : std::string(kPaired) + kPaired;
    // Waited for rather than checked at once, since the end may be logged after the dialog has
    // gone.
    EXPECT_TRUE(WaitFor([&] { return Log() == closed; }, kWaitMs)) << Log();
  }
  EXPECT_EQ(Log(), std::string(kPaired) + kPaired);
  PostMessageA(GetDlgItem(options, IDCANCEL), BM_CLICK, 0, 0);
  // Cancelling the options dialog ends the process; the log must stay at two pairs, with no
  // further request on the way out.
  EXPECT_EQ(saver_.WaitExit(kWaitMs), 0u);
  EXPECT_EQ(Log(), std::string(kPaired) + kPaired);
}

}  // namespace
