// The real options dialog and effects dialog of Pictavo.scr /c, driven from
// this process with window messages: boxes clicked with BM_CLICK, texts set
// with WM_SETTEXT, arrows sent as WM_VSCROLL. The settings file is read back
// after OK.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

// The time limit for the waits on the saver process and its windows; the checks that a recount
// comes at once use 1000 ms instead.
constexpr DWORD kWaitMs = 15000;
// FindDialogOf looks the options dialog up by this caption, and
// TheControlsLieWhereTheTablesPutThem compares the window text with it, so a change of caption in
// the program must be copied here.
const char kOptionsTitle[] = "JPG/BMP Pictavo V1.8";
// TearDown finds the effects dialog by this caption so that it can close it before the options
// dialog.
const char kEffectsTitle[] = "Enable/Disable effects";

// Both the settings file ss_pictv.ini and the installed help file are looked for in the Windows
// folder, so every path to them goes through here.
std::string WindowsFile(const char* name) {
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  return std::string(windows) + "\\" + name;
}

// Read in binary mode so that "\r\n" stays as written; CancelWritesNothing compares the file byte
// for byte, and a file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of section [pictavo] in the order the file holds them.
std::vector<std::pair<std::string, std::string>> IniKeys() {
  // Pairs are kept in file order and duplicates are not merged, so OkWritesEveryKeyInItsOrder can
  // compare the whole list, order and extra keys included.
  std::vector<std::pair<std::string, std::string>> keys;
  std::istringstream lines(ReadFile(WindowsFile("ss_pictv.ini")));
  std::string line;
  bool inSection = false;
  while (std::getline(lines, line)) {
    // getline splits only at '\n'; the file is written with "\r\n", so the '\r' is dropped before
    // the header and key are compared.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Any line starting with '[' is a section header; only an exact, case-sensitive "[pictavo]"
    // turns collection on, and any other header turns it off again.
    if (!line.empty() && line[0] == '[') {
      inSection = line == "[pictavo]";
      continue;
    }
    // The split is at the first '=', so a value may itself hold '='; a line without '=' is
    // skipped, and "dir=" gives the key dir with an empty value.
    const size_t equals = line.find('=');
    if (inSection && equals != std::string::npos) keys.push_back({line.substr(0, equals), line.substr(equals + 1)});
  }
  return keys;
}

// Re-reads the file on every call and returns the first match; "(missing)" keeps an absent key
// apart from one written with an empty value, as minsizex is expected to be.
std::string IniValue(const std::string& key) {
  for (const auto& pair : IniKeys()) {
    if (pair.first == key) return pair.second;
  }
  return "(missing)";
}

