#include "saver/show_lifecycle.h"

#include <ctime>

#include "effects/fine_pauses.h"
#include "effects/random15.h"
#include "effects/select_effect.h"
#include "host/saver_hooks.h"
#include "host/screen_layout.h"
#include "imagelib/imagelib.h"
#include "saver/animation_win.h"
#include "saver/catalogue.h"
#include "saver/catalogue_worker.h"
#include "saver/current_path.h"
#include "saver/message_pump.h"
#include "saver/photo_caption.h"
#include "saver/prefetch.h"
#include "saver/settings.h"
#include "saver/settings_file.h"
#include "saver/show_keys.h"
#include "saver/show_state.h"

namespace {

// How long the window's destruction waits for the catalogue's worker.
constexpr DWORD kCatalogueWaitMs = 100;

// Another saver window of this class titled "pictavo" means this one is not
// wanted; the host names its own windows otherwise.
bool AnotherSaverRuns(HWND window) {
  char className[500];
  if (!GetClassNameA(window, className, sizeof className)) return false;
  return FindWindowA(className, "pictavo") != nullptr;
}

void StartAnimation(HINSTANCE instance, int32_t frames) {
  LoadAnimationFrames(instance, Show.window, frames);
  SetTimer(Show.window, kAnimationTimer, 100, nullptr);
  Settings.interactive = 0;
  Settings.keys = 0;
}

// No picture was found: the logo turns above the reminder.
void StartIdleAnimation() {
  Show.mode = ShowMode::NoImages;
  StartAnimation(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(Show.window, GWLP_HINSTANCE)), kAnimationElements);
}

void SetUpTarget(MonitorSlides& monitor) {
  monitor.target = EffectTarget{};
  monitor.target.backBuffer = monitor.backBuffer.dc;
  monitor.target.width = monitor.width;
  monitor.target.height = monitor.height;
  monitor.target.left = monitor.left;
  monitor.target.top = monitor.top;
  monitor.target.colourDepth = Show.colourDepth;
  const bool detailed = Settings.showfname == 1 && Settings.caption == 1;
  monitor.target.caption = Settings.showfname != 1 ? nullptr : detailed ? monitor.captionText : monitor.path;
  monitor.target.drawCaption = detailed ? DrawPhotoCaption : nullptr;
  monitor.target.quitFlag = &QuitFlag;
  monitor.target.pumpMessage = PumpMessage;
  monitor.target.pause = EffectPause;
}

// The primary monitor, and with "monitors" every other one, each with a
// back buffer of its size. A monitor whose back buffer cannot be had shows
// no slides, nor do those after it. Palette displays keep to the primary:
// one system palette cannot show two pictures' colours at once.
void SetUpMonitors() {
  const ScreenLayout layout = ReadScreenLayout();
  const int32_t wanted = Settings.monitors != 0 && Show.colourDepth > 8 ? layout.monitorCount : 1;
  Show.monitorCount = 0;
  for (int32_t i = 0; i < wanted; ++i) {
    MonitorSlides& monitor = Show.monitors[i];
    const ScreenRect& place = layout.monitors[i];
    monitor.left = place.left;
    monitor.top = place.top;
    monitor.width = place.width;
    monitor.height = place.height;
    monitor.aspect = static_cast<float>(place.width) / static_cast<float>(place.height);
    if (!CreateBackBuffer(monitor.backBuffer, nullptr, place.width, place.height) && i > 0) break;
    SetUpTarget(monitor);
    Show.monitorCount = i + 1;
  }
  Show.turn = 0;
}

// Takes the slide palettes out of the window's context, then deletes them.
void DeletePalettes() {
  bool any = false;
  for (const MonitorSlides& monitor : Show.monitors) any = any || monitor.slidePalette || monitor.nextPalette;
  if (!any) return;
  HDC dc = GetDC(Show.window);
  SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  ReleaseDC(Show.window, dc);
  for (MonitorSlides& monitor : Show.monitors) {
    if (monitor.slidePalette) DeleteObject(monitor.slidePalette);
    if (monitor.nextPalette && monitor.nextPalette != monitor.slidePalette) DeleteObject(monitor.nextPalette);
    monitor.slidePalette = monitor.nextPalette = monitor.target.palette = nullptr;
  }
}

}  // namespace

