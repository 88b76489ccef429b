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

// Starts building the catalogue of `settings` on a worker thread. When it is
// complete, `message` is posted to `window` with the build's number as
// wParam; the working directory is then the picture folder, where list
// files' relative paths lead. Where no thread can be had, the build runs on
// this thread and the message still follows. Null only without memory.
CatalogueBuild* StartCatalogueBuild(const SaverSettings& settings, HWND window, UINT message);
uint32_t CatalogueBuildNumber(const CatalogueBuild* build);
// The pictures found so far.
int32_t CatalogueBuildFound(const CatalogueBuild* build);
// After the message: moves the catalogue into `out`, which must be empty.
void TakeBuiltCatalogue(CatalogueBuild* build, ImageCatalogue& out);
// Stops the build if it still runs and lets go of it: the pointer is the
// caller's no more. Waits at most waitMs for the worker to end; a worker
// still busy then frees what it holds when it ends.
void EndCatalogueBuild(CatalogueBuild* build, DWORD waitMs);
