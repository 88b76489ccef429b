// Pictures the Win32 tests write for the saver to find.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

using Colour = std::function<COLORREF(int x, int y)>;

// A 24-bit BMP file whose pixel (x, y) has colour(x, y); false when it
// cannot be written.
bool WriteBmp(const std::string& path, int w, int h, const Colour& colour);
// A colour of its own for every pixel.
COLORREF Pattern(int x, int y);
