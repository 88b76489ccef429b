#include "saver/advance_slide.h"

#include "effects/reveal_slide.h"
#include "saver/catalogue.h"
#include "saver/clock.h"
#include "saver/crossfade.h"
#include "saver/current_path.h"
#include "saver/message_pump.h"
#include "saver/photo_caption.h"
#include "saver/prefetch.h"
#include "saver/prepare_slide.h"
#include "saver/settings.h"
#include "saver/show_keys.h"
#include "saver/show_state.h"

namespace {

bool Interrupted() { return Show.destroyed || QuitFlag; }

// The monitor whose slide changes next.
MonitorSlides& Turn() { return Show.monitors[Show.turn]; }

SlideTarget ScreenTarget(int32_t monitorIndex) {
  const MonitorSlides& monitor = Show.monitors[monitorIndex];
  return {Show.window,           monitor.width,        monitor.height,
          monitor.aspect,        Show.colourDepth,     Settings.reduce != 0,
          Settings.enlarge != 0, Settings.autorotate != 0, Settings.fastdecode != 0,
          Show.motion};
}

// Whether the picture is on screen on a monitor other than the one whose
// turn it is.
bool ShownElsewhere(const char* path) {
  for (int32_t i = 0; i < Show.monitorCount; ++i) {
    if (i != Show.turn && lstrcmpiA(Show.monitors[i].path, path) == 0) return true;
  }
  return false;
}

// While the catalogue has more pictures than there are monitors, a picture
// on another monitor is passed over; only a few times, as a list file may
// name one picture again and again.
void Pick() {
  for (int32_t passed = 0;; ++passed) {
    if (Settings.random != 0) {
      PickRandom();
    } else {
      PickSequential();
    }
    if (passed >= Show.monitorCount || Catalogue.count <= Show.monitorCount || !ShownElsewhere(CurrentPath)) return;
  }
}

// The revealed slide's palette has taken over the window; the one before it
// is selected nowhere now.
void RetirePreviousPalette(MonitorSlides& monitor) {
  if (monitor.slidePalette && monitor.slidePalette != monitor.nextPalette) DeleteObject(monitor.slidePalette);
  monitor.slidePalette = monitor.nextPalette;
  monitor.nextPalette = nullptr;
}

// The turn passes to the monitor after this one. Until every monitor has a
// slide, the next change follows at once.
void TurnAfter(int32_t monitorIndex) {
  Show.turn = (monitorIndex + 1) % Show.monitorCount;
  Show.filling = Turn().SlideRevealed == 0;
}

// How long a moving slide's path takes: its crossfade and its delay, until
// the next slide fades in over the frame last shown.
double MotionLengthMs() { return (Settings.speed > 0 ? Settings.speed : 0) + kCrossfadeMs; }

// Wipes (not before the monitor's first slide) and reveals the slide of
// CurrentPath on the monitor, or with motion starts it moving there, passes
// the turn to the one after it, then deletes the bitmap unless the motion
// took it. A slide without one changes nothing on screen and keeps the
// turn; false then.
bool ShowSlideOn(int32_t monitorIndex, const PreparedSlide& slide) {
  MonitorSlides& monitor = Show.monitors[monitorIndex];
  Show.filling = false;
  HBITMAP bitmap = slide.bitmap;
  const bool shown = bitmap && !Interrupted();
  if (shown) {
    monitor.nextPalette = slide.palette;
    if (monitor.SlideRevealed == 1 && Settings.clearscreen == 1 && !Show.motion) {
      ClearScreenWipe(Show.window, monitor.target, EnabledEffects);
    }
    if (!Interrupted()) {
      monitor.SlideRevealed = 1;
      lstrcpynA(monitor.path, CurrentPath, kCurrentPathSize);
      // Only a detailed caption that is drawn needs the file's date.
      if (monitor.target.drawCaption) PhotoCaptionText(monitor.path, monitor.captionText, kCaptionTextSize);
      monitor.target.palette = slide.palette;
      // A slide that cannot move (no memory for the frames) is revealed as
      // without motion.
      if (Show.motion && StartSlideMotion(monitor, bitmap, slide.motion, MotionLengthMs())) {
        bitmap = nullptr;
      } else {
        RevealSlide(bitmap, Show.window, monitor.target, EnabledEffects);
      }
    }
    // After a destruction the palette has gone with the rest.
    if (!Show.destroyed) {
      RetirePreviousPalette(monitor);
      TurnAfter(monitorIndex);
    }
  } else if (slide.palette) {
    DeleteObject(slide.palette);
  }
  if (bitmap) DeleteObject(bitmap);
  return shown && !Show.destroyed;
}

// A newly picked slide on the monitor whose turn it is, kept in the history.
void ShowPicked(const PreparedSlide& slide) {
  const int32_t monitorIndex = Show.turn;
  if (ShowSlideOn(monitorIndex, slide)) RememberSlide(ShowHistory, monitorIndex, CurrentPath);
}

void BeginChange() { Show.changing = true; }

// A key that came during the change acts now that it has ended, and the
// pause mark goes back over a slide that covered it.
void EndChange() {
  Show.changing = false;
  if (Show.destroyed) return;
  if (Show.paused) DrawPauseMark();
  if (Show.keyWaiting) PostMessageA(Show.window, kKeyAfterChange, 0, 0);
}

// Picks the next picture and hands it to the worker, fitted for the monitor
// whose turn is next. A reveal or a tick starts a new run of picks, with its
// own budget for files that fail.
void PrefetchNext(bool newRun) {
  if (Interrupted()) return;
  if (newRun) Show.retriesSince = NowMs();
  Pick();
  Show.preparedFor = Show.turn;
  lstrcpynA(Show.preparedPath, CurrentPath, kCurrentPathSize);
  StartPrefetch(CurrentPath, ScreenTarget(Show.turn));
}

// Files that fail are followed by the next pick at once for a quarter of the
// delay at most (and at most kMaxRetryMs), then the next tick goes on: a
// folder of thousands of bad files costs no more than its share of a
// processor, as without prefetch.
constexpr double kMaxRetryMs = 250;

bool MayRetryAtOnce() {
  const double budget = Settings.speed / 4.0 < kMaxRetryMs ? Settings.speed / 4.0 : kMaxRetryMs;
  return Show.failedInARow < Catalogue.count && NowMs() - Show.retriesSince < budget;
}

// Reveals the prepared slide and starts preparing the one after it.
void RevealPrepared() {
  BeginChange();
  Show.revealWhenReady = false;
  SlideImage image = Show.prepared;
  Show.prepared = SlideImage{};
  lstrcpynA(CurrentPath, Show.preparedPath, kCurrentPathSize);
  const PreparedSlide slide =
      Interrupted() ? PreparedSlide{nullptr, nullptr} : MakeSlideBitmap(image, ScreenTarget(Show.preparedFor));
  ReleaseSlideImage(image);
  ShowPicked(slide);
  EndChange();
  PrefetchNext(true);
}

// A change with "prefetch": the slide prepared since the last reveal, or
// the first pick when nothing has been started yet. A slide prepared for
// another monitor (the history moved the turn) is prepared again.
bool AdvanceToPrefetched() {
  if (HasPicture(Show.prepared) && Show.preparedFor != Show.turn) ReleaseSlideImage(Show.prepared);
  if (HasPicture(Show.prepared)) {
    RevealPrepared();
    return true;
  }
  Show.revealWhenReady = true;
  if (!PrefetchBusy()) PrefetchNext(true);
  return false;
}

// One change undone (back) or redone from the history, prepared here as
// without prefetch; a picture that cannot be shown any more leaves the
// history and the walk goes on past it. False when there was nothing to
// undo or redo.
bool StepThroughHistory(bool back) {
  HistoryStep step;
  while (!Interrupted() && (back ? PreviousStep(ShowHistory, &step) : NextStep(ShowHistory, &step))) {
    lstrcpynA(CurrentPath, step.path, kCurrentPathSize);
    const int32_t index = step.index;
    const int32_t monitorIndex = step.monitor;
    if (monitorIndex >= Show.monitorCount ||
        !ShowSlideOn(monitorIndex, PrepareSlide(CurrentPath, ScreenTarget(monitorIndex)))) {
      if (!Interrupted()) ForgetEntry(ShowHistory, index);
      continue;
    }
    if (back) {
      TakeStepBack(ShowHistory);
      // The change undone is the next one its monitor makes again.
      Show.turn = monitorIndex;
      Show.filling = false;
    } else {
      TakeStepForward(ShowHistory);
    }
    return true;
  }
  return false;
}

}  // namespace