LRESULT CreateShow(HWND window) {
  Show = ShowState{};
  Show.window = window;
  HDC screen = GetDC(nullptr);
  Show.colourDepth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  SeedRandom15(static_cast<uint32_t>(std::time(nullptr)));
  if (AnotherSaverRuns(window)) {
    DestroyWindow(window);
    return 0;
  }
  ImgSetProgressCallback(DecodeProgress);
  ForcedEffect = 0;
  Show.finePauses = BeginFinePauses();

  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
  if (SaverInPreview()) {
    Show.mode = ShowMode::Preview;
    StartAnimation(instance, kLogoFrames);
    return 0;
  }

  LoadSettingsNames(instance);
  LoadSaverSettings();
  // Palette displays and 12-bit screens keep the effects.
  Show.motion = Settings.motion != 0 && Show.colourDepth >= 16;
  CurrentPath[0] = '\0';
  ClearHistory(ShowHistory);
  SetUpMonitors();

  // The window stays black, and closes on input as during a show, until the
  // worker has the catalogue.
  Show.mode = ShowMode::Loading;
  Show.catalogueBuild = StartCatalogueBuild(Settings, window, kCatalogueReady, true);
  if (!Show.catalogueBuild) StartIdleAnimation();
  return 0;
}

void CatalogueReady(WPARAM number, LPARAM stage) {
  if (Show.destroyed || !Show.catalogueBuild || number != CatalogueBuildNumber(Show.catalogueBuild)) return;
  ImageCatalogue built;
  TakeBuiltCatalogue(Show.catalogueBuild, stage, built);
  if (stage == kCatalogueComplete) {
    EndCatalogueBuild(Show.catalogueBuild, 0);
    Show.catalogueBuild = nullptr;
  }
  if (Show.mode == ShowMode::Slides) {
    // The show began with the cached catalogue: the scan's own takes over
    // where the show is. A scan that found nothing leaves the show as it is;
    // the pictures that are gone are skipped when their turn comes.
    if (built.count > 0) {
      SwapInCatalogue(built);
    } else {
      ClearEntries(built);
    }
    return;
  }
  ReplaceEntries(built);
  if (Catalogue.count == 0) {
    StartIdleAnimation();
    return;
  }
  Show.mode = ShowMode::Slides;
  SetUpRandomPool();
  SetTimer(Show.window, kSlideTimer, kFirstSlideDelayMs, nullptr);
}

void DestroyShow() {
  if (Show.mode == ShowMode::Preview) {
    KillTimer(Show.window, kAnimationTimer);
    DeleteAnimationFrames();
  } else {
    // A scan still under way stops at its next file; one held up by a share
    // that does not answer is left to end on its own.
    EndCatalogueBuild(Show.catalogueBuild, kCatalogueWaitMs);
    Show.catalogueBuild = nullptr;
    KillTimer(Show.window, kSlideTimer);
    KillTimer(Show.window, kMotionTimer);
    // The worker stops at its next progress report; what it made goes too.
    EndPrefetch();
    ReleaseSlideImage(Show.prepared);
    // The engine may be inside an effect on one of these targets: it sees
    // the null back buffer after the check that dispatched this message.
    for (MonitorSlides& monitor : Show.monitors) {
      monitor.target.backBuffer = nullptr;
      ReleaseBackBuffer(monitor.backBuffer);
      EndSlideMotion(monitor.motion);
    }
    if (Show.mode == ShowMode::NoImages) {
      KillTimer(Show.window, kAnimationTimer);
      DeleteAnimationFrames();
    }
  }
  DeletePalettes();
  ReleaseCatalogue();
  OpenFolderIfAsked();
  if (Show.finePauses) EndFinePauses();
  Show.finePauses = false;
  ImgSetProgressCallback(nullptr);
  Show.destroyed = true;
  PostQuitMessage(0);
}
