// The real options dialog and effects dialog of Pictavo.scr /c, driven from
// this process with window messages: boxes clicked with BM_CLICK, texts set
// with WM_SETTEXT, arrows sent as WM_VSCROLL. The settings file is read back
// after OK.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "imagelib/imagelib.h"
#include "resources/resource.h"
#include "saver/fit_to_target.h"
#include "tests/win32/saver_process.h"
#include "tests/win32/test_pictures.h"
#include "tests/win32/window_pixels.h"

namespace {

constexpr DWORD kWaitMs = 15000;
const char kOptionsTitle[] = "JPG/BMP Pictavo V1.8";
const char kEffectsTitle[] = "Enable/Disable effects";

std::string WindowsFile(const char* name) {
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  return std::string(windows) + "\\" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of section [pictavo] in the order the file holds them.
std::vector<std::pair<std::string, std::string>> IniKeys() {
  std::vector<std::pair<std::string, std::string>> keys;
  std::istringstream lines(ReadFile(WindowsFile("ss_pictv.ini")));
  std::string line;
  bool inSection = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inSection = line == "[pictavo]";
      continue;
    }
    const size_t equals = line.find('=');
    if (inSection && equals != std::string::npos) keys.push_back({line.substr(0, equals), line.substr(equals + 1)});
  }
  return keys;
}

std::string IniValue(const std::string& key) {
  for (const auto& pair : IniKeys()) {
    if (pair.first == key) return pair.second;
  }
  return "(missing)";
}

