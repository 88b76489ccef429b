/*
 * Checks the dialog rules as plain functions. It covers how an edit field's text becomes a number,
 * how the slide delay and the effect number are clamped when they are opened, typed or stepped
 * with arrows, and how two file-type values are kept from both being off.
 */
#include <gtest/gtest.h>

#include "dialogs/dialog_rules.h"

namespace {

TEST(DialogRules, EditIntegerReadsBlanksASignAndDigitsWithinItsLimit) {
  struct Case {
    const char* text;
    int limit;
    int32_t value;
  };
  // Worked cases: with a limit of 3, "1200" gives 120, and "   7" gives 0 because the blanks use
  // up the limit. A sign must touch its digit, so "- 5" is 0. Reading stops at the first
  // non-digit, and an overflow clamps to the int32 range.
  const Case cases[] = {
      {"", 5, 0},          {"abc", 5, 0},      {"  42", 5, 42},      {"-17x", 5, -17},   {"+8", 5, 8},
      {"1200", 3, 120},    {"99999", 5, 99999}, {"123456", 5, 12345}, {"   7", 3, 0},    {"- 5", 5, 0},
      {"12 34", 5, 12},    {"99999999999999", 20, INT32_MAX},         {"-99999999999999", 20, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(EditInteger(c.text, c.limit), c.value) << '"' << c.text << "\" " << c.limit;
}

TEST(DialogRules, TheDelayOpensSavesAndStepsWithinOneTo300Seconds) {
  // A stored delay outside 1000 to 300000 ms falls back to 5000.
  EXPECT_EQ(DelayOnOpening(500), 5000);
  EXPECT_EQ(DelayOnOpening(400000), 5000);
  EXPECT_EQ(DelayOnOpening(7500), 7500);
  EXPECT_EQ(DelayOnOpening(1000), 1000);
  EXPECT_EQ(DelayOnOpening(300000), 300000);

  // Only three characters are read, so "1200" is 120 seconds, or 120000 ms. Typed seconds are
  // clamped to 1 to 300.
  EXPECT_EQ(DelayFromEdit("1200"), 120000);
  EXPECT_EQ(DelayFromEdit(""), 1000);
  EXPECT_EQ(DelayFromEdit("0"), 1000);
  EXPECT_EQ(DelayFromEdit("301"), 300000);
  EXPECT_EQ(DelayFromEdit("7"), 7000);

  int32_t speed = 5000;
  for (int i = 0; i < 300; ++i) speed = DelayAfterArrow(speed, kArrowUp);
  EXPECT_EQ(speed, 300000);
  for (int i = 0; i < 400; ++i) speed = DelayAfterArrow(speed, kArrowDown);
  EXPECT_EQ(speed, 1000);
  EXPECT_EQ(DelayAfterArrow(7500, 5), 7500) << "another code changes nothing";
}

TEST(DialogRules, TheEffectNumberStaysWithinOneTo40) {
  EXPECT_EQ(EffectNumberAfterArrow(40, kArrowUp), 40);
  EXPECT_EQ(EffectNumberAfterArrow(1, kArrowDown), 1);
  EXPECT_EQ(EffectNumberAfterArrow(7, kArrowUp), 8);
  EXPECT_EQ(EffectNumberAfterArrow(7, kArrowEnd), 7);
  EXPECT_EQ(EffectNumberFromEdit("55"), 40);
  EXPECT_EQ(EffectNumberFromEdit("0"), 1);
  EXPECT_EQ(EffectNumberFromEdit(""), 1);
  EXPECT_EQ(EffectNumberFromEdit("1234"), 40) << "the first three characters";
  EXPECT_EQ(EffectNumberFromEdit("007"), 7);
}

TEST(DialogRules, JpgAndBmpAreNeverBothOff) {
  struct Case {
    int32_t clicked, other, expectedOther;
  };
  // When the clicked box goes off, the other is turned on only if it holds exactly 0, so a value
  // of 2 stays. A clicked value of 1 leaves the other as it is.
  for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 1}, Case{1, 0, 0}, Case{1, 1, 1}, Case{0, 2, 2}}) {
    int32_t other = c.other;
    KeepOneFileType(c.clicked, other);
    EXPECT_EQ(other, c.expectedOther) << c.clicked << " " << c.other;
  }
}

}  // namespace
