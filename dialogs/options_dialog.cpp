// The options dialog of the configure mode. It fills its controls from its
// settings copy when it opens, keeps the copy up to date as boxes are
// clicked, recounts the pictures the settings find, and writes the file only
// on OK.
#include <windows.h>

#include "dialogs/dialog_rules.h"
#include "dialogs/effects_dialog.h"
#include "dialogs/folder_browser.h"
#include "dialogs/options_state.h"
#include "effects/select_effect.h"
#include "host/saver_hooks.h"
#include "resources/resource.h"
#include "saver/catalogue.h"
#include "saver/catalogue_worker.h"
#include "saver/settings_file.h"

OptionsState Options;

namespace {

constexpr UINT_PTR kRecountTimer = 5;
// While a recount runs, the count field shows how many it has found so far.
constexpr UINT_PTR kProgressTimer = 6;
constexpr UINT kProgressMs = 100;
// Posted by the recount's worker when it is complete.
constexpr UINT kRecountDone = WM_APP + 3;

struct CheckBox {
  int id;
  int32_t SaverSettings::*field;
};

const CheckBox kCheckBoxes[] = {
    {IDC_ENLARGE, &SaverSettings::enlarge},         {IDC_REDUCE, &SaverSettings::reduce},
    {IDC_CLEARSCREEN, &SaverSettings::clearscreen}, {IDC_MOUSEMOVE, &SaverSettings::mousemove},
    {IDC_SHOWFNAME, &SaverSettings::showfname},     {IDC_INTERACTIVE, &SaverSettings::interactive},
    {IDC_RECURSE, &SaverSettings::recurse},         {IDC_RANDOM, &SaverSettings::random},
    {IDC_MINSIZE, &SaverSettings::minsize},         {IDC_JPG, &SaverSettings::jpg},
    {IDC_BMP, &SaverSettings::bmp},
};

void SetNumber(HWND dialog, int id, int32_t value) {
  char text[16];
  wsprintfA(text, "%d", value);
  SetDlgItemTextA(dialog, id, text);
}

void ShowEffectCount(HWND dialog) {
  CountEnabledEffects(Options.settings);
  char text[40];
  wsprintfA(text, "%d of %d effects enabled", Options.settings.effects, kEffectFlags);
  SetDlgItemTextA(dialog, IDC_EFFECT_COUNT, text);
}

void EnableMinimumSize(HWND dialog, bool enabled) {
  EnableWindow(GetDlgItem(dialog, IDC_MINSIZEX), enabled);
  EnableWindow(GetDlgItem(dialog, IDC_MINSIZEY), enabled);
}

// The integer value of the first five characters of an edit.
int32_t MinimumSize(HWND dialog, int id) {
  char text[6];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return EditInteger(text, 5);
}

// Gives up the recount under way, if any, at once.
void StopRecount(HWND dialog) {
  KillTimer(dialog, kProgressTimer);
  EndCatalogueBuild(Options.recount, 0);
  Options.recount = nullptr;
}

// Starts building the catalogue on the worker with the folder and minimum
// sizes as they were last taken; the count is blank, then shows the running
// count until the catalogue is complete. The catalogue the effects dialog
// walks stays the last complete one until then.
void RecountNow(HWND dialog) {
  StopRecount(dialog);
  SetDlgItemTextA(dialog, IDC_FOUND_LABEL, "Searching...");
  SetDlgItemTextA(dialog, IDC_FOUND, "");
  Options.recount = StartCatalogueBuild(Options.settings, dialog, kRecountDone, false);
  SetTimer(dialog, kProgressTimer, kProgressMs, nullptr);
}

void ShowRunningCount(HWND dialog) {
  if (!Options.recount) return;
  char text[24];
  wsprintfA(text, "%d...", CatalogueBuildFound(Options.recount));
  SetDlgItemTextA(dialog, IDC_FOUND, text);
}

void RecountDone(HWND dialog, WPARAM number) {
  if (!Options.recount || number != CatalogueBuildNumber(Options.recount)) return;
  ImageCatalogue built;
  TakeBuiltCatalogue(Options.recount, kCatalogueComplete, built);
  StopRecount(dialog);
  ReplaceEntries(built);
  Options.imageCount = Catalogue.count;
  SetNumber(dialog, IDC_FOUND, Options.imageCount);
  SetDlgItemTextA(dialog, IDC_FOUND_LABEL, "Image files found :");
}

// The recount timer: takes the folder and the minimum sizes from the edits.
void RecountFromEdits(HWND dialog) {
  KillTimer(dialog, kRecountTimer);
  GetDlgItemTextA(dialog, IDC_DIR, Options.settings.dir, sizeof Options.settings.dir);
  Options.settings.minsizex = MinimumSize(dialog, IDC_MINSIZEX);
  Options.settings.minsizey = MinimumSize(dialog, IDC_MINSIZEY);
  RecountNow(dialog);
}

// A keystroke in the folder or a minimum size: the recount under way is
// given up, and the next waits for 1.5 s without another keystroke.
void EditChanged(HWND dialog) {
  KillTimer(dialog, kRecountTimer);
  if (!Options.SuppressRecount) {
    StopRecount(dialog);
    SetDlgItemTextA(dialog, IDC_FOUND, "");
    SetDlgItemTextA(dialog, IDC_FOUND_LABEL, "");
    SetTimer(dialog, kRecountTimer, 1500, nullptr);
  }
  Options.SuppressRecount = 0;
}

void CheckBoxClicked(HWND dialog, const CheckBox& box) {
  const int32_t state = SendDlgItemMessageA(dialog, box.id, BM_GETCHECK, 0, 0) == BST_UNCHECKED ? 1 : 0;
  SendDlgItemMessageA(dialog, box.id, BM_SETCHECK, state, 0);
  Options.settings.*box.field = state;
  switch (box.id) {
    case IDC_MINSIZE:
      EnableMinimumSize(dialog, state == 1);
      RecountNow(dialog);
      break;
    case IDC_JPG:
    case IDC_BMP: {
      const bool jpg = box.id == IDC_JPG;
      int32_t& other = jpg ? Options.settings.bmp : Options.settings.jpg;
      const int32_t before = other;
      KeepOneFileType(state, other);
      if (other != before) SendDlgItemMessageA(dialog, jpg ? IDC_BMP : IDC_JPG, BM_SETCHECK, other, 0);
      RecountNow(dialog);
      break;
    }
    case IDC_RECURSE:
      RecountNow(dialog);
      break;
  }
}

void Browse(HWND dialog) {
  Options.SuppressRecount = 1;
  BrowseForImageFolder(dialog, Options.settings.dir);
  SetDlgItemTextA(dialog, IDC_DIR, Options.settings.dir);
  RecountNow(dialog);
}

void OpenEffectsDialog(HWND dialog) {
  if (Options.imageCount < 2) {
    MessageBoxA(dialog, "First set the path to a folder containing at least 2 image files   ", "Pictavo",
                MB_ICONWARNING | MB_OK);
    return;
  }
  Catalogue.cursor = 0;
  DialogBoxParamA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE)),
                  MAKEINTRESOURCEA(IDD_EFFECTS), dialog, EffectsDialogProc, 0);
  ShowEffectCount(dialog);
}

