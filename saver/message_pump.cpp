#include "saver/message_pump.h"

#include <windows.h>

#include <cmath>

#include "saver/clock.h"
#include "saver/show_state.h"

int32_t QuitFlag = 0;

bool QuitSeen() { return QuitFlag != 0; }

int32_t PumpMessage() {
  MSG message;
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) return 0;
  if (message.message == WM_QUIT) {
    QuitFlag = 1;
    return 1;
  }
  GetMessageA(&message, nullptr, 0, 0);
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return 0;
}

namespace {

bool CloseOrInputWaits() {
  MSG message;
  return PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) ||
         PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) ||
         PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) ||
         PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

}  // namespace

void EffectPause(int32_t ms) {
  const double end = NowMs() + ms;
  for (;;) {
    if (CloseOrInputWaits()) return;
    const double left = end - NowMs();
    if (left <= 0) return;
    // Wakes for input and messages posted from now on (the checks above have
    // seen what waits already); a message that is neither input nor a close
    // lets the pause go on.
    const DWORD wait = static_cast<DWORD>(std::ceil(left));
    const DWORD woken = MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_KEY | QS_MOUSE | QS_POSTMESSAGE);
    if (woken == WAIT_TIMEOUT) return;
    if (woken == WAIT_FAILED) {
      Sleep(wait);
      return;
    }
  }
}

int32_t DecodeProgress(int32_t, int32_t) {
  if (PumpMessage()) return 0;
  // A close dispatched just now has released what the decode works for; the
  // quit it posted would only be seen at the next report.
  return Show.destroyed ? 0 : 1;
}
