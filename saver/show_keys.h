// The show's keys ("keys" 1): the next and the previous slide, pause, and
// the folder of the picture on screen.
#pragma once
#include "saver/key_map.h"

// Next, Previous or Pause in the full-screen show. Before the catalogue
// comes it is consumed; during a slide change it waits and acts once the
// change has ended (kKeyAfterChange), the last such key counting.
void KeyInShow(KeyAction action);
// kKeyAfterChange: the key that waited for the change.
void RunWaitingKey();

// Draws the pause mark in the primary monitor's bottom right corner.
void DrawPauseMark();

// E: the folder of the picture that changed last on screen is to open, with
// the picture selected, once the saver has ended; nothing when no picture
// is on screen.
void AskToOpenFolder();
// After WM_CLOSE: a close that was refused (the password check of the
// Windows 95 family) gives the request up.
void CloseRefused();
// At the window's destruction: opens the folder asked for, through the
// shell's explorer.
void OpenFolderIfAsked();
