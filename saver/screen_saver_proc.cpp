// The saver's window procedure: it only dispatches. What the slide show does
// not consume goes to the host's default processing, which closes the saver
// on user input.
#include "host/saver_hooks.h"
#include "saver/advance_slide.h"
#include "saver/animation_win.h"
#include "saver/key_map.h"
#include "saver/prefetch.h"
#include "saver/settings.h"
#include "saver/show_keys.h"
#include "saver/show_lifecycle.h"
#include "saver/show_state.h"

namespace {

// The slide timer fires once per change and is armed again after it, unless
// slides advance by input.
void SlideTimerTick() {
  KillTimer(Show.window, kSlideTimer);
  if (Show.changing) return;
  if (AdvanceSlide()) ArmSlideTimer();
}

// A key or a click in interactive mode; one that comes during a change, or
// before the catalogue is there, is consumed.
void AdvanceOnInput() {
  if (!Show.changing && Show.mode == ShowMode::Slides) AdvanceSlide();
}

}  // namespace

extern "C" LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return CreateShow(window);
    case WM_DESTROY:
      DestroyShow();
      return 0;
    case WM_TIMER:
      if (wParam == kMotionTimer) {
        MotionFrameTick();
      } else if (Show.mode == ShowMode::Slides) {
        SlideTimerTick();
      } else if (Show.mode != ShowMode::Loading) {
        AnimationTimerTick();
      }
      return 0;
    case kCatalogueReady:
      CatalogueReady(wParam, lParam);
      return 0;
    case kPrefetchDone:
      PrefetchDone();
      return 0;
    case WM_MOUSEMOVE:
      if (Settings.mousemove == 0 || Settings.interactive == 1) return 0;
      break;
    case WM_LBUTTONDOWN:
      if (Settings.interactive == 1) {
        AdvanceOnInput();
        return 0;
      }
      break;
    case WM_KEYDOWN: {
      const KeyAction action =
          ActionOfKey(static_cast<uint32_t>(wParam), Settings.keys != 0, Settings.interactive == 1);
      if (action == KeyAction::Close) break;
      if (action == KeyAction::OpenFolder) {
        AskToOpenFolder();
        break;
      }
      // Without "keys" a key in interactive mode acts as a click does.
      if (Settings.keys == 0) {
        AdvanceOnInput();
      } else {
        KeyInShow(action);
      }
      return 0;
    }
    case kKeyAfterChange:
      RunWaitingKey();
      return 0;
    case WM_CLOSE: {
      const LRESULT result = DefaultSaverProc(window, message, wParam, lParam);
      if (!Show.destroyed) CloseRefused();
      return result;
    }
  }
  return DefaultSaverProc(window, message, wParam, lParam);
}
