// The transition patterns. Each is a set of nested counting loops whose
// innermost steps copy (or slide) rectangles, with checks for a quit and
// pauses at fixed points. The rectangles, their order, the pauses and the
// checks are the behaviour: rectangles partly or wholly outside the target,
// or empty, are issued as they are, and the canvas clips them.
#include "effects/patterns.h"

#include <algorithm>

#include "effects/random15.h"

namespace {

struct Target {
  Canvas& canvas;
  int W;
  int H;
};

using Pattern = void (*)(Target&);

// The common end of a step: check, and pause unless a quit was seen.
// True when the pattern must stop.
bool CheckThenPause(Canvas& canvas, int ms) {
  if (canvas.Check()) return true;
  canvas.Pause(ms);
  return false;
}

int R() { return Random15(); }

void FullCopy(Target& t) { t.canvas.Copy(0, 0, t.W, t.H); }

void WipeRight(Target& t) {
  for (int x = 0; x < t.W + 10; x += 10) {
    t.canvas.Copy(x, 0, 10, t.H);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void WipeLeft(Target& t) {
  for (int i = 0; i < t.W + 10; i += 10) {
    t.canvas.Copy(t.W - i - 10, 0, 10, t.H);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void WipeDown(Target& t) {
  for (int y = 0; y < t.H + 10; y += 10) {
    t.canvas.Copy(0, y, t.W, 10);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void WipeUp(Target& t) {
  for (int y = t.H; y > -20; y -= 10) {
    t.canvas.Copy(0, y, t.W, 10);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void BlindsVertical(Target& t) {
  for (int p = 0; p < 10; ++p) {
    for (int x = 0; x < t.W + 10; x += 10) t.canvas.Copy(x + p, 0, 1, t.H);
    if (CheckThenPause(t.canvas, 40)) return;
  }
}

void BlindsHorizontal(Target& t) {
  for (int p = 0; p < 10; ++p) {
    for (int y = 0; y < t.H + 10; y += 10) t.canvas.Copy(0, y + p, t.W, 1);
    if (CheckThenPause(t.canvas, 40)) return;
  }
}

// 60 x 80 tiles in a serpentine. A row ends when x has left the window; the
// column step then turns round and the next row starts from that x, so its
// first tile lies wholly outside.
void Snake(Target& t, int x, int y, int columnStep, int rowStep) {
  for (;;) {
    t.canvas.Copy(x, y, 60, 80);
    t.canvas.Pause(1);
    x += columnStep;
    if (x > t.W || x < -60) {
      columnStep = -columnStep;
      y += rowStep;
      if (rowStep < 0 ? y < -80 : y > t.H) return;
      if (t.canvas.Check()) return;
    }
  }
}

void SnakeUp(Target& t) { Snake(t, t.W - 60, t.H - 60, -60, -80); }
void SnakeDown(Target& t) { Snake(t, 0, 0, 60, 80); }

void Dissolve(Target& t) {
  for (int n = 0; n < 70000; ++n) {
    const int bx = R() % (t.W / 8 + 1) * 8;
    const int by = R() % (t.H / 8 + 1) * 8;
    t.canvas.Copy(bx, by, 8, 8);
    if (t.canvas.Check()) break;
  }
  t.canvas.Copy(0, 0, t.W, t.H);
}

void FourStepMosaic(Target& t) {
  const int cw = t.W / 20, ch = t.H / 20;
  const int px = t.W / 10, py = t.H / 10;
  // Top-left, bottom-right, top-right, bottom-left quarters of every cell.
  const int starts[4][2] = {{0, 0}, {cw, ch}, {cw, 0}, {0, ch}};
  for (int phase = 0; phase < 4; ++phase) {
    // A target under 10 pixels has no grid; its loops would never advance.
    if (px > 0 && py > 0) {
      for (int y = starts[phase][1]; y < t.H; y += py) {
        for (int x = starts[phase][0]; x < t.W; x += px) t.canvas.Copy(x, y, cw, ch);
      }
    }
    if (phase < 3 && CheckThenPause(t.canvas, 70)) return;
  }
}

void RowsToCentre(Target& t) {
  for (int i = 0; i < t.H / 2 + 5; i += 5) {
    t.canvas.Copy(0, i, t.W, 5);
    t.canvas.Copy(0, t.H - i, t.W, 5);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void ColumnsToCentre(Target& t) {
  for (int i = 0; i < t.W / 2 + 5; i += 5) {
    t.canvas.Copy(i, 0, 5, t.H);
    t.canvas.Copy(t.W - i, 0, 5, t.H);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void RowsFromCentre(Target& t) {
  const int c = t.H / 2;
  for (int i = 0; i < t.H / 2 + 5; i += 5) {
    t.canvas.Copy(0, c + i, t.W, 5);
    t.canvas.Copy(0, c - i, t.W, 5);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void ColumnsFromCentre(Target& t) {
  const int c = t.W / 2;
  for (int i = 0; i < t.W / 2 + 5; i += 5) {
    t.canvas.Copy(c + i, 0, 5, t.H);
    t.canvas.Copy(c - i, 0, 5, t.H);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void BoxIn(Target& t) {
  const int m = std::max(t.W, t.H);
  for (int i = 0; i < m / 2 + 1; i += 4) {
    t.canvas.Copy(i, 0, 4, t.H);
    t.canvas.Copy(t.W - i, 0, 4, t.H);
    t.canvas.Copy(0, i, t.W, 4);
    t.canvas.Copy(0, t.H - i, t.W, 4);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void BoxOut(Target& t) {
  const int m = std::max(t.W, t.H);
  for (int i = 0; i < m / 2 + 1; i += 4) {
    t.canvas.Copy(t.W / 2 - i, t.H / 2 - i, 2 * i, 2 * i);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void CrossOut(Target& t) {
  const int m = std::max(t.W, t.H);
  for (int i = 0; i < m / 2 + 1; i += 4) {
    t.canvas.Copy(0, t.H / 2 + i, t.W, 4);
    t.canvas.Copy(0, t.H / 2 - i, t.W, 4);
    t.canvas.Copy(t.W / 2 + i, 0, 4, t.H);
    t.canvas.Copy(t.W / 2 - i, 0, 4, t.H);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void InterleaveColumns(Target& t) {
  int k = 0;
  for (int i = 0; i < t.W + 2; i += 2) {
    t.canvas.Copy(t.W - i + 1, 0, 1, t.H);
    t.canvas.Copy(i, 0, 1, t.H);
    if (++k % 3 == 0) {
      // This one pauses before it checks.
      t.canvas.Pause(1);
      if (t.canvas.Check()) return;
    }
  }
}

void InterleaveRows(Target& t) {
  int k = 0;
  for (int i = 0; i < t.H + 2; i += 2) {
    t.canvas.Copy(0, t.H - i - 1, t.W, 1);
    t.canvas.Copy(0, i, t.W, 1);
    if (++k % 3 == 0 && CheckThenPause(t.canvas, 1)) return;
  }
}

void InterleaveBoth(Target& t) {
  int k = 0;
  for (int i = 0; i < t.W + 2; i += 2) {
    t.canvas.Copy(0, t.H - i + 1, t.W, 1);
    t.canvas.Copy(0, i, t.W, 1);
    t.canvas.Copy(t.W - i + 1, 0, 1, t.H);
    t.canvas.Copy(i, 0, 1, t.H);
    if (++k % 3 == 0 && CheckThenPause(t.canvas, 1)) return;
  }
}

// Diagonal fronts of s x s blocks: in every step n blocks per front, fronts
// taken in order for each k, then check and pause. block(front, d, k) gives
// the top-left corner of block k of a front.
template <int Fronts, typename Block>
void DiagonalFronts(Target& t, int s, int limit, Block block) {
  int n = 1;
  for (int d = 0; d < limit; d += s) {
    for (int k = 0; k < n; ++k) {
      for (int f = 0; f < Fronts; ++f) {
        int x, y;
        block(f, d, k * s, x, y);
        t.canvas.Copy(x, y, s, s);
      }
    }
    ++n;
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void DiagonalTwoCorners(Target& t) {
  const int W = t.W, H = t.H;
  DiagonalFronts<2>(t, 10, W, [W, H](int f, int d, int o, int& x, int& y) {
    if (f == 0) x = W - d + o, y = o;
    else x = o, y = H - d + o;
  });
}

void AntiDiagonalTwoCorners(Target& t) {
  const int W = t.W, H = t.H;
  DiagonalFronts<2>(t, 10, W + 10, [W, H](int f, int d, int o, int& x, int& y) {
    if (f == 0) x = d - o, y = o;
    else x = W - 10 - o, y = H - d + o;
  });
}

void DiagonalFourCorners(Target& t) {
  const int W = t.W, H = t.H;
  DiagonalFronts<4>(t, 5, W + 5, [W, H](int f, int d, int o, int& x, int& y) {
    switch (f) {
      case 0: x = d - o, y = o; break;
      case 1: x = W - 5 - o, y = H - d + o; break;
      case 2: x = W - d + o, y = o; break;
      default: x = o, y = H - d + o; break;
    }
  });
}

void DiamondOut(Target& t) {
  const int cx = t.W / 2, cy = t.H / 2;
  DiagonalFronts<4>(t, 5, t.W + 5, [cx, cy](int f, int d, int o, int& x, int& y) {
    switch (f) {
      case 0: x = cx - d + o, y = cy + o; break;
      case 1: x = cx + o, y = cy - d + o; break;
      case 2: x = cx - d + o, y = cy - o; break;
      default: x = cx + d - o, y = cy + o; break;
    }
  });
}

void RandomLines(Target& t) {
  for (int i = 0; i < t.H / 4; ++i) {
    for (int j = 0; j < 8; ++j) {
      const int y = R() % (t.H + 1);
      t.canvas.Copy(0, y, t.W, 2);
      const int x = R() % (t.W + 1);
      t.canvas.Copy(x, 0, 2, t.H);
    }
    if (CheckThenPause(t.canvas, 1)) break;
  }
  t.canvas.Copy(0, 0, t.W, t.H);
}

void CornerTopLeft(Target& t) {
  for (int d = 0; d < t.W + 10; d += 10) {
    t.canvas.Copy(d, 0, 10, d + 10);
    t.canvas.Copy(0, d, d, 10);
    if (CheckThenPause(t.canvas, 10)) return;
  }
}

void CornerTopRight(Target& t) {
  for (int d = 0; d < t.W + 20; d += 10) {
    t.canvas.Copy(t.W - d, 0, 10, d + 10);
    t.canvas.Copy(t.W - d, d, d, 10);
    if (CheckThenPause(t.canvas, 10)) return;
  }
}

void CornerBottomLeft(Target& t) {
  for (int d = 0; d < t.W + 10; d += 10) {
    t.canvas.Copy(0, t.H - d, d + 10, 10);
    t.canvas.Copy(d, t.H - d, 10, d);
    if (CheckThenPause(t.canvas, 10)) return;
  }
}

void CornerBottomRight(Target& t) {
  for (int d = 0; d < t.W + 20; d += 10) {
    t.canvas.Copy(t.W - d, t.H - d, d + 10, 10);
    t.canvas.Copy(t.W - d, t.H - d, 10, d);
    if (CheckThenPause(t.canvas, 10)) return;
  }
}

void CombRows(Target& t, int d) {
  for (int r = 0; r < t.H; r += 20) {
    t.canvas.Copy(d, r, 10, 10);
    t.canvas.Copy(t.W - d, r + 10, 10, 10);
  }
}

void CombColumns(Target& t, int d) {
  for (int c = 0; c < t.W; c += 20) {
    t.canvas.Copy(c, d, 10, 10);
    t.canvas.Copy(c + 10, t.H - d, 10, 10);
  }
}

void CombHorizontal(Target& t) {
  for (int d = 0; d < t.W + 20; d += 10) {
    CombRows(t, d);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void CombVertical(Target& t) {
  for (int d = 0; d < t.H + 20; d += 10) {
    CombColumns(t, d);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

void CombBoth(Target& t) {
  for (int d = 0; d < t.W + 20; d += 10) {
    CombRows(t, d);
    CombColumns(t, d);
    if (CheckThenPause(t.canvas, 1)) return;
  }
}

// One 20-pixel band of a sprinkle: 120 random 8 x 8 blocks on a 10-pixel
// grid, a check after blocks 25, 50, 75 and 100 (a quit leaves only this
// band's blocks; the pause comes only after a check without one), then the
// whole band.
void SprinkleBand(Target& t, bool rows, int start) {
  for (int c = 1; c <= 120; ++c) {
    if (rows) {
      const int x = R() % (t.W / 10 + 1) * 10;
      const int dy = R() % 2 * 10;
      t.canvas.Copy(x, start + dy, 8, 8);
    } else {
      const int dx = R() % 2 * 10;
      const int y = R() % (t.H / 10 + 1) * 10;
      t.canvas.Copy(start + dx, y, 8, 8);
    }
    if (c % 25 == 0 && CheckThenPause(t.canvas, 1)) break;
  }
  if (rows) {
    t.canvas.Copy(0, start, t.W, 20);
  } else {
    t.canvas.Copy(start, 0, 20, t.H);
  }
}

void SprinkleDown(Target& t) {
  for (int y0 = 0; y0 < t.H + 20; y0 += 20) SprinkleBand(t, true, y0);
}

void SprinkleRight(Target& t) {
  for (int x0 = 0; x0 < t.W + 20; x0 += 20) SprinkleBand(t, false, x0);
}

void SprinkleUp(Target& t) {
  for (int y0 = t.H - 20; y0 > -40; y0 -= 20) SprinkleBand(t, true, y0);
}

void SprinkleLeft(Target& t) {
  for (int x0 = t.W - 20; x0 > -40; x0 -= 20) SprinkleBand(t, false, x0);
}

// The four quarters of the picture, each sliding in from its edge; e is the
// depth shown so far.
void SlideQuarter(Target& t, int quarter, int e) {
  const int cx = t.W / 2, cy = t.H / 2;
  switch (quarter) {
    case 0: t.canvas.Slide(0, 0, cx, e + 20, 0, cy - e - 20); break;            // top-left, down
    case 1: t.canvas.Slide(cx, t.H - e - 20, cx, e + 20, cx, cy); break;        // bottom-right, up
    case 2: t.canvas.Slide(t.W - e - 20, 0, e + 20, cy, cx, 0); break;          // top-right, left
    default: t.canvas.Slide(0, cy, e + 20, cy, cx - e - 20, cy); break;         // bottom-left, right
  }
}

// Slides quarters first..last together, one step per 20 pixels of depth up
// to lim; a quit leaves the phase. True when a quit was seen.
bool QuarterPhase(Target& t, int first, int last, int lim, int ms) {
  for (int d = 0; d < lim + 20; d += 20) {
    const int e = std::min(d, lim - 20);
    for (int q = first; q <= last; ++q) SlideQuarter(t, q, e);
    if (CheckThenPause(t.canvas, ms)) return true;
  }
  return false;
}

void QuadrantsOneByOne(Target& t) {
  const int cx = t.W / 2, cy = t.H / 2;
  QuarterPhase(t, 0, 0, cy, 1);
  QuarterPhase(t, 1, 1, cy, 1);
  QuarterPhase(t, 2, 2, cx, 1);
  QuarterPhase(t, 3, 3, cx, 1);
}

void QuadrantsInPairs(Target& t) {
  QuarterPhase(t, 0, 1, t.H / 2, 5);
  QuarterPhase(t, 2, 3, t.W / 2, 5);
}

// Every fourth row slides in horizontally, in four interlaced passes.
void InterlacedSlide(Target& t, bool fromLeft) {
  for (int p = 0; p < 4; ++p) {
    for (int d = 0; d < t.W + 40; d += 40) {
      const int e = std::min(d, t.W - 40);
      for (int y = p; y < t.H; y += 4) {
        if (fromLeft) {
          t.canvas.Slide(0, y, e + 40, 1, t.W - e - 40, y);
        } else {
          t.canvas.Slide(t.W - 40 - e, y, e + 40, 1, 0, y);
        }
      }
      t.canvas.Pause(1);
    }
    if (t.canvas.Check()) return;
  }
}

void InterlacedSlideFromLeft(Target& t) { InterlacedSlide(t, true); }
void InterlacedSlideFromRight(Target& t) { InterlacedSlide(t, false); }

const Pattern kPatterns[kEffectCount + 1] = {
    FullCopy,           WipeRight,          WipeLeft,          WipeDown,           WipeUp,
    BlindsVertical,     BlindsHorizontal,   SnakeUp,           SnakeDown,          Dissolve,
    FourStepMosaic,     RowsToCentre,       ColumnsToCentre,   RowsFromCentre,     ColumnsFromCentre,
    BoxIn,              BoxOut,             CrossOut,          InterleaveColumns,  InterleaveRows,
    InterleaveBoth,     DiagonalTwoCorners, AntiDiagonalTwoCorners, DiagonalFourCorners, DiamondOut,
    RandomLines,        CornerTopLeft,      CornerTopRight,    CornerBottomLeft,   CornerBottomRight,
    CombHorizontal,     CombVertical,       CombBoth,          SprinkleDown,       SprinkleRight,
    SprinkleUp,         SprinkleLeft,       QuadrantsOneByOne, QuadrantsInPairs,   InterlacedSlideFromLeft,
    InterlacedSlideFromRight,
};

}  // namespace

void RunPattern(int effect, Canvas& canvas, int width, int height) {
  if (effect < 0 || effect > kEffectCount) return;
  Target target{canvas, width, height};
  kPatterns[effect](target);
}
