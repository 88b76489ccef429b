#include "saver/message_pump.h"

#include <windows.h>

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

void EffectPause(int32_t ms) { Sleep(static_cast<DWORD>(ms)); }

int32_t DecodeProgress(int32_t, int32_t) {
  if (PumpMessage()) return 0;
  // A close dispatched just now has released what the decode works for; the
  // quit it posted would only be seen at the next report.
  return Show.destroyed ? 0 : 1;
}
