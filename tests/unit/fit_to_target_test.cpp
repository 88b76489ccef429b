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

// The scale of a reduced decode: the smallest n / 8 whose libjpeg size
// (rounded up) still covers the fit in both directions.
TEST(ReducedDecodeScale, TheSmallestScaleThatStillCoversTheFit) {
  struct Case {
    int32_t w, h;
    Fit fit;
    int32_t eighths;
  };
  for (const Case& c : {
           Case{8000, 4000, {true, 1000, 500}, 1},    // exactly an eighth
           Case{8000, 4000, {true, 1001, 500}, 2},    // one pixel short of it
           Case{8000, 4000, {true, 1000, 501}, 2},
           Case{7999, 3999, {true, 1000, 500}, 1},    // ceil(7999 / 8) = 1000
           Case{6028, 3391, {true, 1920, 1080}, 3},   // 2261 x 1272
           Case{3391, 6028, {true, 607, 1080}, 2},    // portrait: 848 x 1507
           Case{2000, 1000, {true, 1024, 511}, 5},    // 1250 x 625
           Case{1100, 1000, {true, 1024, 930}, 8},    // 7/8 gives 963, short of 1024
           Case{800, 600, {true, 1024, 768}, 8},      // enlarged
           Case{3000, 2000, {false, 3000, 2000}, 8},  // not scaled
           Case{3000, 2, {true, 1024, 0}, 8},         // a side of 0: no picture anyway
       }) {
    EXPECT_EQ(ReducedDecodeScale(c.w, c.h, c.fit), c.eighths) << c.w << "x" << c.h << " to " << c.fit.width << "x"
                                                              << c.fit.height;
  }
}

// The chooser fits the full size it is shown and keeps that fit.
TEST(ReducedDecodeScale, TheChooserFitsTheFullSize) {
  ReducedDecode request = {1920, 1080, 1920.0f / 1080.0f, true, true, {}};
  EXPECT_EQ(ChooseReducedScale(6028, 3391, &request), 3);
  const Fit full = FitToTarget(6028, 3391, 1920, 1080, 1920.0f / 1080.0f, true, true);
  EXPECT_EQ(request.fit.width, full.width);
  EXPECT_EQ(request.fit.height, full.height);
  request.reduce = false;
  EXPECT_EQ(ChooseReducedScale(6028, 3391, &request), 8);
  EXPECT_FALSE(request.fit.scale);
}

}  // namespace
