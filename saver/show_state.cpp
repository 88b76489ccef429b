#include "saver/show_state.h"

HDC BackBuffer = nullptr;
int32_t TargetWidth = 0;
int32_t TargetHeight = 0;
int32_t ColourDepth = 0;
HPALETTE SlidePalette = nullptr;