// What `icon` looks like drawn on a w x h background of one colour.
std::vector<COLORREF> IconOn(HICON icon, COLORREF background, int w, int h) {
  // The memory DC and bitmap are made compatible with the screen, so the drawn pixels have the
  // screen's format and can be compared exactly with pixels read from the screen.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(background);
  RECT all = {0, 0, w, h};
  FillRect(dc, &all, brush);
  // The brush is needed only for FillRect and is deleted at once.
  DeleteObject(brush);
  // DrawIconEx scales the icon to w x h, the size of the icon control on screen, so both drawings
  // have the same dimensions.
  DrawIconEx(dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
  // The original bitmap is selected back and the DC deleted before ReadBitmapPixels, since a
  // bitmap must not be selected into a DC while its bits are read.
  SelectObject(dc, previous);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  std::vector<COLORREF> pixels = ReadBitmapPixels(bitmap, w, h);
  DeleteObject(bitmap);
  return pixels;
}

// The major version of the common-controls assembly whose comctl32.dll the
// process pid has loaded: Windows and Wine keep version 6 only in the
// side-by-side store ("...\\x86_microsoft.windows.common-controls_<key>_6.0...\\"),
// version 5 in the system folder (reported as 5). 0 when none is loaded.
int CommonControlsVersion(DWORD pid) {
  // A snapshot of pid's modules; when it cannot be taken, for example because the process has
  // ended, the result is 0, as for no comctl32.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  std::string path;
  MODULEENTRY32 module = {};
  module.dwSize = sizeof module;
  // If several modules match, the last one listed wins; the name is compared without regard to
  // case.
  for (BOOL more = Module32First(snapshot, &module); more; more = Module32Next(snapshot, &module)) {
    if (lstrcmpiA(module.szModule, "comctl32.dll") == 0) path = module.szExePath;
  }
  CloseHandle(snapshot);
  if (path.empty()) return 0;
  // The whole path is lowered so that the lower-case assembly marker matches however the folder is
  // cased.
  CharLowerA(path.data());
  const std::string assembly = "\\x86_microsoft.windows.common-controls_";
  size_t at = path.find(assembly);
  // A comctl32.dll loaded from anywhere but the side-by-side store counts as version 5.
  if (at == std::string::npos) return 5;
  // The search starts just after the marker, at the public key token, so the next '_' ends the
  // token; for "..._common-controls_k_6.0.1_none\\comctl32.dll" atoi reads "6.0.1..." and stops at
  // the dot, giving 6.
  size_t version = path.find('_', at + assembly.size());  // after the public key token
  return version == std::string::npos ? 0 : std::atoi(path.c_str() + version + 1);
}

// Each test gets its own temporary folder, one saver process started by Open, and made_, the list
// of files and folders TearDown removes.
class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id in the folder name keeps concurrent runs of the test program from sharing a
    // folder.
    root_ = std::string(temp) + "pictavo-options-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(root_.c_str(), nullptr);
  }

  void TearDown() override {
    // Only a saver that is still running, such as one left open by a failed assertion, needs
    // closing here; a test that ended with Close has already seen it exit.
    if (saver_.Running()) {
      // The effects dialog first: the options dialog ends only after it.
      if (HWND effects = FindDialogOf(saver_.Id(), kEffectsTitle)) {
        PostMessageA(effects, WM_COMMAND, IDCANCEL, 0);
        WaitFor([effects] { return !IsWindow(effects); }, kWaitMs);
      }
      PostMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
      saver_.WaitExit(kWaitMs);
    }
    // Walked in reverse, so each folder's pictures are deleted before the folder; DeleteFileA
    // fails on a folder, and RemoveDirectoryA is tried then.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      if (!DeleteFileA(it->c_str())) RemoveDirectoryA(it->c_str());
    }
    RemoveDirectoryA(root_.c_str());
    // Deleted after every test so the next one starts from the settings its Open writes.
    DeleteFileA(WindowsFile("ss_pictv.ini").c_str());
  }

  // A folder under the test's own, with `pictures` small BMP files; its path.
  std::string Folder(const std::string& name, int pictures) {
    // name may hold a backslash, as "three\\sub", which works only when the parent folder was made
    // first.
    const std::string folder = root_ + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    made_.push_back(folder);
    for (int i = 0; i < pictures; ++i) {
      const std::string path = folder + "\\picture" + std::to_string(i) + ".bmp";
      // Widths 40, 50, 60 and on give each picture a different size; the height is always 30.
      EXPECT_TRUE(WriteBmp(path, 40 + 10 * i, 30, Pattern));
      made_.push_back(path);
    }
    return folder;
  }

  // Opens the dialog on a settings file holding `lines`, and waits for its
  // first recount.
  void Open(const std::string& lines) {
    // Overwrites any earlier file; lines is written verbatim, so each line must bring its own
    // "\r\n". The temporary stream is closed at the end of the statement, before the saver starts
    // and reads it.
    std::ofstream(WindowsFile("ss_pictv.ini"), std::ios::binary) << "[pictavo]\r\n" << lines;
    // "/c" starts the saver in its configuration mode, which opens the options dialog.
    ASSERT_TRUE(saver_.Start("/c"));
    // dialog_ is assigned inside the condition, so it holds the dialog's handle once the wait
    // succeeds.
    ASSERT_TRUE(WaitFor([this] { return (dialog_ = FindDialogOf(saver_.Id(), kOptionsTitle)) != nullptr; }, kWaitMs));
    // The label is blank while a recount is pending (see
    // TheCountFollowsTypingAfterAPauseAndTheBoxesAtOnce), so its text marks the end of the first
    // one.
    ASSERT_TRUE(WaitFor([this] { return Text(IDC_FOUND_LABEL) == "Image files found :"; }, kWaitMs))
        << "no first recount";
  }

  // Without a dialog the options dialog is meant; tests pass the effects dialog's handle to reach
  // its controls.
  HWND Item(int id, HWND dialog = nullptr) const { return GetDlgItem(dialog ? dialog : dialog_, id); }

  // WM_GETTEXT is sent to the other process synchronously and the text is copied back; anything
  // longer than 299 characters comes back cut short.
  std::string Text(int id, HWND dialog = nullptr) const {
    char text[300] = {};
    SendMessageA(Item(id, dialog), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }

  // WM_SETTEXT on an edit control makes it notify its dialog with EN_CHANGE, as typing does, so
  // the dialog reacts as if the user had typed.
  void SetText(int id, const std::string& text) {
    SendMessageA(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }

  // BM_CLICK is sent, so this returns only after the dialog has handled the click; clicks that
  // open a modal window are posted instead.
  void Click(int id, HWND dialog = nullptr) { SendMessageA(Item(id, dialog), BM_CLICK, 0, 0); }
  bool Checked(int id, HWND dialog = nullptr) const {
    return SendMessageA(Item(id, dialog), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  // A scroll bar control reports to its parent with WM_VSCROLL and its own handle in lParam, so
  // the message goes to the dialog, one line step per repetition.
  void Arrow(int code, int times, HWND dialog, int scrollBar) {
    for (int i = 0; i < times; ++i) {
      SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(Item(scrollBar, dialog)));
    }
  }

  // Ends the dialog with OK (TRUE) or Cancel (FALSE).
  void Close(int button) {
    // Posted, so this process is free while the saver saves and ends; the saver's exit code is
    // expected to be TRUE after OK and FALSE after Cancel.
    PostMessageA(dialog_, WM_COMMAND, button, 0);
    EXPECT_EQ(saver_.WaitExit(kWaitMs), static_cast<DWORD>(button == IDOK ? TRUE : FALSE));
  }

  // Opens the effects dialog (2 pictures or more found) and returns it.
  HWND OpenEffects() {
    // Posted, not sent: the click opens the modal effects dialog, and a sent BM_CLICK would return
    // only once it had closed.
    PostMessageA(Item(IDC_EFFECTS), BM_CLICK, 0, 0);
    HWND effects = nullptr;
    // The wait's result is not checked here; callers assert that the handle is not null.
    WaitFor([&] { return (effects = FindDialogOf(saver_.Id(), kEffectsTitle)) != nullptr; }, kWaitMs);
    return effects;
  }

  // Presses "Show effect" with the number typed, and waits for the preview.
  void ShowEffect(HWND effects, const char* number) {
    SendMessageA(Item(IDC_EFFECT_NUMBER, effects), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(number));
    // Sent, so the call returns once the dialog has handled "Show effect".
    Click(IDC_SHOW_EFFECT, effects);
  }

  // The per-test folder under the temporary folder; Folder puts everything it makes inside it.
  std::string root_;
  // Paths in the order they were made; TearDown relies on that order.
  std::vector<std::string> made_;
  SaverProcess saver_;
  // Set by Open once the options dialog is found; null before.
  HWND dialog_ = nullptr;
};

// stored is the speed key in milliseconds, shown the edit's text in seconds, saved the speed key
// after OK.
TEST_F(OptionsDialogTest, TheDelayShowsInWholeSecondsAndIsSavedFromItsEdit) {
  struct Case {
    const char* stored;
    const char* shown;
    const char* typed;  // null: left as shown
    const char* saved;
  };
  // As the table expects: 500 and 400000 both show 5 and save 5000; 7500 shows 7 and saves 7000;
  // typing 1200 saves 120000; an empty edit saves 1000; 300000 is kept.
  const Case cases[] = {
      {"500", "5", nullptr, "5000"},      {"400000", "5", nullptr, "5000"}, {"7500", "7", nullptr, "7000"},
      {"5000", "5", "1200", "120000"},    {"5000", "5", "", "1000"},        {"300000", "300", nullptr, "300000"},
  };
  for (const Case& c : cases) {
    // Every case starts a new saver on a freshly written file; Close in the previous case has
    // ended the last one.
    Open(std::string("speed=") + c.stored + "\r\n");
    EXPECT_EQ(Text(IDC_DELAY), c.shown) << "stored " << c.stored;
    // A null typed leaves the edit as the dialog filled it, so the saved value comes from the
    // shown one.
    if (c.typed) SetText(IDC_DELAY, c.typed);
    Close(IDOK);
    EXPECT_EQ(IniValue("speed"), c.saved) << "stored " << c.stored;
  }
}

TEST_F(OptionsDialogTest, TheDelayArrowsStopAt300And1AndOverwriteTypedText) {
  Open("speed=5000\r\n");
  // From 5, 300 steps up would reach 305 without a limit; the edit is expected to stop at 300.
  Arrow(SB_LINEUP, 300, dialog_, IDC_DELAY_ARROWS);
  EXPECT_EQ(Text(IDC_DELAY), "300");
  SetText(IDC_DELAY, "42");
  // SB_ENDSCROLL follows every real arrow press, so it must leave the typed 42 alone.
  Arrow(SB_ENDSCROLL, 1, dialog_, IDC_DELAY_ARROWS);
  EXPECT_EQ(Text(IDC_DELAY), "42") << "the end of a scroll changes nothing";
  // One step down from the held 300 gives 299 and replaces the typed 42.
  Arrow(SB_LINEDOWN, 1, dialog_, IDC_DELAY_ARROWS);
  EXPECT_EQ(Text(IDC_DELAY), "299") << "the arrows work from the value, not the text";
  // 400 steps down from 299 would pass zero; the edit is expected to stop at 1, saved as 1000 ms.
  Arrow(SB_LINEDOWN, 400, dialog_, IDC_DELAY_ARROWS);
  EXPECT_EQ(Text(IDC_DELAY), "1");
  Close(IDOK);
  EXPECT_EQ(IniValue("speed"), "1000");
}

TEST_F(OptionsDialogTest, BoxesEditsAndTheFolderAreWrittenAsTheUserLeftThem) {
  const std::string folder = Folder("pictures", 1);
  // recurse=2 is a value no click produces, so its survival shows that untouched boxes are written
  // back as read.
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
  // Six digits are typed; the saved minsizey is expected to hold only the first five.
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
  // An empty section makes the saver fall back on its defaults for every key.
  Open("");
  Close(IDOK);
  // Sixteen keys in a fixed order, then enable1 to enable40, each 1 by default.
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
  // Saved values other than the defaults, so an OK-style rewrite would change the file's bytes.
  Open("speed=7000\r\nenable3=0\r\n");
  // The file as Open wrote it; Cancel must leave these bytes exactly.
  const std::string before = ReadFile(WindowsFile("ss_pictv.ini"));
  Arrow(SB_LINEUP, 3, dialog_, IDC_DELAY_ARROWS);
  Click(IDC_RANDOM);
  Close(IDCANCEL);
  EXPECT_EQ(ReadFile(WindowsFile("ss_pictv.ini")), before);
}

TEST_F(OptionsDialogTest, TheCountFollowsTypingAfterAPauseAndTheBoxesAtOnce) {
  // Two pictures in three and one in three\\sub; with recursion on by default the count is 3.
  const std::string three = Folder("three", 2);
  Folder("three\\sub", 1);
  const std::string one = Folder("one", 1);
  Open("dir=" + three + "\r\n");
  EXPECT_EQ(Text(IDC_FOUND), "3");
  EXPECT_EQ(Text(IDC_FOUND_LABEL), "Image files found :");

  SetText(IDC_DIR, one);
  // The count and its label are blanked at once when the folder edit changes, before any recount.
  EXPECT_EQ(Text(IDC_FOUND), "");
  EXPECT_EQ(Text(IDC_FOUND_LABEL), "");
  // One second after the change, still within the 1.5 s pause.
  PumpFor(1000);
  EXPECT_EQ(Text(IDC_FOUND), "") << "no recount within 1.5 s of the last keystroke";
  EXPECT_TRUE(WaitFor([this] { return Text(IDC_FOUND) == "1"; }, kWaitMs));
  EXPECT_EQ(Text(IDC_FOUND_LABEL), "Image files found :");

  SetText(IDC_DIR, three);
  EXPECT_TRUE(WaitFor([this] { return Text(IDC_FOUND) == "3"; }, kWaitMs));
  // A box recounts at once, well within the 1.5 s an edit waits.
  Click(IDC_RECURSE);
  EXPECT_TRUE(WaitFor([this] { return Text(IDC_FOUND) == "2"; }, 1000)) << Text(IDC_FOUND);
  Click(IDC_RECURSE);
  EXPECT_TRUE(WaitFor([this] { return Text(IDC_FOUND) == "3"; }, 1000)) << Text(IDC_FOUND);
}

TEST_F(OptionsDialogTest, OnePictureIsNotEnoughForTheEffectsDialog) {
  // A single picture, one short of what the effects dialog needs.
  Open("dir=" + Folder("one", 1) + "\r\n");
  // Posted: the click opens a modal message box.
  PostMessageA(Item(IDC_EFFECTS), BM_CLICK, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindDialogOf(saver_.Id(), "Pictavo")) != nullptr; }, kWaitMs));
  std::vector<std::string> texts;
  HWND icon = nullptr;
  // Collects every child's text and keeps the static control whose style is SS_ICON, the box's
  // icon.
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char text[200] = {};
    SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) icon = child;
  }
  // The expected message keeps its trailing spaces; the texts must match exactly.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "First set the path to a folder containing at least 2 image files   "),
            texts.end());
  // The icon as the screen shows it, beside this process's own drawing of the
  // warning icon on the same background.
  ASSERT_NE(icon, nullptr);
  RECT area;
  GetWindowRect(icon, &area);
  const int w = area.right - area.left, h = area.bottom - area.top;
  std::vector<COLORREF> shown;
  // The top-left screen pixel serves as the background colour of this process's own drawing, so
  // the comparison needs shown filled first, as the wait below does.
  auto looksLike = [&](LPCSTR standard) { return shown == IconOn(LoadIconA(nullptr, standard), shown[0], w, h); };
  // Read until the box has painted itself.
  EXPECT_TRUE(WaitFor([&] {
    shown = ReadWindowPixels(nullptr, area.left, area.top, w, h);
    // The screen is read again on each try until it matches, since the box may not have painted
    // yet.
    return looksLike(IDI_WARNING);
  }, kWaitMs)) << "the warning icon";
  // An error icon must not match the same screen pixels, so the check tells the two standard icons
  // apart.
  EXPECT_FALSE(looksLike(IDI_ERROR));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, kWaitMs));
  // Closing the box with OK must not lead on to the effects dialog.
  EXPECT_EQ(FindDialogOf(saver_.Id(), kEffectsTitle), nullptr);
}

