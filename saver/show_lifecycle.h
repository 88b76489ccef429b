// The slide show's creation and destruction with the saver window.
#pragma once
#include <windows.h>

// WM_CREATE: reads the settings, makes the back buffer and starts building
// the catalogue on a worker, or starts the idle animation in the preview.
// Always 0; a second saver titled "pictavo" destroys the new window instead.
LRESULT CreateShow(HWND window);
// kCatalogueReady: takes the worker's catalogue and arms the slide timer, or
// starts the idle animation when no picture was found. A complete catalogue
// that comes while the show runs on the cached one takes its place.
void CatalogueReady(WPARAM number, LPARAM stage);
// WM_DESTROY: releases everything the show holds and posts the quit message.
void DestroyShow();
