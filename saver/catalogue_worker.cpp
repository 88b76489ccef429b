#include "saver/catalogue_worker.h"

#include <new>

#include "imagelib/imagelib.h"
#include "saver/cache_file.h"
#include "saver/catalogue_build.h"
#include "saver/picture_formats_win.h"
#include "saver/worker_threads.h"

struct CatalogueBuild {
  // The owner's and the worker's: the last to let go frees the build.
  volatile LONG references = 2;
  uint32_t number = 0;
  SaverSettings settings = {};
  HWND window = nullptr;
  UINT message = 0;
  bool announceCached = false;
  ScanControl control;
  HANDLE thread = nullptr;
  // Each the worker's until it posts its message, the owner's afterwards.
  ImageCatalogue cached;
  ImageCatalogue built;
};

namespace {

uint32_t gBuilds = 0;  // the window's thread only

void Release(CatalogueBuild* build) {
  if (InterlockedDecrement(&build->references) != 0) return;
  ClearEntries(build->cached);
  ClearEntries(build->built);
  delete build;
}

void Announce(CatalogueBuild* build, LPARAM stage) {
  if (build->control.stop != 0) return;
  // What a list file's relative paths are read against.
  SetCurrentDirectoryA(build->settings.dir);
  PostMessageA(build->window, build->message, build->number, stage);
}

// No memory for the cache's tables: the owner is told of an empty catalogue
// rather than left waiting.
void AnnounceNothing(CatalogueBuild* build) {
  ClearEntries(build->built);
  PostMessageA(build->window, build->message, build->number, kCatalogueComplete);
}

void Build(CatalogueBuild* build) {
  const SaverSettings& settings = build->settings;
  if (settings.cache == 0) {
    if (ScanCatalogue(settings, build->built, build->control, nullptr)) Announce(build, kCatalogueComplete);
    return;
  }
  CatalogueCache last;
  LoadCatalogueCache(last);
  const std::string key = CacheKey(settings);
  if (build->announceCached && last.settingsKey == key) {
    CachedCatalogue(last, build->cached);
    if (build->cached.count > 0) Announce(build, kCatalogueCached);
  }
  const ProbeIndex known = IndexProbes(last);
  CatalogueCache next{key, {}};
  next.files.reserve(last.files.size());
  ScanMemory memory{&known, &next.files};
  if (!ScanCatalogue(settings, build->built, build->control, &memory)) return;
  // Written before the owner hears of the catalogue: the next scan it asks
  // for reads this one's probes.
  if (!ScanChangedNothing(last, known, next)) {
    KeepUnseenProbes(last, next);
    SaveCatalogueCache(next);
  }
  Announce(build, kCatalogueComplete);
}

unsigned __stdcall Worker(void* parameter) {
  auto* build = static_cast<CatalogueBuild*>(parameter);
  try {
    Build(build);
  } catch (const std::bad_alloc&) {
    AnnounceNothing(build);
  }
  Release(build);
  return 0;
}

}  // namespace

CatalogueBuild* StartCatalogueBuild(const SaverSettings& settings, HWND window, UINT message, bool announceCached) {
  // The formats the scan lists and the worker probes, before it starts.
  LoadPictureFormats(settings.allformats != 0);
  auto* build = new (std::nothrow) CatalogueBuild;
  if (!build) return nullptr;
  build->number = ++gBuilds;
  build->settings = settings;
  build->window = window;
  build->message = message;
  build->announceCached = announceCached;
  if (!StartWorkerThread(Worker, build, &build->thread)) {
    build->thread = nullptr;
    Build(build);
    InterlockedDecrement(&build->references);  // the worker's share
  }
  return build;
}

uint32_t CatalogueBuildNumber(const CatalogueBuild* build) { return build->number; }

int32_t CatalogueBuildFound(const CatalogueBuild* build) { return build->control.found; }

void TakeBuiltCatalogue(CatalogueBuild* build, LPARAM stage, ImageCatalogue& out) {
  ImageCatalogue& taken = stage == kCatalogueCached ? build->cached : build->built;
  out = taken;
  taken = ImageCatalogue{};
}

void EndCatalogueBuild(CatalogueBuild* build, DWORD waitMs) {
  if (!build) return;
  InterlockedExchange(&build->control.stop, 1);
  if (build->thread) {
    WaitForSingleObject(build->thread, waitMs);
    CloseHandle(build->thread);
  }
  Release(build);
}
