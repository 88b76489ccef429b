#include "saver/catalogue_worker.h"

#include <process.h>

#include <new>

#include "imagelib/imagelib.h"
#include "saver/catalogue_build.h"

struct CatalogueBuild {
  // The owner's and the worker's: the last to let go frees the build.
  volatile LONG references = 2;
  uint32_t number = 0;
  SaverSettings settings = {};
  HWND window = nullptr;
  UINT message = 0;
  ScanControl control;
  HANDLE thread = nullptr;
  // The worker's until it posts the message, the owner's afterwards.
  ImageCatalogue built;
};

namespace {

uint32_t gBuilds = 0;  // the window's thread only

void Release(CatalogueBuild* build) {
  if (InterlockedDecrement(&build->references) != 0) return;
  ClearEntries(build->built);
  delete build;
}

void Build(CatalogueBuild* build) {
  if (!ScanCatalogue(build->settings, build->built, build->control) || build->control.stop != 0) return;
  // What a list file's relative paths are read against.
  SetCurrentDirectoryA(build->settings.dir);
  PostMessageA(build->window, build->message, build->number, 0);
}

unsigned __stdcall Worker(void* parameter) {
  auto* build = static_cast<CatalogueBuild*>(parameter);
  try {
    Build(build);
  } catch (const TlsException&) {
    // No image library on this thread: the probes cannot run. The owner is
    // told of an empty catalogue rather than left waiting.
    ClearEntries(build->built);
    PostMessageA(build->window, build->message, build->number, 0);
  }
  Release(build);
  return 0;
}

}  // namespace

CatalogueBuild* StartCatalogueBuild(const SaverSettings& settings, HWND window, UINT message) {
  auto* build = new (std::nothrow) CatalogueBuild;
  if (!build) return nullptr;
  build->number = ++gBuilds;
  build->settings = settings;
  build->window = window;
  build->message = message;
  build->thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Worker, build, 0, nullptr));
  if (!build->thread) {
    Build(build);
    InterlockedDecrement(&build->references);  // the worker's share
  }
  return build;
}

uint32_t CatalogueBuildNumber(const CatalogueBuild* build) { return build->number; }

int32_t CatalogueBuildFound(const CatalogueBuild* build) { return build->control.found; }

void TakeBuiltCatalogue(CatalogueBuild* build, ImageCatalogue& out) {
  out = build->built;
  build->built = ImageCatalogue{};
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
