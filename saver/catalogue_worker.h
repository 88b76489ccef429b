// The catalogue built on a worker thread, for the saver window and the
// options dialog: the window's thread never waits for a scan, and a build
// that is given up costs its owner nothing, however long the scan still
// takes (a network share that does not answer).
#pragma once
#include <windows.h>

#include <cstdint>

#include "saver/catalogue.h"
#include "saver/settings.h"

struct CatalogueBuild;

// The stages a build announces, as the message's lParam.
constexpr LPARAM kCatalogueCached = 0;    // the catalogue kept by the last complete scan
constexpr LPARAM kCatalogueComplete = 1;  // the scan's own

// Starts building the catalogue of `settings` on a worker thread. When it is
// complete, `message` is posted to `window` with the build's number as
// wParam and kCatalogueComplete as lParam; the working directory is then the
// picture folder, where list files' relative paths lead. With "cache" on,
// the scan takes the sizes of unchanged files from the cache and writes the
// cache anew; with `announceCached` as well, the cached catalogue of the same
// settings, when there is one, comes first (kCatalogueCached). Where no
// thread can be had, the build runs on this thread and the messages still
// follow. Null only without memory.
CatalogueBuild* StartCatalogueBuild(const SaverSettings& settings, HWND window, UINT message, bool announceCached);
uint32_t CatalogueBuildNumber(const CatalogueBuild* build);
// The pictures found so far.
int32_t CatalogueBuildFound(const CatalogueBuild* build);
// After the message of `stage`: moves that catalogue into `out`, which must
// be empty.
void TakeBuiltCatalogue(CatalogueBuild* build, LPARAM stage, ImageCatalogue& out);
// Stops the build if it still runs and lets go of it: the pointer is the
// caller's no more. Waits at most waitMs for the worker to end; a worker
// still busy then frees what it holds when it ends.
void EndCatalogueBuild(CatalogueBuild* build, DWORD waitMs);
