// Building the catalogue from the settings: a scan of the picture folder or
// the lines of a list file. The scan works with full paths and touches no
// process-wide state (not the working directory, not the current path), so
// it runs on a worker thread as well as on the window's.
#pragma once
#include <windows.h>

#include <cstdint>

#include <vector>

#include "saver/catalogue.h"
#include "saver/catalogue_cache.h"
#include "saver/settings.h"

// Folders more than this many levels below the picture folder are not
// entered: their pictures are not listed.
constexpr int kMaxScanDepth = 64;

// What a scan shares with the thread that waits for it.
struct ScanControl {
  volatile LONG stop = 0;   // set by the owner: the scan ends at its next file or folder
  volatile LONG found = 0;  // pictures listed so far
};

// What a scan keeps from one run to the next ("cache"): it takes the sizes
// of unchanged files from the last scan's probes instead of probing them,
// and notes every file it lists or probes.
struct ScanMemory {
  const ProbeIndex* known = nullptr;
  std::vector<CachedFile>* seen = nullptr;
};

// Builds `out`, which must be empty, from the folder, filters and list file
// of settings, and sorts it. False when it was stopped (out is then empty).
// Every folder is entered once, however many links lead to it; the list
// file, and every file probed for its size, is read only when it is a
// regular file on a disk. `memory` may be null.
bool ScanCatalogue(const SaverSettings& settings, ImageCatalogue& out, ScanControl& control, ScanMemory* memory);

// The picture folder as the catalogue's paths begin: its full path without a
// trailing backslash (C:\ becomes C:). False when "dir" is not a folder or
// its path is too long.
constexpr int kFolderTextSize = 259;
bool PictureFolderText(const char* dir, char (&folder)[kFolderTextSize]);

// The whole build on this thread (imgtool): Catalogue takes the result, the
// working directory is left at the picture folder when it exists, and the
// count is returned.
int32_t BuildCatalogue(const SaverSettings& settings);