TEST_F(OptionsDialogTest, TheDialogsRunOnTheCommonControlsOfVersion6) {
  // Two pictures, enough to open the effects dialog, so both dialogs have been made when the
  // modules are read.
  Open("dir=" + Folder("two", 2) + "\r\n");
  ASSERT_NE(OpenEffects(), nullptr);
  EXPECT_EQ(CommonControlsVersion(saver_.Id()), 6);
}

TEST_F(OptionsDialogTest, TheEnabledBoxActsOnTheNumberLastShownAndTheArrowsClamp) {
  Open("dir=" + Folder("two", 2) + "\r\n");
  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(Text(IDC_EFFECT_NUMBER, effects), "1");
  EXPECT_EQ(Text(IDC_ENABLED_COUNT, effects), "40 of 40");
  EXPECT_TRUE(Checked(IDC_ENABLED, effects));
  // One step down from effect 1 stays at 1; 45 steps up stop at 40, and 39 steps down return to 1.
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
  // IDCANCEL is the "Done" button (id 2); the changed flags stay with the options dialog, whose
  // count label then reads 37.
  PostMessageA(effects, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(effects); }, kWaitMs));
  EXPECT_EQ(Text(IDC_EFFECT_COUNT), "37 of 40 effects enabled");
  // Only OK writes the flags, and effects holds the number still enabled.
  Close(IDOK);
  for (int n = 1; n <= 40; ++n) {
    EXPECT_EQ(IniValue("enable" + std::to_string(n)), n == 1 || n == 7 || n == 40 ? "0" : "1") << n;
  }
  EXPECT_EQ(IniValue("effects"), "37");
}

