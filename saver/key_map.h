// What a key does in the full-screen show: with "keys" on, the arrows, Page
// Up and Down, Space, P, Pause and E have actions of their own; with
// "interactive" on, any other key but Escape shows the next slide; every
// other key is left to the closing rules.
#pragma once
#include <cstdint>

enum class KeyAction { Close, Next, Previous, Pause, OpenFolder };

// virtualKey: the WM_KEYDOWN key code.
KeyAction ActionOfKey(uint32_t virtualKey, bool keys, bool interactive);
