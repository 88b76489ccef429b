/*
 * Checks AnimationTick from a fresh AnimationState: which logo element each of 48 ticks draws, for
 * the screen and the preview alike, and where the first tick places the caption and the logo.
 */
#include <gtest/gtest.h>

#include <vector>

#include "saver/animation.h"

namespace {

// The logo element each tick draws (-1 for a tick that draws nothing).
std::vector<int> LogoSequence(bool preview, int ticks) {
  AnimationState state;
  std::vector<int> drawn;
  for (int i = 0; i < ticks; ++i) {
    const AnimationStep step = AnimationTick(state, preview, 1024, 768);
    // The logo is taken as the last draw of a step, since full-screen steps draw the caption
    // before it.
    drawn.push_back(step.count ? step.draws[step.count - 1].element : -1);
  }
  return drawn;
}

TEST(AnimationTick, TurnsOnceThenRestsAndTurnsAgainFromTheSecondFrame) {
  // Ten ticks turn through elements 0 to 9, then twice ten empty ticks and elements 1 to 9 again,
  // 10 + 2 x 19 = 48 ticks in all.
  std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int turn = 0; turn < 2; ++turn) {
    expected.insert(expected.end(), 10, -1);
    for (int frame = 1; frame <= 9; ++frame) expected.push_back(frame);
  }
  EXPECT_EQ(LogoSequence(false, static_cast<int>(expected.size())), expected);
  EXPECT_EQ(LogoSequence(true, static_cast<int>(expected.size())), expected);
}

TEST(AnimationTick, PlacesTheLogoAndTheCaption) {
  struct Case {
    bool preview;
    int w, h;
    std::vector<AnimationDraw> draws;
  };
  // Going from 1024 x 768 to 800 x 600 moves both draws 112 left, half the width difference, and
  // 56 up.
  const Case cases[] = {
      {false, 1024, 768, {{kCaptionElement, 393, 300}, {0, 437, 230}}},
      {false, 800, 600, {{kCaptionElement, 281, 244}, {0, 325, 174}}},
      {true, 1024, 768, {{0, 0, 28}}},
      {true, 0, 0, {{0, 0, 28}}},  // the preview never needs the screen's size
  };
  for (const Case& c : cases) {
    AnimationState state;
    const AnimationStep step = AnimationTick(state, c.preview, c.w, c.h);
    ASSERT_EQ(step.count, static_cast<int>(c.draws.size())) << c.w << "x" << c.h;
    for (int i = 0; i < step.count; ++i) {
      EXPECT_EQ(step.draws[i].element, c.draws[i].element);
      EXPECT_EQ(step.draws[i].x, c.draws[i].x) << c.w << "x" << c.h << " draw " << i;
      EXPECT_EQ(step.draws[i].y, c.draws[i].y) << c.w << "x" << c.h << " draw " << i;
    }
  }
}

}  // namespace
