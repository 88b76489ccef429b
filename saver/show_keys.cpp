#include "saver/show_keys.h"

#include <windows.h>

#include <string>

#include "host/windows_family.h"
#include "saver/advance_slide.h"
#include "saver/path_text.h"
#include "saver/path_text_win.h"
#include "saver/photo_caption.h"
#include "saver/settings.h"
#include "saver/show_state.h"

namespace {

const char kPauseText[] = "Paused";
constexpr int32_t kMarkPadding = 4;

// The mark's place on the primary monitor, in the window's coordinates,
// measured with the caption's font on the window's context.
RECT PauseMarkRect(HDC dc) {
  const MonitorSlides& primary = Primary(Show);
  SIZE text = {};
  GetTextExtentPoint32A(dc, kPauseText, sizeof kPauseText - 1, &text);
  RECT mark;
  SetRect(&mark, primary.left + primary.width - text.cx - 2 * kMarkPadding,
          primary.top + primary.height - text.cy - 2 * kMarkPadding, primary.left + primary.width,
          primary.top + primary.height);
  return mark;
}

// The caption's font: the detailed caption's with "caption" 1, else the
// context's own, as the path's caption bar uses.
HFONT MarkFont() { return Settings.caption == 1 ? CreateCaptionFont(Primary(Show).height) : nullptr; }

// The pause mark drawn (show) or the slide put back where it lay.
void PaintPauseMark(bool show) {
  HDC dc = GetDC(Show.window);
  HFONT font = MarkFont();
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  RECT mark = PauseMarkRect(dc);
  const MonitorSlides& primary = Primary(Show);
  // The slide on screen, as the motion's frame or the back buffer holds it.
  HDC slide = ShownFrame(primary.motion);
  if (!slide && primary.SlideRevealed == 1) slide = primary.backBuffer.dc;
  if (show) {
    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, kPauseText, -1, &mark, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  } else if (slide) {
    BitBlt(dc, mark.left, mark.top, mark.right - mark.left, mark.bottom - mark.top, slide, mark.left - primary.left,
           mark.top - primary.top, SRCCOPY);
  } else {
    FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  if (font) {
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  ReleaseDC(Show.window, dc);
}

// The shell's explorer: one beside the saver (where the tests put a stand-in),
// else the Windows folder's. Never looked for along the search path, whose
// working directory is the picture folder, which may hold any program.
std::string ExplorerPath() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    std::string beside(path, length);
    beside = beside.substr(0, beside.find_last_of('\\') + 1) + "explorer.exe";
    if (GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
  }
  const UINT windows = GetWindowsDirectoryA(path, MAX_PATH);
  return (windows > 0 && windows < MAX_PATH ? std::string(path, windows) : std::string("C:\\Windows")) +
         "\\explorer.exe";
}

void TogglePause() {
  Show.paused = !Show.paused;
  if (Show.paused) {
    KillTimer(Show.window, kSlideTimer);
    PaintPauseMark(true);
  } else {
    PaintPauseMark(false);
    ArmSlideTimer();
  }
}

void RunKey(KeyAction action) {
  if (action == KeyAction::Pause) {
    TogglePause();
    return;
  }
  // The timer starts again after the change the key made.
  KillTimer(Show.window, kSlideTimer);
  if (action == KeyAction::Previous) {
    StepBackSlide();
    ArmSlideTimer();
  } else if (AdvanceSlide()) {
    ArmSlideTimer();
  }
}

// A change runs, or waits for the prefetch worker.
bool ChangeUnderWay() { return Show.changing || Show.revealWhenReady; }

}  // namespace

void KeyInShow(KeyAction action) {
  if (Show.mode != ShowMode::Slides || Show.destroyed) return;
  if (ChangeUnderWay()) {
    Show.keyWaiting = true;
    Show.waitingKey = action;
    return;
  }
  RunKey(action);
}

void RunWaitingKey() {
  if (!Show.keyWaiting || ChangeUnderWay() || Show.destroyed) return;
  Show.keyWaiting = false;
  RunKey(Show.waitingKey);
}

void DrawPauseMark() { PaintPauseMark(true); }

void AskToOpenFolder() {
  const HistoryEntry* newest = NewestShown(ShowHistory);
  const char* path = newest ? newest->path : (Primary(Show).SlideRevealed == 1 ? Primary(Show).path : nullptr);
  Show.openFolder[0] = '\0';
  if (!path) return;
  // A list file's relative paths lead from the working directory of now.
  if (!FullPathOf(path, Show.openFolder, kCurrentPathSize)) Show.openFolder[0] = '\0';
}

void CloseRefused() { Show.openFolder[0] = '\0'; }

void OpenFolderIfAsked() {
  if (!Show.openFolder[0]) return;
  const std::string explorer = ExplorerPath();
  PROCESS_INFORMATION process = {};
  bool started;
  if (IsUtf8Text(Show.openFolder) && !IsWindows95Family()) {
    // A name the code page cannot hold goes on in UTF-16.
    const std::wstring program = WideTextOf(explorer.c_str());
    std::wstring command = L"\"" + program + L"\" /select,\"" + WideTextOf(Show.openFolder) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    started = CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process) != 0;
  } else {
    std::string command = "\"" + explorer + "\" /select,\"" + Show.openFolder + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    started = CreateProcessA(explorer.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process) != 0;
  }
  Show.openFolder[0] = '\0';
  if (started) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}
