#include "saver/advance_slide.h"

#include "effects/reveal_slide.h"
#include "saver/catalogue.h"
#include "saver/current_path.h"
#include "saver/message_pump.h"
#include "saver/prepare_slide.h"
#include "saver/settings.h"
#include "saver/show_state.h"

namespace {

bool Interrupted() { return Show.destroyed || QuitFlag; }

SlideTarget ScreenTarget() {
  return {Show.window,           Show.width,           Show.height,
          Show.aspect,           Show.colourDepth,     Settings.reduce != 0,
          Settings.enlarge != 0, Settings.autorotate != 0, Settings.fastdecode != 0};
}

// The revealed slide's palette has taken over the window; the one before it
// is selected nowhere now.
void RetirePreviousPalette() {
  if (Show.slidePalette && Show.slidePalette != Show.nextPalette) DeleteObject(Show.slidePalette);
  Show.slidePalette = Show.nextPalette;
  Show.nextPalette = nullptr;
}

}  // namespace

void AdvanceSlide() {
  Show.changing = true;
  if (Settings.random != 0) {
    PickRandom();
  } else {
    PickSequential();
  }
  const PreparedSlide slide = PrepareSlide(CurrentPath, ScreenTarget());
  if (slide.bitmap && !Interrupted()) {
    Show.nextPalette = slide.palette;
    if (Show.SlideRevealed == 1 && Settings.clearscreen == 1) ClearScreenWipe(Show.window, Show.target, EnabledEffects);
    if (!Interrupted()) {
      Show.SlideRevealed = 1;
      Show.target.palette = slide.palette;
      RevealSlide(slide.bitmap, Show.window, Show.target, EnabledEffects);
    }
    // After a destruction the palette has gone with the rest.
    if (!Show.destroyed) RetirePreviousPalette();
  } else if (slide.palette) {
    DeleteObject(slide.palette);
  }
  if (slide.bitmap) DeleteObject(slide.bitmap);
  Show.changing = false;
}