// The help file beside the saver in the Windows directory.
void ShowHelp(HWND dialog, UINT command, const char* keyword) {
  char path[MAX_PATH + 16];
  const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  lstrcatA(path, path[length - 1] == '\\' ? "pictavo.hlp" : "\\pictavo.hlp");
  WinHelpA(dialog, path, command, reinterpret_cast<ULONG_PTR>(keyword));
}

void Close(HWND dialog, BOOL result) {
  KillTimer(dialog, kRecountTimer);
  StopRecount(dialog);
  ClearEntries(Catalogue);
  EndDialog(dialog, result);
}

// OK: the minimum sizes as their edits hold them, the delay from its edit,
// the folder from its edit, everything else from the copy.
void Save(HWND dialog) {
  char minsizex[6], minsizey[6], delay[4];
  GetDlgItemTextA(dialog, IDC_MINSIZEX, minsizex, sizeof minsizex);
  GetDlgItemTextA(dialog, IDC_MINSIZEY, minsizey, sizeof minsizey);
  GetDlgItemTextA(dialog, IDC_DELAY, delay, sizeof delay);
  Options.settings.speed = DelayFromEdit(delay);
  CountEnabledEffects(Options.settings);
  GetDlgItemTextA(dialog, IDC_DIR, Options.settings.dir, sizeof Options.settings.dir);
  SaveSaverSettings(Options.settings, minsizex, minsizey);
}

