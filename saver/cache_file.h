// The catalogue cache's file: "catalogue.cache" in a folder "Pictavo" of the
// user's local application data (Windows 2000, Me and later, or wherever the
// shell's folder library is installed), else in the temporary folder.
#pragma once
#include <windows.h>

#include "saver/catalogue_cache.h"

// The file's path; false when no folder for it can be had.
bool CatalogueCachePath(char (&path)[MAX_PATH]);
// False, with `cache` empty, when there is no file or none to trust.
bool LoadCatalogueCache(CatalogueCache& cache);
// Writes the file whole beside the old one, then puts it in its place: a
// reader finds the old file, the new one or none, never half of one.
void SaveCatalogueCache(const CatalogueCache& cache);
