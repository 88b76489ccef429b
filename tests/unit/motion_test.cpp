// "motion": the plan and path of a slide's view, the frame resampler and the
// crossfade's arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "saver/crossfade.h"
#include "saver/motion_path.h"
#include "saver/view_resampler.h"

namespace {

// Checks the slide-motion code against tables of sizes. FitToTarget and PlanMotion must give the
// expected prepared size, view area and zoom limit. Every path that ChooseMotionPath returns for
// draws 0 to 15 must stay inside the prepared picture, at a zoom between 1 and that limit. ViewAt
// is checked for steady edge motion and for its ends, FadeWeight and BlendBytes for exact weights,
// and ResampleView against a double-precision bilinear reference. Each PlanCase row holds one
// source size and target, the reduce and enlarge switches, and the expected plan; moves says
// whether any draw changes the view.
struct PlanCase {
  const char* name;
  int32_t w, h, targetWidth, targetHeight;
  bool reduce, enlarge;
  Fit prepare;
  int32_t areaWidth, areaHeight;
  double maxZoom;
  bool moves;
};

const PlanCase kPlanCases[] = {
    {"landscape photo", 3000, 2000, 1920, 1080, true, true, {true, 1944, 1296}, 1620, 1080, 1.2, true},
    {"portrait on landscape", 1000, 1500, 1920, 1080, true, true, {true, 864, 1296}, 720, 1080, 1.2, true},
    {"a little larger than the screen", 1600, 1200, 1920, 1080, true, true, {true, 1600, 1200}, 1440, 1080,
     1600.0 / 1440, true},
    {"tiny, enlarged", 40, 30, 1920, 1080, true, true, {true, 1440, 1080}, 1440, 1080, 1, false},
    {"tiny, enlarge 0", 40, 30, 1920, 1080, true, false, {false, 40, 30}, 40, 30, 1, false},
    {"the screen's size", 1920, 1080, 1920, 1080, true, true, {false, 1920, 1080}, 1920, 1080, 1, false},
    {"reduce 0: panned at its own size", 3000, 2000, 1920, 1080, false, true, {false, 2304, 1296}, 1920, 1080, 1,
     true},
    {"landscape on portrait", 4000, 3000, 1080, 1920, true, true, {true, 1296, 972}, 1080, 810, 1.2, true},
    {"one pixel", 1, 1, 800, 600, true, true, {true, 600, 600}, 600, 600, 1, false},
};

// True when the view lies within the picture's box, with 1e-9 of slack on each edge so that a view
// computed to land exactly on an edge is not rejected for rounding.
bool Inside(const ViewRect& view, const Fit& picture) {
  const double slack = 1e-9;
  return view.left >= -slack && view.top >= -slack && view.left + view.width <= picture.width + slack &&
         view.top + view.height <= picture.height + slack;
}

TEST(MotionPlan, ThePictureIsPreparedWithinItsOwnSizeAndEveryPathStaysInsideIt) {
  for (const PlanCase& c : kPlanCases) {
    SCOPED_TRACE(c.name);
    const Fit fit = FitToTarget(c.w, c.h, c.targetWidth, c.targetHeight,
                                static_cast<float>(c.targetWidth) / static_cast<float>(c.targetHeight), c.reduce,
                                c.enlarge);
    const MotionPlan plan = PlanMotion(c.w, c.h, fit, c.targetWidth, c.targetHeight);
    EXPECT_EQ(plan.prepare.scale, c.prepare.scale);
    EXPECT_EQ(plan.prepare.width, c.prepare.width);
    EXPECT_EQ(plan.prepare.height, c.prepare.height);
    EXPECT_EQ(plan.areaWidth, c.areaWidth);
    EXPECT_EQ(plan.areaHeight, c.areaHeight);
    EXPECT_NEAR(plan.maxZoom, c.maxZoom, 1e-9);
    // Every way and direction a draw can pick.
    bool moved = false;
    // The later test finds 8 zoom-ins and 8 distinct close places among draws 0 to 15, so these
    // sixteen are taken to cover every choice.
    for (int32_t draw = 0; draw < 16; ++draw) {
      const MotionPath path = ChooseMotionPath(plan, draw);
      for (const ViewRect& view : {path.from, path.to}) {
        EXPECT_TRUE(Inside(view, plan.prepare)) << "draw " << draw;
        // Zoom is the area's width over the view's width: a view as wide as viewWidth is zoom 1,
        // and one 1/1.2 as wide reaches a maxZoom of 1.2.
        const double zoom = plan.viewWidth / view.width;
        EXPECT_GE(zoom, 1 - 1e-9) << "draw " << draw;
        EXPECT_LE(zoom, plan.maxZoom + 1e-9) << "draw " << draw;
        // The view keeps the area's shape, so the frame is never stretched.
        EXPECT_NEAR(view.width / view.height, plan.viewWidth / plan.viewHeight, 1e-9) << "draw " << draw;
      }
      // A change of place or width in any single draw counts as motion; rows expecting no motion
      // need all 16 draws to stand still.
      moved = moved || path.from.left != path.to.left || path.from.top != path.to.top ||
              path.from.width != path.to.width;
    }
    EXPECT_EQ(moved, c.moves);
  }
}

// Debian's 6028 x 3391 photo on a 1920 x 1080 screen: 3/8 (2261 x 1272)
// covers the fit (1919 x 1080), the picture prepared for motion
// (2302 x 1296) needs 4/8.
TEST(MotionPlan, AReducedDecodeCoversThePicturePreparedForMotion) {
  for (bool motion : {false, true}) {
    // The fit starts empty and is filled in by ChooseReducedScale; only the last field, the motion
    // flag, differs between the two runs.
    ReducedDecode request = {1920, 1080, 1920.0f / 1080.0f, true, true, {}, motion};
    EXPECT_EQ(ChooseReducedScale(6028, 3391, &request), motion ? 4 : 3);
    // 6028 * 1080 / 3391 is about 1919.86, which comes out as 1919, the same whether or not motion
    // is asked for.
    EXPECT_EQ(request.fit.width, 1919);
  }
}

TEST(MotionPlan, ASideFittedToNothingStaysNothing) {
  // Fitted to 1024 wide, a 3000 x 2 picture is about 0.68 pixels high (2 * 1024 / 3000), and the
  // prepared height is expected to stay 0.
  const Fit fit = FitToTarget(3000, 2, 1024, 768, 1024.0f / 768.0f, true, true);
  const MotionPlan plan = PlanMotion(3000, 2, fit, 1024, 768);
  EXPECT_EQ(plan.prepare.height, 0);
}

TEST(MotionPlan, SuccessiveDrawsZoomBothWaysFromEveryCornerAndEdge) {
  // The ready fit of 1620 x 1080 is the area of the first plan case.
  const MotionPlan plan = PlanMotion(3000, 2000, {true, 1620, 1080}, 1920, 1080);
  int zoomsIn = 0;
  std::vector<std::pair<double, double>> closePlaces;
  for (int32_t draw = 0; draw < 16; ++draw) {
    const MotionPath path = ChooseMotionPath(plan, draw);
    // A draw zooms in when its end view is narrower than its start; its close view is then the
    // end, and otherwise the start.
    const bool in = path.to.width < path.from.width;
    zoomsIn += in;
    const ViewRect& close = in ? path.to : path.from;
    closePlaces.push_back({close.left, close.top});
  }
  EXPECT_EQ(zoomsIn, 8);
  std::sort(closePlaces.begin(), closePlaces.end());
  // After sorting, std::unique leaves one entry per distinct top-left corner, and there must be 8
  // of them.
  EXPECT_EQ(std::unique(closePlaces.begin(), closePlaces.end()) - closePlaces.begin(), 8);
}

// Each edge moves the same distance every frame, in one direction.
TEST(MotionPath, TheViewMovesSteadilyAndMonotonically) {
  const MotionPlan plan = PlanMotion(3000, 2000, {true, 1620, 1080}, 1920, 1080);
  for (int32_t draw = 0; draw < 16; ++draw) {
    const MotionPath path = ChooseMotionPath(plan, draw);
    const int frames = 150;
    auto edges = [](const ViewRect& v) {
      return std::vector<double>{v.left, v.top, v.left + v.width, v.top + v.height};
    };
    std::vector<double> step;
    for (int f = 1; f <= frames; ++f) {
      // Each frame's edges are measured between t = (f - 1) / 150 and f / 150. The first frame's
      // differences become the step that every later frame must match within 1e-9, which rules out
      // any easing.
      const std::vector<double> a = edges(ViewAt(path, (f - 1.0) / frames));
      const std::vector<double> b = edges(ViewAt(path, static_cast<double>(f) / frames));
      if (step.empty()) {
        for (int e = 0; e < 4; ++e) step.push_back(b[e] - a[e]);
      }
      for (int e = 0; e < 4; ++e) EXPECT_NEAR(b[e] - a[e], step[e], 1e-9) << "draw " << draw << " frame " << f;
    }
    // Times of -1 and 2 lie outside 0..1 and must give exactly the start view and the end view
    // (the end within double rounding).
    const ViewRect start = ViewAt(path, -1), end = ViewAt(path, 2);
    EXPECT_EQ(start.left, path.from.left);
    EXPECT_EQ(start.width, path.from.width);
    EXPECT_DOUBLE_EQ(end.left, path.to.left);
    EXPECT_DOUBLE_EQ(end.width, path.to.width);
  }
}

TEST(Crossfade, TheWeightFollowsTheTimeAndEndsWhole) {
  struct Case {
    double ms;
    int32_t weight;
  };
  // The weight is in 256ths of a 1000 ms fade, rounded to nearest: 1.9 ms is 0.486 and gives 0, 2
  // ms is 0.512 and gives 1, and 999 ms is 255.7 and already gives 256. Negative and NaN times
  // give 0, and any time from 1000 ms on gives 256.
  for (Case c : {Case{-5, 0}, Case{0, 0}, Case{NAN, 0}, Case{1.9, 0}, Case{2, 1}, Case{500, 128}, Case{999, 256},
                 Case{1000, 256}, Case{1e9, 256}}) {
    EXPECT_EQ(FadeWeight(c.ms), c.weight) << c.ms;
  }
}

// Every pair of byte values, through the 16-byte steps and the tail.
TEST(Crossfade, TheBlendIsExactAtItsEndsAndMiddle) {
  std::vector<uint8_t> from, to;
  for (int f = 0; f < 256; ++f) {
    for (int t = 0; t < 256; ++t) {
      from.push_back(static_cast<uint8_t>(f));
      to.push_back(static_cast<uint8_t>(t));
    }
  }
  // One more pair makes the length 65537, one past a multiple of 16, so exactly one byte is left
  // for the tail.
  from.push_back(255);
  to.push_back(0);
  std::vector<uint8_t> out(from.size());
  // Weights 0 and 256 must return from and to unchanged, with no off-by-one from rounding at
  // either end.
  BlendBytes(from.data(), to.data(), 0, out.data(), out.size());
  EXPECT_EQ(out, from);
  BlendBytes(from.data(), to.data(), 256, out.data(), out.size());
  EXPECT_EQ(out, to);
  BlendBytes(from.data(), to.data(), 128, out.data(), out.size());
  // At 128 the result is the average rounded half up; for example, 255 and 0 give 128.
  for (size_t k = 0; k < out.size(); ++k) ASSERT_EQ(out[k], (from[k] + to[k] + 1) / 2) << k;
  // A null to blends toward zero: at weight 64 each byte keeps 192/256 of itself, rounded to
  // nearest, so 255 gives (48960 + 128) / 256 = 191.
  BlendBytes(from.data(), nullptr, 64, out.data(), out.size());
  for (size_t k = 0; k < out.size(); ++k) ASSERT_EQ(out[k], (from[k] * 192 + 128) / 256) << k;
}

// A picture of w x h 4-byte pixels with smooth and sharp changes.
std::vector<uint8_t> TestPicture(int32_t w, int32_t h) {
  // Channel 0 ramps across and channel 1 ramps down; channel 2 switches between 0 and 200 every 3
  // columns and 2 rows; channel 3 wraps freely. Both sides must be at least 2, or the ramps divide
  // by zero.
  std::vector<uint8_t> pixels(4 * static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &pixels[4 * (static_cast<size_t>(y) * w + x)];
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<uint8_t>(((x / 3 + y / 2) % 2) * 200);
      p[3] = static_cast<uint8_t>(x * 7 + y * 13);
    }
  }
  return pixels;
}

