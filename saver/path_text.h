// The text of a path as the catalogue, the show and its captions keep it.
//
// A path the ANSI file functions open is kept in the ANSI code page, as it
// always was. One with a name the code page cannot hold (only Windows NT's
// file systems give an ANSI program such names) is kept whole in UTF-8 after
// a mark byte that no file name may contain, and is opened, drawn and handed
// on through the wide-character functions.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr char kUtf8Mark = '\x01';

inline bool IsUtf8Text(const char* text) { return text[0] == kUtf8Mark; }
// The text without its mark.
inline const char* TextBody(const char* text) { return IsUtf8Text(text) ? text + 1 : text; }

// Whether the text is UTF-8 as it stands after its mark: kept in UTF-8, or
// ASCII alone, which every ANSI code page shares.
bool IsUtf8Already(const char* text);

// The byte-order mark a UTF-8 file may begin with.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// Whether bytes fed in pieces are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF), and whether any was not ASCII.
struct Utf8Check {
  int pending = 0;  // continuation bytes still due
  uint8_t lowest = 0x80, highest = 0xBF;  // the range of the next one
  bool valid = true;
  bool beyondAscii = false;
};
void FeedUtf8(Utf8Check& check, const char* bytes, size_t count);
inline bool WellFormedUtf8(const Utf8Check& check) { return check.valid && check.pending == 0; }

// The length of text's first `length` bytes less its last character: one
// byte, or a whole UTF-8 sequence when utf8 holds.
size_t WithoutLastCharacter(const char* text, size_t length, bool utf8);
