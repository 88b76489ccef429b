// The idle animation on the window: its bitmaps loaded from the program's
// resources and drawn at the places the tick names.
#pragma once
#include <windows.h>

#include <cstdint>

// A device bitmap of bitmap resource `number`, made with the resource's own
// colours realised on the window's context; null when there is none.
HBITMAP LoadResourceBitmap(HINSTANCE instance, int number, HWND window);
// Copies the whole bitmap to the window with its top-left corner at (x, y).
void DrawBitmapAt(HWND window, HBITMAP bitmap, int32_t x, int32_t y);

// Loads resources 1 to count into the show's frames and starts the animation
// from its first frame; the caller arms the animation timer.
void LoadAnimationFrames(HINSTANCE instance, HWND window, int32_t count);
void DeleteAnimationFrames();
// One tick of the animation on the show's window.
void AnimationTimerTick();
