/*
 * Tests the path-text helpers. FeedUtf8 must judge UTF-8 the same whether a text comes whole or
 * one byte at a time, so its decoding state carries across calls, and it must note any byte beyond
 * ASCII. WithoutLastCharacter, TextBody and IsUtf8Already are checked on short paths.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "saver/path_text.h"

namespace {

// Each text whole, and again in pieces of one byte.
TEST(PathText, WellFormedUtf8) {
  struct Case {
    const char* text;
    bool wellFormed;
    bool beyondAscii;
  };
  const Case cases[] = {
      {"plain.jpg", true, false},
      {"caf\xC3\xA9", true, true},
      {"\xE6\x97\xA5\xE6\x9C\xAC", true, true},
      {"\xF0\x9F\x98\x80", true, true},   // U+1F600
      {"\xF4\x8F\xBF\xBF", true, true},   // U+10FFFF
      {"caf\xE9.jpg", false, true},       // Latin-1
      {"\xC3", false, true},              // cut short
      {"\xC0\xAF", false, true},          // overlong "/"
      {"\xE0\x80\xAF", false, true},      // overlong
      {"\xED\xA0\x80", false, true},      // a surrogate
      {"\xF4\x90\x80\x80", false, true},  // past U+10FFFF
      {"\xF5\x80\x80\x80", false, true},
      {"\x80", false, true},              // a continuation alone
  };
  for (const Case& c : cases) {
    Utf8Check whole, pieces;
    FeedUtf8(whole, c.text, std::strlen(c.text));
    for (const char* p = c.text; *p; ++p) FeedUtf8(pieces, p, 1);
    EXPECT_EQ(WellFormedUtf8(whole), c.wellFormed) << c.text;
    EXPECT_EQ(WellFormedUtf8(pieces), c.wellFormed) << c.text;
    EXPECT_EQ(whole.beyondAscii, c.beyondAscii) << c.text;
  }
}

TEST(PathText, TheLastCharacterGoesWhole) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";
  // The text is 1 + 2 + 4 bytes. Dropping the last character removes the 4-byte sequence and
  // leaves 3; from 3 it removes the 2-byte é and leaves 1. With false it drops a single byte.
  EXPECT_EQ(WithoutLastCharacter(text.data(), text.size(), true), 3u);
  EXPECT_EQ(WithoutLastCharacter(text.data(), 3, true), 1u);
  EXPECT_EQ(WithoutLastCharacter(text.data(), text.size(), false), text.size() - 1);
  EXPECT_EQ(WithoutLastCharacter(text.data(), 0, true), 0u);
  // TextBody skips one leading \x01 byte and returns other text as it is.
  EXPECT_STREQ(TextBody("\x01" "C:\\x"), "C:\\x");
  EXPECT_STREQ(TextBody("C:\\x"), "C:\\x");
  EXPECT_TRUE(IsUtf8Already("C:\\x.jpg"));
  EXPECT_TRUE(IsUtf8Already("\x01" "C:\\\xCE\xA9.jpg"));
  // A Latin-1 é (0xE9) followed by "." is not well-formed UTF-8, so this path is not taken as
  // UTF-8 already.
  EXPECT_FALSE(IsUtf8Already("C:\\caf\xE9.jpg"));
}

}  // namespace
