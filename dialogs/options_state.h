// What the options dialog keeps while it is open, shared with the effects
// dialog it opens: the settings copy it edits (written to the file only on
// OK) and the number of pictures the last complete recount found.
#pragma once
#include <cstdint>

#include "saver/settings.h"

struct CatalogueBuild;

struct OptionsState {
  SaverSettings settings;
  int32_t imageCount = 0;                // found by the last complete recount
  CatalogueBuild* recount = nullptr;     // the recount under way
  int32_t SuppressRecount = 0;  // 1: the next change of an edit starts no recount
};

extern OptionsState Options;