TEST_F(OptionsDialogTest, DisableAllThenOkStoresEveryFlagAsZeroAndCancelStoresNothing) {
  const std::string folder = Folder("two", 2);
  // Run once for each way of leaving the options dialog; each pass starts a new saver and captures
  // the file again after its Open.
  for (int button : {IDOK, IDCANCEL}) {
    Open("dir=" + folder + "\r\n");
    const std::string before = ReadFile(WindowsFile("ss_pictv.ini"));
    HWND effects = OpenEffects();
    ASSERT_NE(effects, nullptr);
    Click(IDC_DISABLE_ALL, effects);
    EXPECT_EQ(Text(IDC_ENABLED_COUNT, effects), "0 of 40");
    EXPECT_FALSE(Checked(IDC_ENABLED, effects));
    // "Done" closes the effects dialog; whether the cleared flags are saved depends only on the
    // options dialog's button.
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
  // Three pictures; four presses of "Show effect" are expected to show picture0, 1, 2 and then
  // picture0 again.
  const std::string folder = Folder("three", 3);
  Open("dir=" + folder + "\r\n");
  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  for (int picture : {0, 1, 2, 0}) {
    // The same effect each time; only the picture changes from press to press.
    ShowEffect(effects, "1");
    EXPECT_EQ(Text(IDC_PREVIEW_PATH, effects), folder + "\\picture" + std::to_string(picture) + ".bmp");
  }
}

TEST_F(OptionsDialogTest, ThePreviewShowsThePictureFittedAndCentredOnBlackWithItsCaption) {
  // Holds picture0.bmp besides the wide picture written below.
  const std::string folder = Folder("preview", 1);
  const std::string path = folder + "\\a wide one.bmp";
  ASSERT_TRUE(WriteBmp(path, 300, 100, Pattern));
  made_.push_back(path);
  // showfname=1 turns the caption on, which the check of the white pixels in the top rows relies
  // on.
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
  // The fit must ask for a resize; otherwise the resample below would not match what was drawn.
  ASSERT_TRUE(fit.scale);
  std::vector<uint8_t> scaled(3 * fit.width * fit.height), indexes(fit.width * fit.height), palette(4 * 236);
  ASSERT_TRUE(ImgResample(pixels, w, h, scaled.data(), fit.width, fit.height));
  ImgFreeBuffer(pixels);
  // 236 colours, as the comment above gives for a colour depth of 0.
  ASSERT_TRUE(ImgQuantize(scaled.data(), fit.width, fit.height, indexes.data(), 236, palette.data()));
  std::vector<COLORREF> expected(480 * 360, RGB(0, 0, 0));
  // Centring rounds down; for a fit of 480 x 160, x0 is 0 and y0 is 100.
  const int x0 = (480 - fit.width) / 2, y0 = (360 - fit.height) / 2;
  for (int y = 0; y < fit.height; ++y) {
    for (int x = 0; x < fit.width; ++x) {
      const uint8_t* entry = &palette[4 * indexes[y * fit.width + x]];
      // Each palette entry is read as blue, green and red in its first three of four bytes.
      expected[(y0 + y) * 480 + x0 + x] = RGB(entry[2], entry[1], entry[0]);
    }
  }

  // Read from the screen where the preview lies.
  RECT area;
  GetWindowRect(Item(IDC_PREVIEW, effects), &area);
  // The preview must measure 480 x 360 pixels on screen, whatever the dialog units come to.
  ASSERT_EQ(area.right - area.left, 480);
  ASSERT_EQ(area.bottom - area.top, 360);
  // The screen catches up with the dialog's drawing a moment later.
  int white = 0, wrong = 0, first = -1;
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<COLORREF> shown = ReadWindowPixels(nullptr, area.left, area.top, 480, 360);
    white = wrong = 0;
    first = -1;
    for (int i = 0; i < 480 * 360; ++i) {
      // The first 20 rows, 480 * 20 pixels, are not compared with the picture; there white pixels
      // are counted as the caption, and more than 30 are needed.
      if (i < 480 * 20) {
        white += shown[i] == RGB(255, 255, 255);
      } else if (shown[i] != expected[i] && wrong++ == 0) {
        first = i;
      }
    }
    return wrong == 0 && white > 30;
  }, kWaitMs)) << wrong << " pixels differ from the fitted picture, the first at (" << first % 480 << ", "
               << first / 480 << "); " << white << " white pixels in the caption bar";
}

