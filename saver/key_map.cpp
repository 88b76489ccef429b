#include "saver/key_map.h"

namespace {

struct KeyRow {
  uint32_t virtualKey;
  KeyAction action;
};

// Key codes as Windows numbers them: Space, Page Up, Page Down, Left, Right,
// Pause, and the letters by their capitals.
constexpr KeyRow kKeys[] = {
    {0x27, KeyAction::Next},     {0x22, KeyAction::Next},     {0x20, KeyAction::Next},
    {0x25, KeyAction::Previous}, {0x21, KeyAction::Previous}, {'P', KeyAction::Pause},
    {0x13, KeyAction::Pause},    {'E', KeyAction::OpenFolder},
};

constexpr uint32_t kEscape = 0x1B;

}  // namespace

KeyAction ActionOfKey(uint32_t virtualKey, bool keys, bool interactive) {
  if (keys) {
    for (const KeyRow& row : kKeys) {
      if (row.virtualKey == virtualKey) return row.action;
    }
  }
  return interactive && virtualKey != kEscape ? KeyAction::Next : KeyAction::Close;
}