// What `icon` looks like drawn on a w x h background of one colour.
std::vector<COLORREF> IconOn(HICON icon, COLORREF background, int w, int h) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(background);
  RECT all = {0, 0, w, h};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  DrawIconEx(dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
  SelectObject(dc, previous);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  std::vector<COLORREF> pixels = ReadBitmapPixels(bitmap, w, h);
  DeleteObject(bitmap);
  return pixels;
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    root_ = std::string(temp) + "pictavo-options-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(root_.c_str(), nullptr);
  }

  void TearDown() override {
    if (saver_.Running()) {
      PostMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
      saver_.WaitExit(kWaitMs);
    }
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      if (!DeleteFileA(it->c_str())) RemoveDirectoryA(it->c_str());
    }
    RemoveDirectoryA(root_.c_str());
    DeleteFileA(WindowsFile("ss_pictv.ini").c_str());
  }

  // A folder under the test's own, with `pictures` small BMP files; its path.
  std::string Folder(const std::string& name, int pictures) {
    const std::string folder = root_ + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    made_.push_back(folder);
    for (int i = 0; i < pictures; ++i) {
      const std::string path = folder + "\\picture" + std::to_string(i) + ".bmp";
      EXPECT_TRUE(WriteBmp(path, 40 + 10 * i, 30, Pattern));
      made_.push_back(path);
    }
    return folder;
  }

  // Opens the dialog on a settings file holding `lines`, and waits for its
  // first recount.
  void Open(const std::string& lines) {
    std::ofstream(WindowsFile("ss_pictv.ini"), std::ios::binary) << "[pictavo]\r\n" << lines;
    ASSERT_TRUE(saver_.Start("/c"));
    ASSERT_TRUE(WaitFor([this] { return (dialog_ = FindDialogOf(saver_.Id(), kOptionsTitle)) != nullptr; }, kWaitMs));
    ASSERT_TRUE(WaitFor([this] { return !Text(IDC_FOUND).empty(); }, kWaitMs)) << "no first recount";
  }

  HWND Item(int id, HWND dialog = nullptr) const { return GetDlgItem(dialog ? dialog : dialog_, id); }

  std::string Text(int id, HWND dialog = nullptr) const {
    char text[300] = {};
    SendMessageA(Item(id, dialog), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }

  void SetText(int id, const std::string& text) {
    SendMessageA(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }

  void Click(int id, HWND dialog = nullptr) { SendMessageA(Item(id, dialog), BM_CLICK, 0, 0); }
  bool Checked(int id, HWND dialog = nullptr) const {
    return SendMessageA(Item(id, dialog), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  void Arrow(int code, int times, HWND dialog, int scrollBar) {
    for (int i = 0; i < times; ++i) {
      SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(Item(scrollBar, dialog)));
    }
  }

  // Ends the dialog with OK (TRUE) or Cancel (FALSE).
  void Close(int button) {
    PostMessageA(dialog_, WM_COMMAND, button, 0);
    EXPECT_EQ(saver_.WaitExit(kWaitMs), static_cast<DWORD>(button == IDOK ? TRUE : FALSE));
  }

  // Opens the effects dialog (2 pictures or more found) and returns it.
  HWND OpenEffects() {
    PostMessageA(Item(IDC_EFFECTS), BM_CLICK, 0, 0);
    HWND effects = nullptr;
    WaitFor([&] { return (effects = FindDialogOf(saver_.Id(), kEffectsTitle)) != nullptr; }, kWaitMs);
    return effects;
  }

  // Presses "Show effect" with the number typed, and waits for the preview.
  void ShowEffect(HWND effects, const char* number) {
    SendMessageA(Item(IDC_EFFECT_NUMBER, effects), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(number));
    Click(IDC_SHOW_EFFECT, effects);
  }

  std::string root_;
  std::vector<std::string> made_;
  SaverProcess saver_;
  HWND dialog_ = nullptr;
};

TEST_F(OptionsDialogTest, TheDelayShowsInWholeSecondsAndIsSavedFromItsEdit) {
  struct Case {
    const char* stored;
    const char* shown;
    const char* typed;  // null: left as shown
    const char* saved;
  };
  const Case cases[] = {
      {"500", "5", nullptr, "5000"},      {"400000", "5", nullptr, "5000"}, {"7500", "7", nullptr, "7000"},
      {"5000", "5", "1200", "120000"},    {"5000", "5", "", "1000"},        {"300000", "300", nullptr, "300000"},
  };
  for (const Case& c : cases) {
    Open(std::string("speed=") + c.stored + "\r\n");
    EXPECT_EQ(Text(IDC_DELAY), c.shown) << "stored " << c.stored;
    if (c.typed) SetText(IDC_DELAY, c.typed);
    Close(IDOK);
    EXPECT_EQ(IniValue("speed"), c.saved) << "stored " << c.stored;
  }
}

TEST_F(OptionsDialogTest, TheDelayArrowsStopAt300And1AndOverwriteTypedText) {
  Open("speed=5000\r\n");
  Arrow(SB_LINEUP, 300, dialog_, IDC_DELAY_ARROWS);
  EXPECT_EQ(Text(IDC_DELAY), "300");
  SetText(IDC_DELAY, "42");
  Arrow(SB_ENDSCROLL, 1, dialog_, IDC_DELAY_ARROWS);
  EXPECT_EQ(Text(IDC_DELAY), "42") << "the end of a scroll changes nothing";
  Arrow(SB_LINEDOWN, 1, dialog_, IDC_DELAY_ARROWS);
  EXPECT_EQ(Text(IDC_DELAY), "299") << "the arrows work from the value, not the text";
  Arrow(SB_LINEDOWN, 400, dialog_, IDC_DELAY_ARROWS);
  EXPECT_EQ(Text(IDC_DELAY), "1");
  Close(IDOK);
  EXPECT_EQ(IniValue("speed"), "1000");
}

TEST_F(OptionsDialogTest, BoxesEditsAndTheFolderAreWrittenAsTheUserLeftThem) {
  const std::string folder = Folder("pictures", 1);
  Open("recurse=2\r\nuseimagelist=0\r\nimagelist=list.txt\r\ndir=" + folder + "\r\n");
  // JPG and BMP are never both off.
  Click(IDC_JPG);
  EXPECT_FALSE(Checked(IDC_JPG));
  EXPECT_TRUE(Checked(IDC_BMP));
  Click(IDC_BMP);
  EXPECT_FALSE(Checked(IDC_BMP));
  EXPECT_TRUE(Checked(IDC_JPG)) << "unchecking BMP with JPG off checks JPG";
  // The minimum size's edits follow its box.
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_MINSIZEX)));
  Click(IDC_MINSIZE);
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_MINSIZEX)));
  SetText(IDC_MINSIZEX, "");
  SetText(IDC_MINSIZEY, "123456");
  Click(IDC_SHOWFNAME);
  // A folder typed just before OK is saved though no recount ran for it.
  SetText(IDC_DIR, "C:\\typed just now");
  Close(IDOK);
  EXPECT_EQ(IniValue("jpg"), "1");
  EXPECT_EQ(IniValue("bmp"), "0");
  EXPECT_EQ(IniValue("minsize"), "1");
  EXPECT_EQ(IniValue("minsizex"), "");
  EXPECT_EQ(IniValue("minsizey"), "12345") << "the first five characters";
  EXPECT_EQ(IniValue("showfname"), "1");
  EXPECT_EQ(IniValue("recurse"), "2") << "a box never clicked keeps its value";
  EXPECT_EQ(IniValue("dir"), "C:\\typed just now");
  EXPECT_EQ(IniValue("useimagelist"), "0");
  EXPECT_EQ(IniValue("imagelist"), "list.txt");
}