// The WinHelp viewer's window, as a stand-in of this process: it records what
// each WinHelpA call asks for.
struct HelpRequest {
  // The WinHelpA command, such as HELP_CONTENTS or HELP_KEY.
  UINT command;
  // The help file named in the request; empty when the block gives no file offset.
  std::string file;
  std::string keyword;
};
// Global because the window procedure is given no pointer back to the test; tests clear it before
// use.
std::vector<HelpRequest> gHelpRequests;

LRESULT CALLBACK StandInViewer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WinHelpA sends its request to the MS_WINHELP window with WM_COPYDATA.
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // WinHelpA's block: size, command, data, reserved, file and data offsets.
    const auto* block = static_cast<const BYTE*>(copy->lpData);
    const WORD command = *reinterpret_cast<const WORD*>(block + 2);
    const WORD fileOffset = *reinterpret_cast<const WORD*>(block + 12);
    const WORD dataOffset = *reinterpret_cast<const WORD*>(block + 14);
    // An offset of 0 means the block holds no such string; other offsets point at null-terminated
    // text inside the block.
    gHelpRequests.push_back({command, fileOffset ? reinterpret_cast<const char*>(block + fileOffset) : "",
                             dataOffset ? reinterpret_cast<const char*>(block + dataOffset) : ""});
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(OptionsDialogTest, MovedToAMonitorOfAnotherScaleThePreviewKeepsTheSizeOfItsBackBuffer) {
  Open("dir=" + Folder("scaled", 2) + "\r\n");
  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  // What the system does to the dialog's controls on a monitor of 150 %,
  // then the message that tells the dialog (WM_DPICHANGED).
  HWND preview = Item(IDC_PREVIEW, effects), frame = Item(IDC_PREVIEW_FRAME, effects);
  // 720 x 540 and 726 x 546 are 1.5 times 480 x 360 and 484 x 364, what the system does to the
  // controls at 150 %.
  SetWindowPos(preview, nullptr, 0, 0, 720, 540, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(frame, nullptr, 0, 0, 726, 546, SWP_NOMOVE | SWP_NOZORDER);
  // 0x02E0 is WM_DPICHANGED; 144 is 150 % of 96 for both axes, and lParam gives no suggested
  // rectangle.
  PostMessageA(effects, 0x02E0, MAKEWPARAM(144, 144), 0);
  auto size = [](HWND window) {
    RECT area;
    GetWindowRect(window, &area);
    return std::make_pair(area.right - area.left, area.bottom - area.top);
  };
  const auto restored = [&] {
    // RECT members are LONG, so the pairs are made of LONG to compare equal.
    return size(preview) == std::make_pair(480L, 360L) && size(frame) == std::make_pair(484L, 364L);
  };
  EXPECT_TRUE(WaitFor(restored, kWaitMs));
}

TEST_F(OptionsDialogTest, TheHelpButtonsAskTheViewerForTheContentsAndTheOptionsKeyword) {
  WNDCLASSA viewerClass = {};
  viewerClass.lpfnWndProc = StandInViewer;
  viewerClass.hInstance = GetModuleHandleA(nullptr);
  // WinHelpA in the saver looks for a window of class MS_WINHELP, so a window of this class in
  // this process receives its requests.
  viewerClass.lpszClassName = "MS_WINHELP";
  ASSERT_TRUE(RegisterClassA(&viewerClass));
  HWND viewer = CreateWindowExA(0, "MS_WINHELP", "stand-in", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                viewerClass.hInstance, nullptr);
  // The vector is global and outlives earlier tests.
  gHelpRequests.clear();
  Open("");
  // Posted, so this thread is left free while the saver sends its WM_COPYDATA here.
  PostMessageA(Item(IDC_HELP_CONTENTS), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([] { return gHelpRequests.size() == 1; }, kWaitMs));
  PostMessageA(Item(IDC_HELP_OPTIONS), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([] { return gHelpRequests.size() == 2; }, kWaitMs));
  // The window and class go before the checks below, which read only the recorded copies.
  DestroyWindow(viewer);
  UnregisterClassA("MS_WINHELP", viewerClass.hInstance);

  // The full path of the help file in the Windows folder, as the saver is expected to pass it.
  const std::string file = WindowsFile("pictavo.hlp");
  EXPECT_EQ(gHelpRequests[0].command, static_cast<UINT>(HELP_CONTENTS));
  EXPECT_EQ(gHelpRequests[0].file, file);
  EXPECT_EQ(gHelpRequests[1].command, static_cast<UINT>(HELP_KEY));
  EXPECT_EQ(gHelpRequests[1].file, file);
  // The HELP_KEY request carries the keyword that the options help button asks for.
  EXPECT_EQ(gHelpRequests[1].keyword, "Options");
}

// The dialogs' controls as their tables give them, in dialog units, in the
// order the dialogs make them.
enum class Kind { kGroup, kCheck, kPush, kDefaultPush, kHiddenRadio, kText, kEdit, kDigits, kDisabledDigits, kArrows,
                  // Each kind fixes a window class and the style bits IsKind checks for it.
                  kBlackRect, kBlackFrame };

struct ControlSpec {
  int id;
  Kind kind;
  // Controls whose text the dialog fills at run time are not compared.
  const char* text;  // null: set at run time
  // The right and bottom members hold width and height, not edges; ExpectControls converts them
  // apart.
  RECT units;        // x, y, width, height
};

// The options dialog's controls; -1 is the id of controls the dialog never addresses.
const ControlSpec kOptionsControls[] = {
    {-1, Kind::kGroup, "Options", {6, 5, 132, 82}},
    {110, Kind::kCheck, "Enlarge small images to screensize", {10, 20, 125, 8}},
    {111, Kind::kCheck, "Reduce big images to screensize", {10, 30, 125, 8}},
    {112, Kind::kCheck, "Clear screen", {10, 40, 110, 8}},
    {1031, Kind::kCheck, "Wake on mouse movement", {10, 50, 119, 10}},
    {1032, Kind::kCheck, "Show filenames", {10, 60, 120, 10}},
    {1033, Kind::kCheck, "Interactive mode", {10, 70, 67, 10}},
    {1034, Kind::kPush, "Help", {85, 70, 27, 9}},
    {-1, Kind::kGroup, "Effects", {5, 92, 132, 45}},
    {1000, Kind::kPush, "Enable/Disable effects", {11, 106, 88, 14}},
    {113, Kind::kText, nullptr, {11, 124, 88, 10}},
    {199, Kind::kGroup, "Info", {5, 143, 132, 53}},
    {105, Kind::kText, nullptr, {11, 156, 110, 8}},
    {106, Kind::kText, nullptr, {11, 167, 111, 8}},
    {-1, Kind::kText, nullptr, {11, 178, 113, 8}},
    {123, Kind::kGroup, "Path to image files", {145, 5, 162, 132}},
    {121, Kind::kPush, "Browse", {153, 22, 39, 14}},
    {1029, Kind::kHiddenRadio, "Folder", {199, 25, 39, 10}},
    {1030, Kind::kHiddenRadio, "Text file", {250, 25, 40, 10}},
    {125, Kind::kEdit, nullptr, {153, 41, 150, 12}},
    {1028, Kind::kText, "Image files found :", {153, 57, 58, 11}},
    {126, Kind::kText, nullptr, {213, 57, 41, 11}},
    {1010, Kind::kCheck, "Recursive", {154, 76, 50, 10}},
    {1026, Kind::kCheck, "Random", {214, 76, 43, 10}},
    {1020, Kind::kCheck, "Minimal size", {154, 93, 59, 10}},
    {-1, Kind::kText, "X :", {216, 95, 10, 8}},
    {1003, Kind::kDisabledDigits, nullptr, {228, 92, 21, 12}},
    {-1, Kind::kText, "Y :", {259, 95, 10, 8}},
    {1004, Kind::kDisabledDigits, nullptr, {269, 92, 21, 12}},
    {-1, Kind::kText, "Accept :", {154, 111, 27, 8}},
    {1024, Kind::kCheck, "JPG", {184, 111, 27, 10}},
    {1025, Kind::kCheck, "BMP", {217, 111, 31, 10}},
    {101, Kind::kGroup, "Speed", {145, 142, 162, 33}},
    {103, Kind::kText, "Delay:", {161, 156, 21, 8}},
    {124, Kind::kDigits, nullptr, {187, 155, 25, 14}},
    {30, Kind::kArrows, nullptr, {211, 155, 10, 15}},
    {104, Kind::kText, "Seconds", {227, 156, 34, 8}},
    {1021, Kind::kPush, "Help", {145, 182, 50, 14}},
    {1, Kind::kPush, "OK", {201, 182, 50, 14}},
    {2, Kind::kPush, "Cancel", {257, 182, 50, 14}},
};

const ControlSpec kEffectsControls[] = {
    {1011, Kind::kBlackRect, nullptr, {67, 6, 320, 222}},
    {1016, Kind::kBlackFrame, nullptr, {66, 5, 48, 68}},
    {1012, Kind::kDefaultPush, "Show effect", {7, 8, 50, 16}},
    {127, Kind::kDigits, nullptr, {8, 27, 18, 12}},
    {31, Kind::kArrows, nullptr, {25, 27, 10, 12}},
    {1010, Kind::kCheck, "Enabled", {8, 42, 42, 10}},
    {1017, Kind::kPush, "Enable all", {7, 68, 50, 14}},
    {1018, Kind::kPush, "Disable all", {7, 85, 50, 14}},
    {1019, Kind::kText, nullptr, {7, 118, 49, 8}},
    {-1, Kind::kText, "Effects enabled", {7, 130, 51, 8}},
    {-1, Kind::kGroup, "", {3, 1, 59, 53}},
    {-1, Kind::kGroup, "", {3, 60, 59, 43}},
    {-1, Kind::kGroup, "", {3, 109, 59, 34}},
    {-1, Kind::kBlackFrame, nullptr, {31, 54, 1, 11}},
    {-1, Kind::kBlackFrame, nullptr, {31, 103, 1, 11}},
    {2, Kind::kPush, "Done", {7, 213, 50, 15}},
    {1027, Kind::kText, nullptr, {68, 231, 320, 8}},
};

// Whether a control of the given class and style is of the kind.
bool IsKind(Kind kind, const std::string& className, LONG style) {
  // BS_TYPEMASK and SS_TYPEMASK isolate the type, so BS_CHECKBOX is told apart from
  // BS_AUTOCHECKBOX and SS_LEFT, which is 0, from the other statics.
  const LONG button = style & BS_TYPEMASK, fixedStatic = style & SS_TYPEMASK;
  switch (kind) {
    case Kind::kGroup: return className == "Button" && button == BS_GROUPBOX;
    case Kind::kCheck: return className == "Button" && button == BS_CHECKBOX;
    case Kind::kPush: return className == "Button" && button == BS_PUSHBUTTON;
    case Kind::kDefaultPush: return className == "Button" && button == BS_DEFPUSHBUTTON;
    case Kind::kHiddenRadio: return className == "Button" && button == BS_RADIOBUTTON && !(style & WS_VISIBLE);
    case Kind::kText: return className == "Static" && fixedStatic == SS_LEFT;
    case Kind::kEdit: return className == "Edit" && (style & ES_AUTOHSCROLL) && !(style & ES_NUMBER);
    // kDigits and kDisabledDigits differ only in WS_DISABLED, so a digit edit that starts enabled
    // or disabled when the table says otherwise fails.
    case Kind::kDigits: return className == "Edit" && (style & ES_NUMBER) && !(style & WS_DISABLED);
    case Kind::kDisabledDigits: return className == "Edit" && (style & ES_NUMBER) && (style & WS_DISABLED);
    case Kind::kArrows: return className == "ScrollBar" && (style & SBS_VERT);
    case Kind::kBlackRect: return className == "Static" && fixedStatic == SS_BLACKRECT;
    case Kind::kBlackFrame: return className == "Static" && fixedStatic == SS_BLACKFRAME && (style & SS_SUNKEN);
  }
  // Reached only for a value outside the enum.
  return false;
}

// Compares the dialog's controls, in the order it made them, with the table;
// `units` converts dialog units for the dialogs' font, and sized[] gives the
// pixel sizes of controls the dialog resized itself.
void ExpectControls(HWND dialog, const ControlSpec* specs, size_t count, HWND units,
                    const std::vector<std::pair<int, SIZE>>& sized = {}) {
  // The dialog manager makes controls in template order, each below the last, so walking from
  // GW_CHILD with GW_HWNDNEXT visits them in creation order.
  HWND child = GetWindow(dialog, GW_CHILD);
  for (size_t i = 0; i < count; ++i, child = GetWindow(child, GW_HWNDNEXT)) {
    const ControlSpec& spec = specs[i];
    ASSERT_NE(child, nullptr) << "control " << i;
    // An id of -1 in a template is stored as a 16-bit word, so the window reports 0xFFFF; the mask
    // makes the table's -1 compare equal.
    EXPECT_EQ(GetDlgCtrlID(child), spec.id & 0xFFFF) << "control " << i;
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    EXPECT_TRUE(IsKind(spec.kind, className, GetWindowLongA(child, GWL_STYLE))) << "control " << i << " " << spec.id;
    if (spec.text) {
      char text[64] = {};
      SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
      EXPECT_STREQ(text, spec.text) << "control " << i;
    }
    // Position and size are converted apart, as the dialog manager does.
    RECT mapped = spec.units;
    // MapDialogRect converts the four members separately, so x and width are rounded apart, then
    // added for the right edge.
    MapDialogRect(units, &mapped);
    RECT expected = {mapped.left, mapped.top, mapped.left + mapped.right, mapped.top + mapped.bottom};
    // Only the size is replaced for a resized control; its position still comes from the table.
    for (const auto& resized : sized) {
      if (resized.first == spec.id) {
        expected.right = expected.left + resized.second.cx;
        expected.bottom = expected.top + resized.second.cy;
      }
    }
    RECT actual;
    GetWindowRect(child, &actual);
    // Two points map the whole RECT from screen coordinates into the dialog's client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_TRUE(EqualRect(&actual, &expected))
        << "control " << i << " " << spec.id << ": (" << actual.left << ", " << actual.top << ", " << actual.right
        << ", " << actual.bottom << ") instead of (" << expected.left << ", " << expected.top << ", "
        << expected.right << ", " << expected.bottom << ")";
  }
  // Any child left after the table's last entry is an extra control.
  EXPECT_EQ(child, nullptr) << "more controls than the table holds";
}

// Returning FALSE for every message leaves everything to the default dialog handling; the dialog
// exists only for its dialog units.
INT_PTR CALLBACK InertDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(OptionsDialogTest, TheControlsLieWhereTheTablesPutThem) {
  Open("dir=" + Folder("two", 2) + "\r\n");
  // Dialog units of the dialogs' font, from a dialog of this process made
  // from the saver's own template.
  HMODULE saverFile = LoadLibraryExA(SaverPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(saverFile, nullptr);
  // Made from the options template; its units convert both tables and both client sizes.
  HWND units = CreateDialogParamA(saverFile, MAKEINTRESOURCEA(IDD_CONFIGURE), nullptr, InertDialog, 0);
  ASSERT_NE(units, nullptr);

  char caption[64] = {};
  GetWindowTextA(dialog_, caption, sizeof caption);
  EXPECT_STREQ(caption, kOptionsTitle);
  // The options dialog's client area in dialog units.
  RECT client, size = {0, 0, 312, 202};
  GetClientRect(dialog_, &client);
  MapDialogRect(units, &size);
  EXPECT_TRUE(EqualRect(&client, &size));
  ExpectControls(dialog_, kOptionsControls, std::size(kOptionsControls), units);

  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  GetClientRect(effects, &client);
  size = {0, 0, 394, 241};
  MapDialogRect(units, &size);
  EXPECT_TRUE(EqualRect(&client, &size));
  // The preview and its frame keep their positions from the table, with the pixel sizes the dialog
  // gives them.
  ExpectControls(effects, kEffectsControls, std::size(kEffectsControls), units,
                 {{1011, SIZE{480, 360}}, {1016, SIZE{484, 364}}});
  DestroyWindow(units);
  FreeLibrary(saverFile);
}

TEST_F(OptionsDialogTest, ARecountWhileTheEffectsDialogIsOpenNeverLeadsThePreviewAstray) {
  // Folders of two, one and no pictures for the catalogue to shrink through.
  const std::string two = Folder("two", 2), one = Folder("one", 1), none = Folder("none", 0);
  Open("dir=" + two + "\r\n");
  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  ShowEffect(effects, "1");
  // The second press shows the second picture of two, picture1.bmp.
  ShowEffect(effects, "1");
  EXPECT_EQ(Text(IDC_PREVIEW_PATH, effects), two + "\\picture1.bmp");
  // The options dialog's recount timer still runs behind the effects dialog.
  SetText(IDC_DIR, one);
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_FOUND) == "1"; }, kWaitMs));
  // The catalogue now holds one picture, so the next press wraps to its first.
  ShowEffect(effects, "1");
  EXPECT_EQ(Text(IDC_PREVIEW_PATH, effects), one + "\\picture0.bmp") << "the cursor wraps into the smaller catalogue";

  SetText(IDC_DIR, none);
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_FOUND) == "0"; }, kWaitMs));
  RECT area;
  GetWindowRect(Item(IDC_PREVIEW, effects), &area);
  // The preview as it was before the press; an empty catalogue must leave every pixel as it was.
  const std::vector<COLORREF> before = ReadWindowPixels(nullptr, area.left, area.top, 480, 360);
  ShowEffect(effects, "1");
  EXPECT_EQ(Text(IDC_PREVIEW_PATH, effects), one + "\\picture0.bmp");
  EXPECT_EQ(ReadWindowPixels(nullptr, area.left, area.top, 480, 360), before) << "an empty catalogue shows nothing new";
}

