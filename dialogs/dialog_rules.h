// The rules of the settings dialogs that need no window: reading numbers
// from edit texts, the delay's clamps and arrows, the effect number's clamps
// and arrows, and the rule that keeps one file type accepted.
#pragma once
#include <cstdint>

// The integer value of at most `limit` leading characters of an edit's text:
// blanks skipped, an optional sign, the decimal digits that follow; a text
// without digits gives 0. Values beyond 32 bits saturate.
int32_t EditInteger(const char* text, int limit);

// What the scroll-bar arrows send (the platform's SB_LINEUP, SB_LINEDOWN
// and SB_ENDSCROLL); every other code changes nothing.
enum ArrowCode : int { kArrowUp = 0, kArrowDown = 1, kArrowEnd = 8 };

// The delay in milliseconds: 1 to 300 seconds.
constexpr int32_t kMinDelay = 1000;
constexpr int32_t kMaxDelay = 300000;
// A stored "speed" outside the range opens as 5 seconds.
int32_t DelayOnOpening(int32_t speed);
// The delay an arrow leaves: a second more or less, clamped.
int32_t DelayAfterArrow(int32_t speed, int code);
// The delay OK saves: the first three characters of the edit as seconds,
// clamped.
int32_t DelayFromEdit(const char* text);

// Effect numbers 1 to 40.
int32_t ClampEffectNumber(int32_t n);
int32_t EffectNumberAfterArrow(int32_t n, int code);
// The effect number "Show effect" reads: the first three characters.
int32_t EffectNumberFromEdit(const char* text);

// After a click changed one of the two file types to `clicked`: when both
// are off, the other is switched back on.
void KeepOneFileType(int32_t clicked, int32_t& other);
