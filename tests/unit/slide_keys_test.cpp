// The show's keys: what each key does in every mode, and the history that
// Left and Right walk.
#include <gtest/gtest.h>

#include <string>

#include "saver/key_map.h"
#include "saver/slide_history.h"

namespace {

TEST(KeyMap, EveryKeyInEveryMode) {
  const KeyAction C = KeyAction::Close, N = KeyAction::Next, B = KeyAction::Previous, P = KeyAction::Pause,
                  E = KeyAction::OpenFolder;
  struct Case {
    const char* name;
    uint32_t key;
    KeyAction plain, interactive, keys, both;  // keys off/on x interactive off/on
  };
  // With both flags off every key closes, and interactive alone turns each key but Escape into
  // Next. With the keys flag the named keys get their own actions, while Enter, A and the code of
  // lower-case p close unless interactive is also on, when they give Next. Escape closes in all
  // four.
  const Case cases[] = {
      {"Right", 0x27, C, N, N, N},  {"Page Down", 0x22, C, N, N, N}, {"Space", 0x20, C, N, N, N},
      {"Left", 0x25, C, N, B, B},   {"Page Up", 0x21, C, N, B, B},   {"P", 'P', C, N, P, P},
      {"Pause", 0x13, C, N, P, P},  {"E", 'E', C, N, E, E},          {"Enter", 0x0D, C, N, C, N},
      {"Escape", 0x1B, C, C, C, C}, {"A", 'A', C, N, C, N},          {"lower-case p's code", 'p', C, N, C, N},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ActionOfKey(c.key, false, false), c.plain) << c.name;
    EXPECT_EQ(ActionOfKey(c.key, false, true), c.interactive) << c.name;
    EXPECT_EQ(ActionOfKey(c.key, true, false), c.keys) << c.name;
    EXPECT_EQ(ActionOfKey(c.key, true, true), c.both) << c.name;
  }
}

// Walks the history as the show does: back undoes, forward redoes; a step
// whose picture is gone is dropped and the walk goes on past it.
class History : public ::testing::Test {
 protected:
  void SetUp() override { ClearHistory(history_); }
  void Shown(int32_t monitor, const std::string& path) { RememberSlide(history_, monitor, path.c_str()); }
  // "monitor:path" of the step back or forward, "" at the end.
  std::string Back(const std::string& gone = "") { return Walk(true, gone); }
  std::string Forward(const std::string& gone = "") { return Walk(false, gone); }

  SlideHistory history_;

 private:
  // A step whose path equals gone is forgotten by its index and the loop asks again in the same
  // direction, so the walk goes on past it; "" once no step is left.
  std::string Walk(bool back, const std::string& gone) {
    HistoryStep step;
    while (back ? PreviousStep(history_, &step) : NextStep(history_, &step)) {
      if (step.path == gone) {
        ForgetEntry(history_, step.index);
        continue;
      }
      const std::string result = std::to_string(step.monitor) + ":" + step.path;
      // The history's position moves only here, after a step has been accepted.
      back ? TakeStepBack(history_) : TakeStepForward(history_);
      return result;
    }
    return "";
  }
};

// With a, b, c shown, c is on screen, so back gives b then a, and forward redoes b then c. After
// stepping back to b, showing d drops c, so forward finds nothing while back still reaches b and
// a.
TEST_F(History, BackToTheFirstSlideThenForwardAgainBeforeNewPicks) {
  EXPECT_EQ(Back(), "") << "nothing shown yet";
  for (const char* path : {"a", "b", "c"}) Shown(0, path);
  EXPECT_EQ(Back(), "0:b");
  EXPECT_EQ(Back(), "0:a");
  EXPECT_EQ(Back(), "") << "a was the first slide";
  EXPECT_EQ(Forward(), "0:b");
  EXPECT_EQ(Forward(), "0:c");
  EXPECT_EQ(Forward(), "") << "new picks resume";
  EXPECT_EQ(Back(), "0:b");
  Shown(0, "d");  // a pick while b was back on screen gives up c
  EXPECT_EQ(Forward(), "");
  EXPECT_EQ(Back(), "0:b");
  EXPECT_EQ(Back(), "0:a");
}

// Of 150 slides only the newest are kept: kHistorySlides - 1 steps back from 149 end at 50, so 100
// slides, 50 to 149, remain.
TEST_F(History, AHundredBackAtMost) {
  for (int i = 0; i < 150; ++i) Shown(0, std::to_string(i));
  int steps = 0;
  std::string last;
  for (std::string step; !(step = Back()).empty(); ++steps) last = step;
  EXPECT_EQ(steps, kHistorySlides - 1);
  EXPECT_EQ(last, "0:50");
  for (int i = 0; i < steps; ++i) Forward();
  EXPECT_EQ(Forward(), "");
}

// Stepping back from d with c gone forgets c and shows b, so c is missing from later walks too.
// From a, a forward walk with b gone forgets b and lands on d; then a, the only earlier entry, is
// gone as well, so back gives "".
TEST_F(History, APictureGoneMeanwhileIsSkippedBothWays) {
  for (const char* path : {"a", "b", "c", "d"}) Shown(0, path);
  EXPECT_EQ(Back("c"), "0:b");
  EXPECT_EQ(Back(), "0:a");
  EXPECT_EQ(Forward(), "0:b");
  EXPECT_EQ(Forward(), "0:d") << "c is no longer in the history";
  Back();
  Back();
  EXPECT_EQ(Forward("b"), "0:d");
  EXPECT_EQ(Back("a"), "") << "nothing left before d to show";
}

// Each entry records the monitor it changed: back from d shows monitor 1's previous picture b,
// then undoes c on monitor 0 with a. Monitor 1 has nothing before b, so a third back fails; after
// redoing c, NewestShown reports monitor 0.
TEST_F(History, WithTwoMonitorsEachChangeIsUndoneOnItsMonitor) {
  Shown(0, "a");
  Shown(1, "b");
  Shown(0, "c");
  Shown(1, "d");
  EXPECT_EQ(Back(), "1:b") << "the second monitor shows b again";
  EXPECT_EQ(Back(), "0:a");
  EXPECT_EQ(Back(), "") << "b was the second monitor's first slide";
  EXPECT_EQ(Forward(), "0:c");
  EXPECT_EQ(NewestShown(history_)->monitor, 0);
  EXPECT_EQ(Forward(), "1:d");
}

}  // namespace
