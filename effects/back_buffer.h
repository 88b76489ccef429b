// The memory surface a slide is composed on before an effect brings it onto
// the window: a device context compatible with the display holding a bitmap
// of the target's size.
#pragma once
#include <windows.h>

#include <cstdint>

struct BackBuffer {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;  // what the bitmap replaced in dc
};

// Made compatible with reference (the screen when null); false, with nothing
// left behind, when the platform cannot make it.
bool CreateBackBuffer(BackBuffer& buffer, HDC reference, int32_t width, int32_t height);
// Deletes the bitmap, then the context; safe on an empty buffer.
void ReleaseBackBuffer(BackBuffer& buffer);
