// The slide show's state that the controller owns and the effect engine, slide
// preparation and the settings dialogs share.
#pragma once
#include <windows.h>

#include <cstdint>

#include "saver/current_path.h"

// The memory drawing surface of the target's size into which each slide is
// composed; null while there is none.
extern HDC BackBuffer;
// The target size: the screen for the saver window, the preview area for the
// effects dialog.
extern int32_t TargetWidth;
extern int32_t TargetHeight;
// Planes x bits per pixel of the display; 8 or less means a palette display,
// 0 that no saver window was created (the configuration dialogs).
extern int32_t ColourDepth;
// The palette made for the latest slide on palette displays.
extern HPALETTE SlidePalette;
