#include "saver/message_pump.h"

#include <windows.h>

int32_t QuitFlag = 0;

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
