// "motion" on the window: each monitor's slide moves and zooms slowly during
// its delay and the next one crossfades in over it, frame by frame on a
// window timer. A frame is the view resampled into one of the monitor's two
// frame surfaces; the other holds the frame last shown, from which a
// crossfade starts, so a change that comes during a crossfade fades from
// what is on screen.
#pragma once
#include <windows.h>

#include <cstdint>

#include "saver/motion_path.h"
#include "saver/view_resampler.h"

constexpr UINT_PTR kMotionTimer = 3;
// 25 frames a second: smooth for a slow motion, and a frame's work stays
// well within its 40 ms on a 1920 x 1080 screen.
constexpr UINT kFrameMs = 40;

// A 32-bit top-down DIB section of the monitor's size in a memory context.
struct FrameSurface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;  // what the bitmap replaced in dc
  uint8_t* bits = nullptr;
};

struct SlideMotion {
  FrameSurface frames[2];  // made for the monitor's first moving slide
  int32_t shown = 0;       // the frame on screen
  HBITMAP picture = nullptr;  // the moving slide's prepared DIB section, the motion's own
  PixelRows pixels = {};      // its rows
  MotionPlan plan = {};
  MotionPath path = {};
  ViewRect view = {};   // the view the last frame drew
  double startMs = 0;   // on the show's motion clock
  double lengthMs = 0;  // from the start to the end of the path
  double fadeStartMs = 0;  // NowMs
  bool fading = false;
  bool still = true;  // drawn at the end of its path: no frame is due
};

// The show's timing of its frames, and the clock the paths run on: it
// stands while the show is paused ("keys"), so that a slide goes on along
// its path where it stopped.
struct MotionClock {
  double pausedMs = 0;      // time spent paused
  double pausedSince = -1;  // NowMs when the present pause was seen, or -1
  double frameDue = 0;      // NowMs when the next frame is due
  bool running = false;     // kMotionTimer is set
};

struct MonitorSlides;

// Hands the monitor a freshly revealed slide's bitmap (a DIB section, as
// prepared with motion): it crossfades in from what is on screen and starts
// on its path, drawn every kFrameMs on the show's kMotionTimer. lengthMs is
// the time the path takes. False when the bitmap is no DIB section or the
// frames cannot be made: the bitmap stays the caller's and the monitor no
// longer moves.
bool StartSlideMotion(MonitorSlides& monitor, HBITMAP bitmap, const MotionPlan& plan, double lengthMs);
// kMotionTimer: draws the frame due on each moving monitor of the show and
// sets the timer for the next one, every kFrameMs on average (a frame that
// comes late is followed sooner); the timer is killed once none moves.
// While the show is paused the paths stand still, but a crossfade runs to
// its end.
void MotionFrameTick();
// The frame on screen with motion, whose parts a mark drawn over it puts
// back; null before the monitor's first moving slide.
HDC ShownFrame(const SlideMotion& motion);
// Releases the monitor's picture and frames.
void EndSlideMotion(SlideMotion& motion);