// Wraps a buffer as PixelRows with a packed stride of 4 bytes per pixel, so the buffer must hold 4
// * w * h bytes.
PixelRows RowsOf(std::vector<uint8_t>& pixels, int32_t w, int32_t h) { return {pixels.data(), w, h, 4 * w}; }

TEST(ResampleView, AViewOnWholePixelsAtItsOwnScaleCopiesThem) {
  std::vector<uint8_t> picture = TestPicture(37, 21);
  std::vector<uint8_t> out(4 * 29 * 13);
  // The view {5, 6, 29, 13} into a 29 x 13 destination is one source pixel per output pixel,
  // starting on whole pixels, so each output row must equal source row y + 6 from column 5, byte
  // for byte.
  ASSERT_TRUE(ResampleView(RowsOf(picture, 37, 21), {5, 6, 29, 13}, RowsOf(out, 29, 13)));
  for (int32_t y = 0; y < 13; ++y) {
    for (int32_t x = 0; x < 29 * 4; ++x) ASSERT_EQ(out[y * 29 * 4 + x], picture[(y + 6) * 37 * 4 + 5 * 4 + x]);
  }
}

// Bilinear sampling in double precision with the same mapping of centres.
double Reference(const std::vector<uint8_t>& picture, int32_t w, int32_t h, const ViewRect& view, int32_t dw,
                 int32_t dh, int32_t x, int32_t y, int c) {
  auto clamp = [](double v, double hi) { return v < 0 ? 0 : v > hi ? hi : v; };
  // The centre of output pixel x is mapped into the view, moved back half a pixel into source
  // coordinates and clamped to 0..w-1. For example, a 64-wide view on 53 outputs puts x = 0 at 0.5
  // * 64 / 53 - 0.5, about 0.104.
  const double sx = clamp(view.left + (x + 0.5) * view.width / dw - 0.5, w - 1);
  const double sy = clamp(view.top + (y + 0.5) * view.height / dh - 0.5, h - 1);
  const int32_t x0 = static_cast<int32_t>(sx), y0 = static_cast<int32_t>(sy);
  // On the last row or column the neighbour is the same pixel, so the edge value is held and
  // nothing past it is read.
  const int32_t x1 = x0 + 1 < w ? x0 + 1 : x0, y1 = y0 + 1 < h ? y0 + 1 : y0;
  auto at = [&](int32_t px, int32_t py) { return picture[4 * (static_cast<size_t>(py) * w + px) + c]; };
  const double fx = sx - x0, fy = sy - y0;
  // Each of the four neighbours is weighted by its overlap, first across, then down.
  return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

// Zooms in and out, fractions of pixels, the picture's edges: within the
// rounding of 256ths of a pixel of exact bilinear sampling.
TEST(ResampleView, EveryPixelIsTheBilinearSampleOfItsPlaceInTheView) {
  std::vector<uint8_t> picture = TestPicture(64, 48);
  struct Case {
    ViewRect view;
    int32_t dw, dh;
  };
  // The cases shrink the whole picture, take fractional offsets at the same size, zoom a 20 x 15
  // region up to 61 x 45, enlarge the whole picture, and reduce to a 3 x 1 output.
  for (Case c : {Case{{0, 0, 64, 48}, 53, 40}, Case{{0.3, 0.7, 50.2, 37.65}, 64, 48}, Case{{10.25, 3.5, 20, 15}, 61, 45},
                 Case{{0, 0, 64, 48}, 81, 60}, Case{{13.9, 7.1, 50.1, 40.9}, 3, 1}}) {
    std::vector<uint8_t> out(4 * static_cast<size_t>(c.dw) * c.dh);
    ASSERT_TRUE(ResampleView(RowsOf(picture, 64, 48), c.view, RowsOf(out, c.dw, c.dh)));
    for (int32_t y = 0; y < c.dh; ++y) {
      for (int32_t x = 0; x < c.dw; ++x) {
        for (int ch = 0; ch < 4; ++ch) {
          const double expected = Reference(picture, 64, 48, c.view, c.dw, c.dh, x, y, ch);
          // A tolerance of 2 leaves room for the resampler's 256ths-of-a-pixel positions against
          // the exact doubles.
          ASSERT_NEAR(out[4 * (static_cast<size_t>(y) * c.dw + x) + ch], expected, 2.0)
              << c.view.left << "," << c.view.top << " " << x << "," << y << " channel " << ch;
        }
      }
    }
  }
}

TEST(ResampleView, AnEmptySideOrAViewOfNoSizeLeavesTheRowsUntouched) {
  std::vector<uint8_t> picture = TestPicture(8, 8);
  std::vector<uint8_t> out(4 * 4 * 4, 7);
  const std::vector<uint8_t> untouched = out;
  // A zero-width view, a NaN position, a zero-width destination and a zero-width source must each
  // make ResampleView return false; the final comparison with the copy filled with 7 shows that
  // nothing was written.
  EXPECT_FALSE(ResampleView(RowsOf(picture, 8, 8), {0, 0, 0, 4}, RowsOf(out, 4, 4)));
  EXPECT_FALSE(ResampleView(RowsOf(picture, 8, 8), {NAN, 0, 4, 4}, RowsOf(out, 4, 4)));
  EXPECT_FALSE(ResampleView(RowsOf(picture, 8, 8), {0, 0, 4, 4}, RowsOf(out, 0, 4)));
  EXPECT_FALSE(ResampleView(RowsOf(picture, 0, 8), {0, 0, 4, 4}, RowsOf(out, 4, 4)));
  EXPECT_EQ(out, untouched);
}

}  // namespace