TEST_F(OptionsDialogTest, OkWritesEveryKeyInItsOrder) {
  Open("");
  Close(IDOK);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"minsizex", "100"}, {"minsizey", "100"},    {"minsize", "0"},     {"bmp", "1"},         {"jpg", "1"},
      {"recurse", "1"},    {"speed", "5000"},      {"reduce", "1"},      {"showfname", "0"},   {"mousemove", "1"},
      {"interactive", "0"}, {"random", "1"},       {"enlarge", "1"},     {"clearscreen", "0"}, {"effects", "40"},
      {"dir", ""},
  };
  for (int n = 1; n <= 40; ++n) expected.push_back({"enable" + std::to_string(n), "1"});
  EXPECT_EQ(IniKeys(), expected);
}

TEST_F(OptionsDialogTest, CancelWritesNothing) {
  Open("speed=7000\r\nenable3=0\r\n");
  const std::string before = ReadFile(WindowsFile("ss_pictv.ini"));
  Arrow(SB_LINEUP, 3, dialog_, IDC_DELAY_ARROWS);
  Click(IDC_RANDOM);
  Close(IDCANCEL);
  EXPECT_EQ(ReadFile(WindowsFile("ss_pictv.ini")), before);
}

TEST_F(OptionsDialogTest, TheCountFollowsTypingAfterAPauseAndTheBoxesAtOnce) {
  const std::string three = Folder("three", 2);
  Folder("three\\sub", 1);
  const std::string one = Folder("one", 1);
  Open("dir=" + three + "\r\n");
  EXPECT_EQ(Text(IDC_FOUND), "3");
  EXPECT_EQ(Text(IDC_FOUND_LABEL), "Image files found :");

  SetText(IDC_DIR, one);
  EXPECT_EQ(Text(IDC_FOUND), "");
  EXPECT_EQ(Text(IDC_FOUND_LABEL), "");
  PumpFor(1000);
  EXPECT_EQ(Text(IDC_FOUND), "") << "no recount within 1.5 s of the last keystroke";
  EXPECT_TRUE(WaitFor([this] { return Text(IDC_FOUND) == "1"; }, kWaitMs));
  EXPECT_EQ(Text(IDC_FOUND_LABEL), "Image files found :");

  SetText(IDC_DIR, three);
  EXPECT_TRUE(WaitFor([this] { return Text(IDC_FOUND) == "3"; }, kWaitMs));
  Click(IDC_RECURSE);
  EXPECT_EQ(Text(IDC_FOUND), "2") << "a box recounts at once";
  Click(IDC_RECURSE);
  EXPECT_EQ(Text(IDC_FOUND), "3");
}

TEST_F(OptionsDialogTest, OnePictureIsNotEnoughForTheEffectsDialog) {
  Open("dir=" + Folder("one", 1) + "\r\n");
  PostMessageA(Item(IDC_EFFECTS), BM_CLICK, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindDialogOf(saver_.Id(), "Pictavo")) != nullptr; }, kWaitMs));
  std::vector<std::string> texts;
  HWND icon = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char text[200] = {};
    SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) icon = child;
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "First set the path to a folder containing at least 2 image files   "),
            texts.end());
  // The icon as the screen shows it, beside this process's own drawing of the
  // warning icon on the same background.
  ASSERT_NE(icon, nullptr);
  RECT area;
  GetWindowRect(icon, &area);
  const int w = area.right - area.left, h = area.bottom - area.top;
  std::vector<COLORREF> shown;
  auto looksLike = [&](LPCSTR standard) { return shown == IconOn(LoadIconA(nullptr, standard), shown[0], w, h); };
  // Read until the box has painted itself.
  EXPECT_TRUE(WaitFor([&] {
    shown = ReadWindowPixels(nullptr, area.left, area.top, w, h);
    return looksLike(IDI_WARNING);
  }, kWaitMs)) << "the warning icon";
  EXPECT_FALSE(looksLike(IDI_ERROR));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, kWaitMs));
  EXPECT_EQ(FindDialogOf(saver_.Id(), kEffectsTitle), nullptr);
}