BOOL Open(HWND dialog) {
  ForcedEffect = 1;
  Options = OptionsState{};
  Options.SuppressRecount = 1;
  LoadSettingsNames(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE)));
  SaverSettings& settings = Options.settings;
  ReadSaverSettings(settings);
  settings.speed = DelayOnOpening(settings.speed);
  SetScrollRange(GetDlgItem(dialog, IDC_DELAY_ARROWS), SB_CTL, kMinDelay, kMaxDelay, FALSE);
  for (const CheckBox& box : kCheckBoxes) SendDlgItemMessageA(dialog, box.id, BM_SETCHECK, settings.*box.field, 0);
  SetNumber(dialog, IDC_MINSIZEX, settings.minsizex);
  SetNumber(dialog, IDC_MINSIZEY, settings.minsizey);
  EnableMinimumSize(dialog, settings.minsize != 0);
  ShowEffectCount(dialog);
  SetNumber(dialog, IDC_DELAY, settings.speed / 1000);
  SetDlgItemTextA(dialog, IDC_DIR, settings.dir);
  // The first recount as soon as the dialog shows; it replaces any that the
  // texts above scheduled.
  SetTimer(dialog, kRecountTimer, 10, nullptr);
  return TRUE;
}

BOOL Command(HWND dialog, int id, int code) {
  switch (id) {
    case IDC_DIR:
    case IDC_MINSIZEX:
    case IDC_MINSIZEY:
      if (code == EN_CHANGE) EditChanged(dialog);
      return TRUE;
    case IDC_BROWSE:
      Browse(dialog);
      return TRUE;
    case IDC_EFFECTS:
      OpenEffectsDialog(dialog);
      return TRUE;
    case IDC_HELP_CONTENTS:
      ShowHelp(dialog, HELP_CONTENTS, nullptr);
      return TRUE;
    case IDC_HELP_OPTIONS:
      ShowHelp(dialog, HELP_KEY, "Options");
      return TRUE;
    case IDOK:
      Save(dialog);
      Close(dialog, TRUE);
      return TRUE;
    case IDCANCEL:
      Close(dialog, FALSE);
      return TRUE;
  }
  for (const CheckBox& box : kCheckBoxes) {
    if (box.id == id && code == BN_CLICKED) {
      CheckBoxClicked(dialog, box);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL DelayArrow(HWND dialog, int code) {
  if (code == kArrowEnd) return TRUE;
  Options.settings.speed = DelayAfterArrow(Options.settings.speed, code);
  SetNumber(dialog, IDC_DELAY, Options.settings.speed / 1000);
  return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return Open(dialog);
    case WM_TIMER:
      if (wParam == kRecountTimer) RecountFromEdits(dialog);
      if (wParam == kProgressTimer) ShowRunningCount(dialog);
      return TRUE;
    case kRecountDone:
      RecountDone(dialog, wParam);
      return TRUE;
    case WM_COMMAND:
      return Command(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_VSCROLL:
      return DelayArrow(dialog, LOWORD(wParam));
  }
  return FALSE;
}
