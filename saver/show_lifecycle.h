// The slide show's creation and destruction with the saver window.
#pragma once
#include <windows.h>

// WM_CREATE: reads the settings, builds the catalogue, makes the back buffer
// and arms the slide timer, or starts the idle animation in the preview and
// when no picture is found. Always 0; a second saver titled "pictavo"
// destroys the new window instead.
LRESULT CreateShow(HWND window);
// WM_DESTROY: releases everything the show holds and posts the quit message.
void DestroyShow();
