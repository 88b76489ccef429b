#include "saver/fit_to_target.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
  int32_t w, h;
  bool reduce, enlarge;
  bool scale;
  int32_t width, height;
};

// On a 1024 x 768 target. These run in both builds: the i686 one must do its
// double arithmetic in SSE2 to give the same 511.
TEST(FitToTarget, OnA1024x768Target) {
  const float aspect = 1024.0f / 768.0f;
  for (FitCase c : {FitCase{2048, 1536, true, true, true, 1024, 768}, FitCase{2000, 1000, true, true, true, 1024, 511},
                    FitCase{600, 1200, true, true, true, 384, 768}, FitCase{800, 600, true, true, true, 1024, 768},
                    FitCase{1280, 1024, true, true, true, 960, 768}, FitCase{333, 500, true, true, true, 511, 768},
                    FitCase{1024, 500, true, true, true, 1024, 500}, FitCase{1024, 768, true, true, false, 1024, 768},
                    FitCase{3000, 2000, false, true, false, 3000, 2000}, FitCase{800, 600, true, false, false, 800, 600},
                    // A side that comes out 0: the caller makes no picture of it.
                    FitCase{3000, 2, true, true, true, 1024, 0}}) {
    const Fit fit = FitToTarget(c.w, c.h, 1024, 768, aspect, c.reduce, c.enlarge);
    EXPECT_EQ(fit.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(fit.width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(fit.height, c.height) << c.w << "x" << c.h;
  }
  EXPECT_FALSE(FitToTarget(0, 0, 1024, 768, aspect, true, true).scale);
}

}  // namespace
