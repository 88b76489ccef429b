/*
 * Checks the two closing rules: how far the pointer moved in total, and the 200 ms window after a
 * verification.
 */
#include "host/close_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(PointerRule, MoreThanFourPixelsInTotalCloses) {
  // Distance is |dx| + |dy|: 2 + 2 = 4 stays open, 3 + 2 = 5 closes, and the opposite extreme
  // corners must still count as far.
  EXPECT_FALSE(PointerMovedFar(100, 100, 102, 102));
  EXPECT_FALSE(PointerMovedFar(100, 100, 96, 100));
  EXPECT_FALSE(PointerMovedFar(100, 100, 101, 97));
  EXPECT_TRUE(PointerMovedFar(100, 100, 103, 102));
  EXPECT_TRUE(PointerMovedFar(100, 100, 100, 95));
  EXPECT_TRUE(PointerMovedFar(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
}

TEST(VerificationRule, RefusesWithin200MillisecondsOfTheLastCheck) {
  EXPECT_FALSE(VerifiedRecently(kNoVerification, 5));
  EXPECT_TRUE(VerifiedRecently(1000, 1000));
  EXPECT_TRUE(VerifiedRecently(1000, 1199));
  EXPECT_FALSE(VerifiedRecently(1000, 1200));
  // The tick counter wrapped between the check and now.
  EXPECT_TRUE(VerifiedRecently(0xFFFFFFF0u, 0x10u));
  EXPECT_FALSE(VerifiedRecently(0xFFFFFFF0u, 0x100u));
}

}  // namespace