TEST_F(OptionsDialogTest, TheEnabledBoxActsOnTheNumberLastShownAndTheArrowsClamp) {
  Open("dir=" + Folder("two", 2) + "\r\n");
  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(Text(IDC_EFFECT_NUMBER, effects), "1");
  EXPECT_EQ(Text(IDC_ENABLED_COUNT, effects), "40 of 40");
  EXPECT_TRUE(Checked(IDC_ENABLED, effects));
  Arrow(SB_LINEDOWN, 1, effects, IDC_EFFECT_ARROWS);
  EXPECT_EQ(Text(IDC_EFFECT_NUMBER, effects), "1");
  Arrow(SB_LINEUP, 45, effects, IDC_EFFECT_ARROWS);
  EXPECT_EQ(Text(IDC_EFFECT_NUMBER, effects), "40");
  Arrow(SB_LINEDOWN, 39, effects, IDC_EFFECT_ARROWS);

  // The box keeps effect 1's flag after "Show effect" with 7; a click then
  // stores its new state as effect 7's. 55 means 40, and 0 means 1.
  ShowEffect(effects, "7");
  Click(IDC_ENABLED, effects);
  EXPECT_EQ(Text(IDC_ENABLED_COUNT, effects), "39 of 40");
  ShowEffect(effects, "55");
  Click(IDC_ENABLED, effects);
  Click(IDC_ENABLED, effects);
  ShowEffect(effects, "0");
  Click(IDC_ENABLED, effects);
  Click(IDC_ENABLED, effects);
  EXPECT_EQ(Text(IDC_ENABLED_COUNT, effects), "37 of 40");
  PostMessageA(effects, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(effects); }, kWaitMs));
  EXPECT_EQ(Text(IDC_EFFECT_COUNT), "37 of 40 effects enabled");
  Close(IDOK);
  for (int n = 1; n <= 40; ++n) {
    EXPECT_EQ(IniValue("enable" + std::to_string(n)), n == 1 || n == 7 || n == 40 ? "0" : "1") << n;
  }
  EXPECT_EQ(IniValue("effects"), "37");
}

TEST_F(OptionsDialogTest, DisableAllThenOkStoresEveryFlagAsZeroAndCancelStoresNothing) {
  const std::string folder = Folder("two", 2);
  for (int button : {IDOK, IDCANCEL}) {
    Open("dir=" + folder + "\r\n");
    const std::string before = ReadFile(WindowsFile("ss_pictv.ini"));
    HWND effects = OpenEffects();
    ASSERT_NE(effects, nullptr);
    Click(IDC_DISABLE_ALL, effects);
    EXPECT_EQ(Text(IDC_ENABLED_COUNT, effects), "0 of 40");
    EXPECT_FALSE(Checked(IDC_ENABLED, effects));
    PostMessageA(effects, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(effects); }, kWaitMs));
    Close(button);
    if (button == IDOK) {
      for (int n = 1; n <= 40; ++n) EXPECT_EQ(IniValue("enable" + std::to_string(n)), "0") << n;
      EXPECT_EQ(IniValue("effects"), "0");
    } else {
      EXPECT_EQ(ReadFile(WindowsFile("ss_pictv.ini")), before);
    }
  }
}

TEST_F(OptionsDialogTest, ShowEffectWalksThroughTheCatalogueAndWraps) {
  const std::string folder = Folder("three", 3);
  Open("dir=" + folder + "\r\n");
  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  for (int picture : {0, 1, 2, 0}) {
    ShowEffect(effects, "1");
    EXPECT_EQ(Text(IDC_PREVIEW_PATH, effects), folder + "\\picture" + std::to_string(picture) + ".bmp");
  }
}