bool AdvanceSlide() {
  HistoryStep ahead;
  if (NextStep(ShowHistory, &ahead)) {
    BeginChange();
    const bool redone = StepThroughHistory(false);
    EndChange();
    if (redone) return true;
  }
  if (Settings.prefetch != 0) return AdvanceToPrefetched();
  BeginChange();
  Pick();
  ShowPicked(PrepareSlide(CurrentPath, ScreenTarget(Show.turn)));
  EndChange();
  return true;
}

void StepBackSlide() {
  BeginChange();
  StepThroughHistory(true);
  EndChange();
}

void PrefetchDone() {
  SlideImage image = TakePrefetched();
  if (Show.destroyed || Show.mode != ShowMode::Slides) {
    ReleaseSlideImage(image);
    return;
  }
  if (HasPicture(image)) {
    Show.failedInARow = 0;
    Show.prepared = image;
    if (Show.revealWhenReady) {
      RevealPrepared();
      ArmSlideTimer();
    }
    return;
  }
  // A file that failed costs no delay: the next pick follows at once, until
  // the run's budget is spent or a whole catalogue's worth has failed in a
  // row; then the next tick goes on.
  ++Show.failedInARow;
  if (MayRetryAtOnce()) {
    PrefetchNext(false);
    return;
  }
  if (Show.failedInARow >= Catalogue.count) Show.failedInARow = 0;
  // A monitor still without a slide waits for the next tick, as after a
  // change that failed without prefetch.
  Show.filling = false;
  if (Show.revealWhenReady) {
    Show.revealWhenReady = false;
    ArmSlideTimer();
    if (Show.keyWaiting) PostMessageA(Show.window, kKeyAfterChange, 0, 0);
  }
}

void ArmSlideTimer() {
  // Monitors still without a slide get theirs at once, also when slides
  // advance by input; none while the show is paused.
  if (Show.destroyed || Show.paused || (Settings.interactive == 1 && !Show.filling)) return;
  // SetTimer takes its period unsigned: a negative "speed" would mean weeks.
  UINT delay = Settings.speed > 0 ? static_cast<UINT>(Settings.speed) : 0;
  // With motion the delay begins once the crossfade has ended; "speed" is
  // at most 2^31 - 1, so the sum fits.
  if (Show.motion) delay += static_cast<UINT>(kCrossfadeMs);
  SetTimer(Show.window, kSlideTimer, Show.filling && delay > kFirstSlideDelayMs ? kFirstSlideDelayMs : delay, nullptr);
}
