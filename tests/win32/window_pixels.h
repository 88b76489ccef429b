// Reading pixels back through GetDIBits: screenshots of an 8-bit screen may
// show only the system colours, GetDIBits the colours the program drew.
#pragma once
#include <windows.h>

#include <vector>

// The bitmap's pixels, rows top-down; with a palette, the bitmap's device
// colours are read through it.
std::vector<COLORREF> ReadBitmapPixels(HBITMAP bitmap, int w, int h, HPALETTE palette = nullptr);
// The w x h rectangle at (x, y) of the window's client area.
std::vector<COLORREF> ReadWindowPixels(HWND window, int x, int y, int w, int h);
