// Building the catalogue from the settings: a scan of the picture folder or
// the lines of a list file.
#pragma once
#include <cstdint>

// Rebuilds the catalogue under the wait cursor and returns its count. The
// working directory is left at the picture folder when that folder exists.
int32_t BuildCatalogue();
