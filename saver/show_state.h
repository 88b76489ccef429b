// The slide show's state: one instance, alive from the saver window's
// creation to its destruction, shared by the controller's message handlers.
//
// Rules the controller keeps while a slide change is under way (the change
// pumps messages from inside the decoder and the effects, so the window
// procedure is re-entered):
// - Input that arrives during a change is consumed without starting a nested
//   change, unless it ends the saver (Escape, the right or middle button,
//   Alt, a move with "mousemove" on and "interactive" off). A slide-timer
//   tick that was queued before the timer was killed is dropped the same
//   way; the running change re-arms the timer when it ends.
// - A close dispatched during a change destroys the window: WM_DESTROY
//   releases the back buffers, the palettes, the frames and the catalogue and
//   sets `destroyed`. After every step that can pump (decode, resample,
//   quantize, wipe, reveal) the change tests that mark and QuitFlag and
//   touches nothing that was released; it still deletes the display bitmap
//   it made, which belongs to it alone.
// - Palettes: the palette of the slide on screen stays alive until the
//   reveal of the next slide, which selects the new palette, has ended; then
//   it is deleted. Palette displays show slides on the primary monitor
//   alone: one system palette cannot show two pictures' colours. WM_DESTROY deletes whatever palettes are left, after
//   putting the stock palette back into the window's context, so each
//   palette is deleted exactly once.
#pragma once
#include <windows.h>

#include <cstdint>

#include "effects/back_buffer.h"
#include "effects/effect_target.h"
#include "host/screen_layout.h"
#include "saver/animation.h"
#include "saver/current_path.h"
#include "saver/key_map.h"
#include "saver/prepare_slide.h"
#include "saver/slide_history.h"
#include "saver/slide_motion.h"

// Loading: the catalogue is being built; the window is black.
enum class ShowMode { Preview, Loading, Slides, NoImages };

constexpr UINT_PTR kSlideTimer = 1;
// How soon the first slide follows the catalogue (on each monitor).
constexpr UINT kFirstSlideDelayMs = 10;
constexpr UINT_PTR kAnimationTimer = 2;
// Posted by the catalogue's worker (saver/catalogue_worker.h).
constexpr UINT kCatalogueReady = WM_APP + 2;
// Posted to itself at the end of a change when a key came during it.
constexpr UINT kKeyAfterChange = WM_APP + 4;
// "name\nfolder\ndate" of a detailed caption ("caption" 1).
constexpr int kCaptionTextSize = 2 * kCurrentPathSize + 64;

struct CatalogueBuild;

// One monitor's slides: where they lie on the window, the back buffer its
// effects compose on and what is on screen there. The effects draw into its
// target alone and know nothing of other monitors.
struct MonitorSlides {
  int32_t width = 0;  // the monitor's size in pixels
  int32_t height = 0;
  int32_t left = 0;  // its place on the window (the primary's may be right of or below others)
  int32_t top = 0;
  float aspect = 0;  // width / height
  BackBuffer backBuffer;
  // What the effects draw with: the back buffer, the size, the depth, the
  // slide's palette and the caption (the picture's path when "showfname" is 1).
  EffectTarget target;
  int32_t SlideRevealed = 0;
  HPALETTE slidePalette = nullptr;  // the palette of the slide on screen
  HPALETTE nextPalette = nullptr;   // the palette of the slide being changed to
  char path[kCurrentPathSize] = "";  // the picture on screen
  char captionText[kCaptionTextSize] = "";  // with "caption" 1: what its caption says
  SlideMotion motion;  // with "motion": the slide that moves and its frames
};

struct ShowState {
  ShowMode mode = ShowMode::Slides;
  HWND window = nullptr;
  int32_t colourDepth = 0;  // planes x bits per pixel of the screen
  // The monitors that show slides, the primary first: the primary alone
  // unless "monitors" is on. Their changes take turns: `turn` is the one
  // whose slide changes next, and whose slide the worker prepares.
  MonitorSlides monitors[kMaxMonitors];
  int32_t monitorCount = 0;
  int32_t turn = 0;
  // The last change revealed a slide and the monitor whose turn it is now
  // has none yet: its first slide follows at once.
  bool filling = false;
  bool changing = false;   // a slide change is under way
  bool destroyed = false;  // WM_DESTROY has run: everything is released
  bool finePauses = false;  // 1 ms timing granted for the effects
  // "motion" on a screen of 16 bits or more: slides move and crossfade
  // instead of the effects.
  bool motion = false;
  MotionClock motionClock;
  // With "prefetch": the slide the worker prepared and that waits for its
  // change (empty while none is ready), whether a change waits for the
  // worker, how many picks have failed in a row since the last success, and
  // when the present run of picks began (NowMs).
  SlideImage prepared = {};
  int32_t preparedFor = 0;  // the monitor it was fitted to
  char preparedPath[kCurrentPathSize] = "";
  bool revealWhenReady = false;
  int32_t failedInARow = 0;
  double retriesSince = 0;
  // With "keys": the slide timer stopped by P or Pause, the key that came
  // during a change and acts after it, and the picture whose folder opens
  // once the saver has ended (E).
  bool paused = false;
  bool keyWaiting = false;
  KeyAction waitingKey = KeyAction::Close;
  char openFolder[kCurrentPathSize] = "";
  CatalogueBuild* catalogueBuild = nullptr;  // the build under way, null once taken
  AnimationState animation;
  HBITMAP frames[kAnimationElements] = {};
  int32_t frameCount = 0;
};

// The primary monitor's slides, where the idle animation also plays.
inline MonitorSlides& Primary(ShowState& show) { return show.monitors[0]; }

extern ShowState Show;
// The slides the show has brought on, for Left and Right ("keys"); apart
// from ShowState for its size.
extern SlideHistory ShowHistory;