TEST_F(OptionsDialogTest, ThePreviewShowsThePictureFittedAndCentredOnBlackWithItsCaption) {
  const std::string folder = Folder("preview", 1);
  const std::string path = folder + "\\a wide one.bmp";
  ASSERT_TRUE(WriteBmp(path, 300, 100, Pattern));
  made_.push_back(path);
  Open("showfname=1\r\ndir=" + folder + "\r\n");
  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  ShowEffect(effects, "1");

  // What the preview should hold: the picture fitted to 480 x 360 as slide
  // preparation fits it, reduced to 236 colours (no saver window: colour
  // depth 0), centred on black.
  ImgFile file = ImgOpenFile(path.c_str());
  int32_t w, h;
  uint8_t* pixels = ImgReadBmp(file, &w, &h);
  ImgCloseFile(file);
  const Fit fit = FitToTarget(w, h, 480, 360, 480.0f / 360.0f, true, true);
  ASSERT_TRUE(fit.scale);
  std::vector<uint8_t> scaled(3 * fit.width * fit.height), indexes(fit.width * fit.height), palette(4 * 236);
  ASSERT_TRUE(ImgResample(pixels, w, h, scaled.data(), fit.width, fit.height));
  ImgFreeBuffer(pixels);
  ASSERT_TRUE(ImgQuantize(scaled.data(), fit.width, fit.height, indexes.data(), 236, palette.data()));
  std::vector<COLORREF> expected(480 * 360, RGB(0, 0, 0));
  const int x0 = (480 - fit.width) / 2, y0 = (360 - fit.height) / 2;
  for (int y = 0; y < fit.height; ++y) {
    for (int x = 0; x < fit.width; ++x) {
      const uint8_t* entry = &palette[4 * indexes[y * fit.width + x]];
      expected[(y0 + y) * 480 + x0 + x] = RGB(entry[2], entry[1], entry[0]);
    }
  }

  // Read from the screen where the preview lies.
  RECT area;
  GetWindowRect(Item(IDC_PREVIEW, effects), &area);
  ASSERT_EQ(area.right - area.left, 480);
  ASSERT_EQ(area.bottom - area.top, 360);
  const std::vector<COLORREF> shown = ReadWindowPixels(nullptr, area.left, area.top, 480, 360);
  int white = 0, wrong = 0;
  for (int i = 0; i < 480 * 360; ++i) {
    if (i < 480 * 20) {
      white += shown[i] == RGB(255, 255, 255);
    } else if (shown[i] != expected[i] && wrong++ < 3) {
      ADD_FAILURE() << "preview pixel (" << i % 480 << ", " << i / 480 << ")";
    }
  }
  EXPECT_GT(white, 30) << "the caption bar's letters";
}

// The WinHelp viewer's window, as a stand-in of this process: it records what
// each WinHelpA call asks for.
struct HelpRequest {
  UINT command;
  std::string file;
  std::string keyword;
};
std::vector<HelpRequest> gHelpRequests;

LRESULT CALLBACK StandInViewer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // WinHelpA's block: size, command, data, reserved, file and data offsets.
    const auto* block = static_cast<const BYTE*>(copy->lpData);
    const WORD command = *reinterpret_cast<const WORD*>(block + 2);
    const WORD fileOffset = *reinterpret_cast<const WORD*>(block + 12);
    const WORD dataOffset = *reinterpret_cast<const WORD*>(block + 14);
    gHelpRequests.push_back({command, fileOffset ? reinterpret_cast<const char*>(block + fileOffset) : "",
                             dataOffset ? reinterpret_cast<const char*>(block + dataOffset) : ""});
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(OptionsDialogTest, TheHelpButtonsAskTheViewerForTheContentsAndTheOptionsKeyword) {
  WNDCLASSA viewerClass = {};
  viewerClass.lpfnWndProc = StandInViewer;
  viewerClass.hInstance = GetModuleHandleA(nullptr);
  viewerClass.lpszClassName = "MS_WINHELP";
  ASSERT_TRUE(RegisterClassA(&viewerClass));
  HWND viewer = CreateWindowExA(0, "MS_WINHELP", "stand-in", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                viewerClass.hInstance, nullptr);
  gHelpRequests.clear();
  Open("");
  PostMessageA(Item(IDC_HELP_CONTENTS), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([] { return gHelpRequests.size() == 1; }, kWaitMs));
  PostMessageA(Item(IDC_HELP_OPTIONS), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([] { return gHelpRequests.size() == 2; }, kWaitMs));
  DestroyWindow(viewer);
  UnregisterClassA("MS_WINHELP", viewerClass.hInstance);

  const std::string file = WindowsFile("pictavo.hlp");
  EXPECT_EQ(gHelpRequests[0].command, static_cast<UINT>(HELP_CONTENTS));
  EXPECT_EQ(gHelpRequests[0].file, file);
  EXPECT_EQ(gHelpRequests[1].command, static_cast<UINT>(HELP_KEY));
  EXPECT_EQ(gHelpRequests[1].file, file);
  EXPECT_EQ(gHelpRequests[1].keyword, "Options");
}

}  // namespace
