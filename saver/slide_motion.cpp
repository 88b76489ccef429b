#include "saver/slide_motion.h"

#include <cstring>

#include "effects/random15.h"
#include "effects/reveal_slide.h"
#include "saver/clock.h"
#include "saver/crossfade.h"
#include "saver/show_keys.h"
#include "saver/show_state.h"

namespace {

double MotionClockMs() {
  const double now = NowMs();
  const MotionClock& clock = Show.motionClock;
  return now - clock.pausedMs - (clock.pausedSince >= 0 ? now - clock.pausedSince : 0);
}

// Starts or ends the clock's present pause as the show's pause mark says.
void FollowPause() {
  MotionClock& clock = Show.motionClock;
  const double now = NowMs();
  if (Show.paused && clock.pausedSince < 0) clock.pausedSince = now;
  if (!Show.paused && clock.pausedSince >= 0) {
    clock.pausedMs += now - clock.pausedSince;
    clock.pausedSince = -1;
  }
}

bool MakeFrame(FrameSurface& frame, int32_t width, int32_t height) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  frame.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  frame.dc = frame.bitmap && bits ? CreateCompatibleDC(nullptr) : nullptr;
  if (!frame.dc) {
    if (frame.bitmap) DeleteObject(frame.bitmap);
    frame = FrameSurface{};
    return false;
  }
  frame.previous = SelectObject(frame.dc, frame.bitmap);
  frame.bits = static_cast<uint8_t*>(bits);
  // Black, as the window is before its first slide.
  std::memset(frame.bits, 0, 4 * static_cast<size_t>(width) * height);
  return true;
}

void ReleaseFrame(FrameSurface& frame) {
  if (frame.dc) {
    SelectObject(frame.dc, frame.previous);
    DeleteDC(frame.dc);
  }
  if (frame.bitmap) DeleteObject(frame.bitmap);
  frame = FrameSurface{};
}

void ReleasePicture(SlideMotion& motion) {
  if (motion.picture) DeleteObject(motion.picture);
  motion.picture = nullptr;
  motion.pixels = PixelRows{};
  motion.still = true;
  motion.fading = false;
}

// The rows of a slide's 32-bit DIB section, top-down as ImgCreateDisplayDib
// makes it (the system does not keep the sign of its height).
bool RowsOfSection(HBITMAP bitmap, PixelRows* rows) {
  DIBSECTION section = {};
  if (GetObjectA(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits ||
      section.dsBm.bmBitsPixel != 32) {
    return false;
  }
  *rows = {static_cast<uint8_t*>(section.dsBm.bmBits), section.dsBm.bmWidth, section.dsBm.bmHeight,
           section.dsBm.bmWidthBytes};
  return true;
}

PixelRows FrameRows(const FrameSurface& frame, const MonitorSlides& monitor) {
  return {frame.bits, monitor.width, monitor.height, 4 * static_cast<ptrdiff_t>(monitor.width)};
}

// The crossfade over the whole monitor: the new frame's area mixed with the
// frame shown before, the rest of the old frame faded towards black.
void Crossfade(const PixelRows& from, const PixelRows& to, const RECT& area, int32_t weight) {
  const size_t rowBytes = 4 * static_cast<size_t>(to.width);
  for (int32_t y = 0; y < to.height; ++y) {
    const uint8_t* old = from.rows + y * from.stride;
    uint8_t* out = to.rows + y * to.stride;
    if (y < area.top || y >= area.bottom) {
      BlendBytes(old, nullptr, weight, out, rowBytes);
      continue;
    }
    const size_t left = 4 * static_cast<size_t>(area.left), right = 4 * static_cast<size_t>(area.right);
    BlendBytes(old, nullptr, weight, out, left);
    BlendBytes(old + left, out + left, weight, out + left, right - left);
    BlendBytes(old + right, nullptr, weight, out + right, rowBytes - right);
  }
}

// Draws the monitor's frame for the motion clock's now and puts it on the
// window.
void DrawFrame(MonitorSlides& monitor, HDC window, double now) {
  SlideMotion& motion = monitor.motion;
  const FrameSurface& frame = motion.frames[motion.shown];
  const FrameSurface& before = motion.frames[1 - motion.shown];
  // The caption's drawing may still be queued for the frame's bits.
  GdiFlush();
  RECT area;
  area.left = (monitor.width - motion.plan.areaWidth) / 2;
  area.top = (monitor.height - motion.plan.areaHeight) / 2;
  area.right = area.left + motion.plan.areaWidth;
  area.bottom = area.top + motion.plan.areaHeight;
  const PixelRows rows = FrameRows(frame, monitor);
  const PixelRows areaRows = {rows.rows + area.top * rows.stride + 4 * static_cast<ptrdiff_t>(area.left),
                              motion.plan.areaWidth, motion.plan.areaHeight, rows.stride};
  const double t = motion.lengthMs > 0 ? (now - motion.startMs) / motion.lengthMs : 1;
  motion.view = ViewAt(motion.path, t);
  ResampleView(motion.pixels, motion.view, areaRows);
  bool whole = false;
  if (motion.fading) {
    const int32_t weight = FadeWeight(NowMs() - motion.fadeStartMs);
    Crossfade(FrameRows(before, monitor), rows, area, weight);
    motion.fading = weight < kBlendWhole;
    whole = true;
  }
  DrawTargetCaption(frame.dc, monitor.target);
  whole = whole || monitor.target.caption;
  if (whole) {
    BitBlt(window, monitor.left, monitor.top, monitor.width, monitor.height, frame.dc, 0, 0, SRCCOPY);
  } else {
    BitBlt(window, monitor.left + area.left, monitor.top + area.top, motion.plan.areaWidth, motion.plan.areaHeight,
           frame.dc, area.left, area.top, SRCCOPY);
  }
  motion.still = !motion.fading && t >= 1;
}

}  // namespace

