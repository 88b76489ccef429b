/*
 * Checks path texts for UTF-8. IsUtf8Already accepts marked text or text that is all ASCII.
 * FeedUtf8 checks bytes that may arrive in any number of pieces: between calls it keeps, in the
 * Utf8Check, the count of continuation bytes still due and the range the next one must fall in.
 * WithoutLastCharacter steps back over a whole UTF-8 sequence.
 */
#include "saver/path_text.h"

bool IsUtf8Already(const char* text) {
  if (IsUtf8Text(text)) return true;
  while (*text && static_cast<unsigned char>(*text) < 0x80) ++text;
  return !*text;
}

void FeedUtf8(Utf8Check& check, const char* bytes, size_t count) {
  for (size_t i = 0; i < count && check.valid; ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (check.pending > 0) {
      // A continuation byte outside the range its lead byte set makes the text invalid; the loop
      // then stops, and later calls do nothing.
      check.valid = byte >= check.lowest && byte <= check.highest;
      check.lowest = 0x80;
      check.highest = 0xBF;
      --check.pending;
      continue;
    }
    if (byte < 0x80) continue;
    check.beyondAscii = true;
    // The second byte's range rules out overlong forms, surrogates and
    // code points past U+10FFFF.
    if (byte >= 0xC2 && byte <= 0xDF) {
      check.pending = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      check.pending = 2;
      if (byte == 0xE0) check.lowest = 0xA0;
      if (byte == 0xED) check.highest = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      check.pending = 3;
      if (byte == 0xF0) check.lowest = 0x90;
      if (byte == 0xF4) check.highest = 0x8F;
    } else {
      check.valid = false;
    }
  }
}

size_t WithoutLastCharacter(const char* text, size_t length, bool utf8) {
  if (length == 0) return 0;
  --length;
  while (utf8 && length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}