TEST_F(OptionsDialogTest, DoneDuringAPreviewEndsTheDialogOnceThePreviewHasEnded) {
  Open("dir=" + Folder("two", 2) + "\r\n");
  HWND effects = OpenEffects();
  ASSERT_NE(effects, nullptr);
  // Effect 26 pauses 10 ms at each of its 49 steps on the preview; "Done"
  // comes through its first message check.
  SendMessageA(Item(IDC_EFFECT_NUMBER, effects), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("26"));
  PostMessageA(Item(IDC_SHOW_EFFECT, effects), BM_CLICK, 0, 0);
  // Queued behind the posted click, so "Done" arrives while effect 26 is running; 49 steps of 10
  // ms last about 490 ms, well beyond the 150 ms pause.
  PostMessageA(effects, WM_COMMAND, IDCANCEL, 0);
  PumpFor(150);
  EXPECT_TRUE(IsWindow(effects)) << "the dialog waits for its preview";
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(effects); }, kWaitMs));
  // The options dialog must still end normally with OK afterwards.
  Close(IDOK);
}

TEST_F(OptionsDialogTest, AFolderChosenInTheBrowserWithTheKeyboardIsShownAndCounted) {
  // The browser opens on the desktop; two pictures of the test's own lie
  // there, beside whatever else the desktop holds.
  char desktop[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop), S_OK);
  const std::string mine = std::string(desktop) + "\\pictavo-test-" + std::to_string(GetCurrentProcessId());
  for (const char* suffix : {"-a.bmp", "-b.bmp"}) {
    ASSERT_TRUE(WriteBmp(mine + suffix, 20, 20, Pattern));
    made_.push_back(mine + suffix);
  }
  // Counts the pictures the saver should find on the desktop, the two written above included.
  int pictures = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((std::string(desktop) + "\\*.*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // A name of four characters or fewer gives an empty tail, so ".bmp" alone is not counted.
      const std::string tail = name.size() > 4 ? name.substr(name.size() - 4) : "";
      // Folders are skipped, matching recurse=0 in the settings below, and the extension is
      // compared without regard to case.
      pictures += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                  (lstrcmpiA(tail.c_str(), ".bmp") == 0 || lstrcmpiA(tail.c_str(), ".jpg") == 0);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }

  Open("recurse=0\r\ndir=" + Folder("none", 0) + "\r\n");
  EXPECT_EQ(Text(IDC_FOUND), "0");
  PostMessageA(Item(IDC_BROWSE), BM_CLICK, 0, 0);
  HWND browser = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (browser = FindDialogOf(saver_.Id(), "Browse for Folder")) != nullptr; }, kWaitMs));
  // Enter goes to the window in front.
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == browser; }, kWaitMs));
  keybd_event(VK_RETURN, 0, 0, 0);
  keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(browser); }, kWaitMs)) << "Enter chose the desktop";
  // The chosen folder is written into the path edit.
  EXPECT_EQ(Text(IDC_DIR), desktop);
  EXPECT_TRUE(WaitFor([&] { return Text(IDC_FOUND) == std::to_string(pictures); }, kWaitMs)) << Text(IDC_FOUND);
}

