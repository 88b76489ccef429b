// The effect engine: brings a prepared slide onto a window, and blanks the
// window before a slide when the settings ask for it.
#pragma once
#include <windows.h>

// Composes the display bitmap centred on black into the back buffer and
// reveals it on the window with the effect SelectEffect chooses, then draws
// the caption when "showfname" is 1. Does nothing once QuitFlag is set. The
// caller keeps the bitmap and deletes it afterwards.
void RevealSlide(HBITMAP displayBitmap, HWND window);

// Paints the window black with the wipe of a freshly chosen effect number.
void ClearScreenWipe(HWND window);

// The file-name caption: a black bar of 20 pixels over the top of the window,
// the name centred in white on one line.
void CaptionBar(HDC window);