bool StartSlideMotion(MonitorSlides& monitor, HBITMAP bitmap, const MotionPlan& plan, double lengthMs) {
  SlideMotion& motion = monitor.motion;
  ReleasePicture(motion);
  PixelRows pixels;
  if (plan.areaWidth <= 0 || plan.areaHeight <= 0 || plan.areaWidth > monitor.width ||
      plan.areaHeight > monitor.height || !RowsOfSection(bitmap, &pixels)) {
    return false;
  }
  for (FrameSurface& frame : motion.frames) {
    if (!frame.bitmap && !MakeFrame(frame, monitor.width, monitor.height)) {
      EndSlideMotion(motion);
      return false;
    }
  }
  // The frame last shown stays as it is, for the crossfade to start from.
  motion.shown = 1 - motion.shown;
  motion.picture = bitmap;
  motion.pixels = pixels;
  motion.plan = plan;
  motion.path = ChooseMotionPath(plan, Random15());
  motion.startMs = MotionClockMs();
  motion.fadeStartMs = NowMs();
  motion.lengthMs = lengthMs;
  motion.fading = true;
  motion.still = false;
  MotionClock& clock = Show.motionClock;
  if (!clock.running) {
    clock.running = SetTimer(Show.window, kMotionTimer, kFrameMs, nullptr) != 0;
    clock.frameDue = NowMs() + kFrameMs;
  }
  return true;
}

void MotionFrameTick() {
  FollowPause();
  HDC dc = GetDC(Show.window);
  bool moving = false, drawn = false;
  for (int32_t i = 0; i < Show.monitorCount; ++i) {
    MonitorSlides& monitor = Show.monitors[i];
    if (!monitor.motion.still && (!Show.paused || monitor.motion.fading)) {
      DrawFrame(monitor, dc, MotionClockMs());
      drawn = true;
    }
    moving = moving || !monitor.motion.still;
  }
  ReleaseDC(Show.window, dc);
  // A crossfade during a pause covers the pause mark.
  if (drawn && Show.paused) DrawPauseMark();
  MotionClock& clock = Show.motionClock;
  if (!moving) {
    KillTimer(Show.window, kMotionTimer);
    clock.running = false;
    return;
  }
  // The next frame is due kFrameMs after this one was; after a stall
  // (a decode on this thread, a slow frame) the count starts again.
  const double now = NowMs();
  clock.frameDue += kFrameMs;
  if (clock.frameDue < now) clock.frameDue = now + kFrameMs;
  SetTimer(Show.window, kMotionTimer, static_cast<UINT>(clock.frameDue - now) + 1, nullptr);
}

HDC ShownFrame(const SlideMotion& motion) { return motion.picture ? motion.frames[motion.shown].dc : nullptr; }

void EndSlideMotion(SlideMotion& motion) {
  ReleasePicture(motion);
  for (FrameSurface& frame : motion.frames) ReleaseFrame(frame);
  motion.shown = 0;
}
