/*
 * Runs each transition pattern against recording canvases and checks the log of calls it makes.
 * Trace seeds the 15-bit generator with 1 and runs one effect on a reveal canvas or a wipe canvas,
 * which may answer quit at a chosen check. It returns the calls and the number of random draws
 * taken, which Traced then counts and formats. The tests compare wipes with reveals, pin counts
 * and end rectangles on 640 x 480, and check the order of checks and pauses, quits, uncovered
 * pixels and the choice of effect from an enabled list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/patterns.h"
#include "effects/random15.h"
#include "effects/recording_canvas.h"
#include "effects/select_effect.h"

namespace {

// One recorded run: the canvas calls in order, and the change in Random15Draws across the run.
struct Traced {
  std::vector<CanvasCall> calls;
  uint64_t draws;

  int Count(CanvasCall::Kind kind) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [kind](const CanvasCall& c) { return c.kind == kind; }));
  }
  // Copy, slide and fill calls are counted together, so a reveal and its wipe give the same number
  // of draws.
  int Draws() const { return Count(CanvasCall::kCopy) + Count(CanvasCall::kSlide) + Count(CanvasCall::kFill); }
  // Adds the first value of every pause call, which the tests read as milliseconds.
  int PauseSum() const {
    int sum = 0;
    for (const CanvasCall& c : calls) sum += c.kind == CanvasCall::kPause ? c.v[0] : 0;
    return sum;
  }
  std::vector<std::string> Lines(CanvasCall::Kind kind) const {
    std::vector<std::string> out;
    for (const CanvasCall& c : calls) {
      if (c.kind == kind) out.push_back(FormatCall(c));
    }
    return out;
  }
};

// Seeding with 1 before every run makes two traces of the same effect take the same random
// numbers, which the comparison of reveal and wipe relies on. A quitAt of 1 makes the first check
// answer quit; tests that expect whole runs use the default 0.
Traced Trace(int effect, int w, int h, bool wipe = false, int quitAt = 0) {
  CallLog log;
  log.quitAt = quitAt;
  SeedRandom15(1);
  const uint64_t before = Random15Draws();
  RecordingCanvas reveal(log);
  RecordingWipeCanvas fill(log);
  // Both canvases write to the same log, and only the chosen one is drawn on.
  RunPattern(effect, wipe ? static_cast<Canvas&>(fill) : reveal, w, h);
  return {log.calls, Random15Draws() - before};
}

// The target rectangles of a run, in order, as "X Y W H".
std::vector<std::string> Targets(const Traced& run) {
  std::vector<std::string> out;
  for (const CanvasCall& c : run.calls) {
    // Draw calls are cut down to their first four values, so a copy or slide and a fill on the
    // same rectangle compare equal. Every other call keeps its full text, so checks and pauses
    // must also match, in order.
    if (c.kind == CanvasCall::kCopy || c.kind == CanvasCall::kSlide || c.kind == CanvasCall::kFill) {
      out.push_back(std::to_string(c.v[0]) + " " + std::to_string(c.v[1]) + " " + std::to_string(c.v[2]) + " " +
                    std::to_string(c.v[3]));
    } else {
      out.push_back(FormatCall(c));
    }
  }
  return out;
}

// The target's pixels that no rectangle of the run reaches (true = uncovered).
std::vector<bool> Uncovered(const Traced& run, int w, int h) {
  // ReachedPixels marks the pixels that some rectangle hits; flipping turns that into the pixels
  // left open.
  std::vector<bool> open = ReachedPixels(run.calls, w, h);
  open.flip();
  return open;
}

int CountUncovered(const Traced& run, int w, int h) {
  auto open = Uncovered(run, w, h);
  return static_cast<int>(std::count(open.begin(), open.end(), true));
}

struct Size {
  int w, h;
};
// Odd sides, a square and portrait shapes compare the patterns where the divisions do not come out
// even.
const Size kSizes[] = {{640, 480}, {1024, 768}, {1152, 864}, {641, 479}, {500, 500}, {480, 640}, {480, 360}};

TEST(Patterns, EveryWipeFillsExactlyTheTargetsOfItsReveal) {
  for (const Size& s : kSizes) {
    // Effects run from 0 to kEffectCount inclusive. A quitAt of 3 also compares runs cut short at
    // the third check.
    for (int effect = 0; effect <= kEffectCount; ++effect) {
      for (int quitAt : {0, 3}) {
        Traced reveal = Trace(effect, s.w, s.h, false, quitAt);
        Traced wipe = Trace(effect, s.w, s.h, true, quitAt);
        ASSERT_EQ(Targets(reveal), Targets(wipe)) << "effect " << effect << " on " << s.w << " x " << s.h;
        EXPECT_EQ(reveal.draws, wipe.draws);
      }
    }
  }
}

TEST(Patterns, EdgeCasesOn640x480) {
  struct Case {
    int effect;
    int draws, checks, pauses;
    const char* first;
    const char* last;
  };
  // Effect 1 on 640 x 480 takes 65 steps of a 10-wide band from x 0 to x 640, each with one check
  // and one pause. first and last give the first and final copy or slide, and nullptr skips that
  // comparison.
  const Case cases[] = {
      {1, 65, 65, 65, "copy 0 0 10 480", "copy 640 0 10 480"},
      {2, 65, 65, 65, "copy 630 0 10 480", "copy -10 0 10 480"},
      {4, 50, 50, 50, "copy 0 480 640 10", "copy 0 -10 640 10"},
      {5, 650, 10, 10, "copy 0 0 1 480", "copy 649 0 1 480"},
      {7, 89, 6, 89, "copy 580 420 60 80", nullptr},
      {8, 89, 6, 89, "copy 0 0 60 80", nullptr},
      {10, 400, 3, 3, "copy 0 0 32 24", "copy 576 456 32 24"},
      {11, 98, 49, 49, "copy 0 0 640 5", "copy 0 240 640 5"},
      {16, 81, 81, 81, "copy 320 240 0 0", "copy 0 -80 640 640"},
      {21, 4160, 64, 64, nullptr, nullptr},
      {22, 4290, 65, 65, "copy 0 0 10 10", nullptr},
      {23, 33540, 129, 129, nullptr, nullptr},
      {24, 33540, 129, 129, nullptr, nullptr},
      {25, 120 * 16 + 1, 120, 120, nullptr, "copy 0 0 640 480"},
      {26, 130, 65, 65, "copy 0 0 10 10", nullptr},
      {33, 25 * 121, 100, 100, nullptr, "copy 0 480 640 20"},
      {35, 25 * 121, 100, 100, nullptr, "copy 0 -20 640 20"},
      {37, 60, 60, 60, "slide 0 0 320 20 0 220", nullptr},
      {39, 4 * 17 * 120, 4, 68, "slide 0 0 40 1 600 0", nullptr},
  };
  for (const Case& c : cases) {
    Traced run = Trace(c.effect, 640, 480);
    EXPECT_EQ(run.Draws(), c.draws) << "effect " << c.effect;
    EXPECT_EQ(run.Count(CanvasCall::kCheck), c.checks) << "effect " << c.effect;
    EXPECT_EQ(run.Count(CanvasCall::kPause), c.pauses) << "effect " << c.effect;
    std::vector<std::string> draws;
    for (const CanvasCall& call : run.calls) {
      if (call.kind == CanvasCall::kCopy || call.kind == CanvasCall::kSlide) draws.push_back(FormatCall(call));
    }
    if (c.first) {
      EXPECT_EQ(draws.front(), c.first) << "effect " << c.effect;
    }
    if (c.last) {
      EXPECT_EQ(draws.back(), c.last) << "effect " << c.effect;
    }
  }
  // Effect 22's second front starts just below the window.
  EXPECT_EQ(Trace(22, 640, 480).Lines(CanvasCall::kCopy)[1], "copy 630 480 10 10");
  // Effect 26's first step copies an empty band.
  EXPECT_EQ(Trace(26, 640, 480).Lines(CanvasCall::kCopy)[1], "copy 0 0 0 10");
  // Pause sums of the wipes: 65 ms for 1, 400 ms for 5 and 6.
  EXPECT_EQ(Trace(1, 640, 480, true).PauseSum(), 65);
  EXPECT_EQ(Trace(5, 640, 480, true).PauseSum(), 400);
  EXPECT_EQ(Trace(6, 640, 480, true).PauseSum(), 400);
  // Phases of 37: 13 + 13 + 17 + 17 steps.
  Traced quadrants = Trace(37, 640, 480);
  // Slide 12 ends the first phase, and slides 13, 26 and 43 begin the second, third and fourth,
  // since 13 + 13 + 17 = 43.
  EXPECT_EQ(quadrants.Lines(CanvasCall::kSlide)[12], "slide 0 0 320 240 0 0");
  EXPECT_EQ(quadrants.Lines(CanvasCall::kSlide)[13], "slide 320 460 320 20 320 240");
  EXPECT_EQ(quadrants.Lines(CanvasCall::kSlide)[26], "slide 620 0 20 240 320 0");
  EXPECT_EQ(quadrants.Lines(CanvasCall::kSlide)[43], "slide 0 240 20 240 300 240");
}

TEST(Patterns, TheOrderOfChecksAndPauses) {
  // 19 and 20 check and then pause after steps 3, 6, 9; 18 pauses first.
  for (int effect : {18, 19, 20}) {
    Traced run = Trace(effect, 640, 480);
    std::vector<CanvasCall::Kind> kinds;
    for (const CanvasCall& c : run.calls) kinds.push_back(c.kind);
    // Effects 18 and 19 log two calls per step and effect 20 logs four, so the call at index 3 *
    // perStep is the first after three steps.
    const int perStep = effect == 20 ? 4 : 2;
    const size_t afterThreeSteps = 3 * perStep;
    ASSERT_GT(kinds.size(), afterThreeSteps + 2);
    EXPECT_EQ(kinds[afterThreeSteps], effect == 18 ? CanvasCall::kPause : CanvasCall::kCheck) << effect;
    EXPECT_EQ(kinds[afterThreeSteps + 1], effect == 18 ? CanvasCall::kCheck : CanvasCall::kPause) << effect;
    // No check may come before the end of the third step.
    EXPECT_EQ(std::count(kinds.begin(), kinds.begin() + afterThreeSteps, CanvasCall::kCheck), 0);
  }
  // 33 to 36 pause only after a check that found no quit: four of each per band.
  Traced sprinkle = Trace(33, 640, 480);
  std::vector<int> blocksBeforeCheck;
  int blocks = 0;
  for (const CanvasCall& c : sprinkle.calls) {
    // Blocks are 8-wide copies, and a full-width 640 copy ends a band and resets the count. The
    // first four checks then show one check after every 25 blocks of the first band.
    if (c.kind == CanvasCall::kCopy && c.v[2] == 8) ++blocks;
    if (c.kind == CanvasCall::kCheck) blocksBeforeCheck.push_back(blocks);
    if (c.kind == CanvasCall::kCopy && c.v[2] == 640) blocks = 0;
  }
  ASSERT_GE(blocksBeforeCheck.size(), 4u);
  EXPECT_EQ(blocksBeforeCheck[0], 25);
  EXPECT_EQ(blocksBeforeCheck[3], 100);
}

TEST(Patterns, RandomDrawsPerEffect) {
  for (int effect = 0; effect <= kEffectCount; ++effect) {
    // Effects not named below must take no random draw on 640 x 480.
    uint64_t expected = 0;
    if (effect == 9) expected = 2 * 70000;
    if (effect == 25) expected = 120 * 16;
    if (effect == 33 || effect == 35) expected = 25 * 240;  // 25 row bands on a height of 480
    if (effect == 34 || effect == 36) expected = 33 * 240;  // 33 column bands on a width of 640
    EXPECT_EQ(Trace(effect, 640, 480).draws, expected) << "effect " << effect;
  }
  // On a picture 3 rows high, effect 25 takes no draw and copies the whole picture in one call.
  EXPECT_EQ(Trace(25, 640, 3).draws, 0u);
  EXPECT_EQ(Trace(25, 640, 3).Lines(CanvasCall::kCopy), std::vector<std::string>{"copy 0 0 640 3"});
}

TEST(Patterns, AQuitAtTheFirstCheck) {
  for (int effect = 1; effect <= kEffectCount; ++effect) {
    Traced run = Trace(effect, 640, 480, false, 1);
    // Everything logged after the first call marked quit is what the effect still does while
    // stopping.
    auto firstQuit = std::find_if(run.calls.begin(), run.calls.end(), [](const CanvasCall& c) { return c.quit; });
    ASSERT_NE(firstQuit, run.calls.end()) << effect;
    std::vector<std::string> after;
    for (auto it = firstQuit + 1; it != run.calls.end(); ++it) after.push_back(FormatCall(*it));
    if (effect == 9 || effect == 25) {
      // The whole picture still comes.
      EXPECT_EQ(after, std::vector<std::string>{"copy 0 0 640 480"}) << effect;
    } else if (effect >= 33 && effect <= 36) {
      // Every later band: 25 blocks, a check, the band; the picture ends complete.
      const int bands = effect % 2 ? 25 : 33;
      // The count is the one call that finishes the band in progress plus 27 for each band after
      // it; 25 row bands give 1 + 24 * 27 = 649.
      EXPECT_EQ(static_cast<int>(after.size()), 1 + (bands - 1) * 27) << effect;
      EXPECT_EQ(CountUncovered(run, 640, 480), 0) << effect;
      EXPECT_EQ(std::count(after.begin(), after.end(), "pause 1"), 0) << effect;
    } else if (effect == 37) {
      EXPECT_EQ(after, (std::vector<std::string>{"slide 320 460 320 20 320 240", "check quit",
                                                 "slide 620 0 20 240 320 0", "check quit",
                                                 "slide 0 240 20 240 300 240", "check quit"}));
    } else if (effect == 38) {
      EXPECT_EQ(after, (std::vector<std::string>{"slide 620 0 20 240 320 0", "slide 0 240 20 240 300 240",
                                                 "check quit"}));
    } else {
      // The message is built only when the expectation fails, so after.front() is read only when
      // after has calls.
      EXPECT_TRUE(after.empty()) << "effect " << effect << " went on with " << after.front();
    }
  }
  // The wipe of 37 leaves exactly the first rectangle of each phase.
  EXPECT_EQ(Trace(37, 640, 480, true, 1).Lines(CanvasCall::kFill),
            (std::vector<std::string>{"fill 0 0 320 20", "fill 320 460 320 20", "fill 620 0 20 240",
                                      "fill 0 240 20 240"}));
}

TEST(Patterns, PixelsLeftUncovered) {
  // On 640 x 480 every pattern reaches every pixel.
  for (int effect = 0; effect <= kEffectCount; ++effect) {
    EXPECT_EQ(CountUncovered(Trace(effect, 640, 480), 640, 480), 0) << "effect " << effect;
  }
  // Effect 10 on 1152 x 864: a one-pixel column at every 115-pixel pitch.
  auto mosaic = Uncovered(Trace(10, 1152, 864), 1152, 864);
  for (int x = 0; x < 1152; ++x) {
    const bool seam = x % 115 == 114;
    // Only the first and last rows are checked, and in both exactly the columns 114, 229, and so
    // on are open.
    EXPECT_EQ(mosaic[x], seam) << x;
    EXPECT_EQ(mosaic[863 * 1152 + x], seam) << x;
  }
  // Effect 21 on a square leaves the blocks of the diagonal through (0, 0).
  auto diagonal = Uncovered(Trace(21, 500, 500), 500, 500);
  for (int i = 0; i < 500; ++i) EXPECT_TRUE(diagonal[i * 500 + i]) << i;
  // The open pixels number exactly 5000 in all, written as 50 * 100.
  EXPECT_EQ(std::count(diagonal.begin(), diagonal.end(), true), 50 * 100);
  // Odd sides: 18 and 20 miss a column, 37 and 38 leave lines beside the quarters.
  for (int effect : {18, 20, 37, 38}) {
    EXPECT_GT(CountUncovered(Trace(effect, 641, 479), 641, 479), 0) << effect;
  }
  // Effect 19 on an odd width but an even height still reaches every pixel.
  EXPECT_EQ(CountUncovered(Trace(19, 641, 480), 641, 480), 0);
}

TEST(SelectEffect, DrawsAPositionOfTheEnabledList) {
  EnabledEffectList enabled = {3, {0, 3, 17, 40}};
  ForcedEffect = 0;
  // With state s, the next draw is known: search seeds that give 3, 4 and 5.
  struct Case {
    int draw, effect;
  };
  // Entries are used from index 1: draws 3, 4 and 5 pick 3, 17 and 40, which is entry draw % count
  // + 1. The one-entry list below picks entry 1, which is 12.
  for (Case c : {Case{5, 40}, Case{4, 17}, Case{3, 3}}) {
    uint32_t seed = 0;
    // Finds the first seed whose first Random15 value is the wanted draw, then reseeds so that
    // SelectEffect takes that same value.
    for (;; ++seed) {
      SeedRandom15(seed);
      if (Random15() == c.draw) break;
    }
    SeedRandom15(seed);
    SelectEffect(enabled);
    EXPECT_EQ(CurrentEffect, c.effect) << "draw " << c.draw;
  }
  // None enabled: effect 0 and no draw; forced: unchanged and no draw.
  enabled.count = 0;
  // An empty list sets effect 0 without a draw, while a one-entry list still takes one draw
  // although its choice is fixed.
  uint64_t before = Random15Draws();
  SelectEffect(enabled);
  EXPECT_EQ(CurrentEffect, 0);
  EXPECT_EQ(Random15Draws(), before);
  enabled = {1, {0, 12}};
  SelectEffect(enabled);
  EXPECT_EQ(CurrentEffect, 12);
  EXPECT_EQ(Random15Draws(), before + 1);
  // With ForcedEffect set, SelectEffect keeps CurrentEffect and takes no draw. The flag is cleared
  // at the end because it is shared with later tests.
  ForcedEffect = 1;
  CurrentEffect = 7;
  SelectEffect(enabled);
  EXPECT_EQ(CurrentEffect, 7);
  EXPECT_EQ(Random15Draws(), before + 1);
  ForcedEffect = 0;
}

TEST(Random15, FollowsItsFormulaFromStateOne) {
  SeedRandom15(1);
  // s = 1 * 214013 + 2531011 = 2745024; (s >> 16) & 0x7FFF = 41.
  EXPECT_EQ(Random15(), 41);
  // Later values continue from the state left by the previous call.
  EXPECT_EQ(Random15(), 18467);
  EXPECT_EQ(Random15(), 6334);
}

}  // namespace
