// Building the catalogue from the settings: a scan of the picture folder or
// the lines of a list file.
#pragma once
#include <cstdint>

#include "saver/settings.h"

// Rebuilds the catalogue from the folder, filters and list file of settings
// under the wait cursor and returns its count. The working directory is left
// at the picture folder when that folder exists.
int32_t BuildCatalogue(const SaverSettings& settings);
