/*
 * Number rules for the settings dialogs with no window involved: EditInteger reads a bounded
 * prefix of an edit's text, and the delay and effect-number helpers pass it, or an arrow step,
 * through the shared Clamp into range.
 */
#include "dialogs/dialog_rules.h"

#include <cstdint>

namespace {

int32_t Clamp(int64_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : static_cast<int32_t>(value);
}

}  // namespace

int32_t EditInteger(const char* text, int limit) {
  int i = 0;
  while (i < limit && text[i] == ' ') ++i;
  bool negative = false;
  if (i < limit && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < limit && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Once value passes INT32_MAX, further digits are dropped, so the 64-bit sum cannot overflow
    // and the final clamp saturates it. For example, "99999999999" stops growing at 9999999999 and
    // returns INT32_MAX.
    if (value <= INT32_MAX) value = value * 10 + (text[i] - '0');
  }
  return Clamp(negative ? -value : value, INT32_MIN, INT32_MAX);
}

int32_t DelayOnOpening(int32_t speed) { return speed > kMaxDelay || speed < kMinDelay ? 5000 : speed; }

int32_t DelayAfterArrow(int32_t speed, int code) {
  int64_t value = speed;
  if (code == kArrowUp) value += 1000;
  if (code == kArrowDown) value -= 1000;
  return Clamp(value, kMinDelay, kMaxDelay);
}

// The edit "12" gives 12 * 1000 = 12000 ms, while a text without digits gives 0, which is raised
// to kMinDelay.
int32_t DelayFromEdit(const char* text) { return Clamp(int64_t{EditInteger(text, 3)} * 1000, kMinDelay, kMaxDelay); }

int32_t ClampEffectNumber(int32_t n) { return Clamp(n, 1, 40); }

int32_t EffectNumberAfterArrow(int32_t n, int code) {
  int64_t value = n;
  if (code == kArrowUp) ++value;
  if (code == kArrowDown) --value;
  return Clamp(value, 1, 40);
}

int32_t EffectNumberFromEdit(const char* text) { return ClampEffectNumber(EditInteger(text, 3)); }

void KeepOneFileType(int32_t clicked, int32_t& other) {
  if (clicked == 0 && other == 0) other = 1;
}
