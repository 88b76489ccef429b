// The effects dialog: one effect number at a time with its "Enabled" box,
// "Enable all" and "Disable all", the count of enabled effects, and "Show
// effect", which reveals the next picture of the catalogue with the chosen
// effect in a 480 x 360 preview with a back buffer of its own.
//
// A preview's effect pumps messages, so "Show effect" can start a nested
// preview and "Done" can arrive while an effect still copies from the back
// buffer: "Done" then only marks the dialog as closing, and the outermost
// preview ends it when it returns.
#include "dialogs/effects_dialog.h"

#include "dialogs/dialog_rules.h"
#include "dialogs/options_state.h"
#include "effects/back_buffer.h"
#include "effects/fine_pauses.h"
#include "effects/reveal_slide.h"
#include "effects/select_effect.h"
#include "resources/resource.h"
#include "saver/catalogue.h"
#include "saver/current_path.h"
#include "saver/message_pump.h"
#include "saver/path_text_win.h"
#include "saver/prepare_slide.h"

namespace {

constexpr int kPreviewWidth = 480;
constexpr int kPreviewHeight = 360;
// WM_DPICHANGED (Windows 8.1 and later), and what the dialog posts itself on
// it to restore the preview's size once the system has scaled the controls.
constexpr UINT kDpiChanged = 0x02E0;
constexpr UINT kKeepPreviewSize = WM_APP + 1;
// No saver window exists in the configure mode: a colour depth of 0, which
// slide preparation and the effects treat like a palette display.
constexpr int32_t kConfigureColourDepth = 0;
// Never consulted: the dialogs force the effect.
const EnabledEffectList kForced = {0, {}};

struct EffectsState {
  HWND dialog = nullptr;
  HWND preview = nullptr;
  int32_t n = 1;  // the effect number the box, the arrows and "Show effect" act on
  BackBuffer back;
  EffectTarget target;
  int32_t previews = 0;  // previews running, nested ones included
  bool closing = false;
  bool finePauses = false;  // 1 ms timing granted while the dialog is open
};

EffectsState Effects;

void RefreshCount() {
  CountEnabledEffects(Options.settings);
  char text[24];
  wsprintfA(text, "%d of %d", Options.settings.effects, kEffectFlags);
  SetDlgItemTextA(Effects.dialog, IDC_ENABLED_COUNT, text);
}

void ShowNumber() {
  char text[16];
  wsprintfA(text, "%d", Effects.n);
  SetDlgItemTextA(Effects.dialog, IDC_EFFECT_NUMBER, text);
}

void ShowFlag() { SendDlgItemMessageA(Effects.dialog, IDC_ENABLED, BM_SETCHECK, Options.settings.enable[Effects.n], 0); }

void Finish() {
  Effects.target.backBuffer = nullptr;
  ReleaseBackBuffer(Effects.back);
  if (Effects.finePauses) EndFinePauses();
  Effects.finePauses = false;
  EndDialog(Effects.dialog, 0);
}

// The preview is as many pixels as its back buffer on every monitor: moved to
// a monitor of another scale, the dialog's controls grow or shrink with it,
// the preview and its frame are put back to this size.
void SizePreview() {
  SetWindowPos(Effects.preview, nullptr, 0, 0, kPreviewWidth, kPreviewHeight, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(GetDlgItem(Effects.dialog, IDC_PREVIEW_FRAME), nullptr, 0, 0, kPreviewWidth + 4, kPreviewHeight + 4,
               SWP_NOMOVE | SWP_NOZORDER);
}

BOOL Open(HWND dialog) {
  Effects = EffectsState{};
  Effects.dialog = dialog;
  Effects.preview = GetDlgItem(dialog, IDC_PREVIEW);
  SizePreview();
  RECT outer;
  GetWindowRect(Effects.preview, &outer);
  HDC dc = GetDC(Effects.preview);
  CreateBackBuffer(Effects.back, dc, outer.right - outer.left, outer.bottom - outer.top);
  ReleaseDC(Effects.preview, dc);
  EffectTarget& target = Effects.target;
  target.backBuffer = Effects.back.dc;
  target.width = outer.right - outer.left;
  target.height = outer.bottom - outer.top;
  target.colourDepth = kConfigureColourDepth;
  target.caption = Options.settings.showfname == 1 ? CurrentPath : nullptr;
  target.quitFlag = &QuitFlag;
  target.pumpMessage = PumpMessage;
  target.pause = EffectPause;

  Effects.finePauses = BeginFinePauses();
  ShowNumber();
  SetScrollRange(GetDlgItem(dialog, IDC_EFFECT_ARROWS), SB_CTL, 1, 36, FALSE);
  ShowFlag();
  RefreshCount();
  return TRUE;
}

// Shows the next picture of the catalogue in the preview with the forced
// effect. An empty catalogue (a recount may have emptied it) leaves the
// preview as it is.
void PreviewEffect() {
  // Paints still due on the dialog would otherwise come in through the
  // effect's message checks and cover what the effect has drawn.
  RedrawWindow(Effects.dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  RECT outer;
  GetWindowRect(Effects.preview, &outer);
  const int32_t w = outer.right - outer.left, h = outer.bottom - outer.top;
  // A list file's relative paths lead from the folder of the catalogue's
  // count, the working directory since then (never the folder as the edit
  // holds it now, nor a wait on a share from this thread).
  if (Catalogue.count > 0) {
    PickSequential();
    SetDialogPathText(Effects.dialog, IDC_PREVIEW_PATH, CurrentPath);
    const SlideTarget area = {Effects.preview,        w, h, static_cast<float>(w) / static_cast<float>(h),
                              kConfigureColourDepth,  Options.settings.reduce != 0,
                              Options.settings.enlarge != 0, Options.settings.autorotate != 0,
                              Options.settings.fastdecode != 0};
    const PreparedSlide slide = PrepareSlide(CurrentPath, area);
    if (slide.bitmap) {
      Effects.target.palette = slide.palette;
      ++Effects.previews;
      RevealSlide(slide.bitmap, Effects.preview, Effects.target, kForced);
      --Effects.previews;
      DeleteObject(slide.bitmap);
    }
    if (slide.palette) DeleteObject(slide.palette);
  }
  SetCursor(previous);
}

BOOL Command(int id) {
  switch (id) {
    case IDC_ENABLED: {
      const int32_t state = SendDlgItemMessageA(Effects.dialog, IDC_ENABLED, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
      SendDlgItemMessageA(Effects.dialog, IDC_ENABLED, BM_SETCHECK, state, 0);
      Options.settings.enable[Effects.n] = state;
      RefreshCount();
      return FALSE;
    }
    case IDC_ENABLE_ALL:
    case IDC_DISABLE_ALL:
      for (int i = 1; i <= kEffectFlags; ++i) Options.settings.enable[i] = id == IDC_ENABLE_ALL;
      ShowFlag();
      RefreshCount();
      return FALSE;
    case IDC_SHOW_EFFECT: {
      char text[4];
      GetDlgItemTextA(Effects.dialog, IDC_EFFECT_NUMBER, text, sizeof text);
      Effects.n = EffectNumberFromEdit(text);
      CurrentEffect = Effects.n;
      PreviewEffect();
      if (Effects.previews == 0 && Effects.closing) Finish();
      return TRUE;
    }
    case IDCANCEL:
      if (Effects.previews > 0) {
        Effects.closing = true;
      } else {
        Finish();
      }
      return TRUE;
  }
  return FALSE;
}

BOOL Arrow(int code) {
  Effects.n = EffectNumberAfterArrow(Effects.n, code);
  ShowNumber();
  ShowFlag();
  return FALSE;
}

}  // namespace

INT_PTR CALLBACK EffectsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return Open(dialog);
    case WM_COMMAND:
      return Command(LOWORD(wParam));
    case WM_VSCROLL:
      return Arrow(LOWORD(wParam));
    case kDpiChanged:
      // The system scales the dialog after this returns.
      PostMessageA(dialog, kKeepPreviewSize, 0, 0);
      return FALSE;
    case kKeepPreviewSize:
      SizePreview();
      return TRUE;
  }
  return FALSE;
}