// A top-level window whose title starts with `prefix`.
struct TitleSearch {
  // Compared with the start of each title.
  const char* prefix;
  // Null until a window matches.
  HWND found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TitleSearch*>(param);
  char title[128] = {};
  GetWindowTextA(window, title, sizeof title);
  // rfind at position 0 is a starts-with test; returning TRUE lets EnumWindows go on, FALSE stops
  // it at the first match, and titles past 127 characters are cut before the test.
  if (std::string(title).rfind(search->prefix, 0) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

HWND TopWindowTitled(const char* prefix) {
  TitleSearch search = {prefix, nullptr};
  // EnumWindows visits only top-level windows.
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST_F(OptionsDialogTest, TheRealViewerOpensTheInstalledHelpFile) {
  const std::string installed = WindowsFile("pictavo.hlp");
  // The help file from the build's bin folder is copied to the Windows folder, where the saver
  // opens it; FALSE lets it overwrite a copy already there.
  ASSERT_TRUE(CopyFileA(TestProgramPath("..\\..\\bin\\pictavo.hlp").c_str(), installed.c_str(), FALSE));
  // Listed in made_, so TearDown deletes the installed copy.
  made_.push_back(installed);
  Open("");
  PostMessageA(Item(IDC_HELP_CONTENTS), BM_CLICK, 0, 0);
  // Started by WinHelpA, Wine's viewer names its window "Wine Help"; the
  // contents topic's heading and paragraphs put dark text on its page (a
  // file it cannot open shows an error box instead).
  HWND viewer = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (viewer = TopWindowTitled("Wine Help")) != nullptr; }, kWaitMs));
  RECT page;
  GetWindowRect(viewer, &page);
  int dark = 0;
  EXPECT_TRUE(WaitFor([&] {
    dark = 0;
    // 200 rows starting 60 pixels below the window's top; a pixel is dark when its three channels
    // add up to less than 384.
    for (COLORREF p : ReadWindowPixels(nullptr, page.left, page.top + 60, page.right - page.left, 200)) {
      dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128;
    }
    return dark > 500;
  }, kWaitMs)) << dark << " dark pixels on the viewer's page";
  // The viewer stays behind the dialog until it is told to quit.
  WinHelpA(nullptr, installed.c_str(), HELP_QUIT, 0);
  // The wait's result is not checked; it gives the viewer time to close before the next test.
  WaitFor([] { return FindWindowA("MS_WINHELP", nullptr) == nullptr; }, kWaitMs);
}

}  // namespace
