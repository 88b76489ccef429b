// The shell's folder browser, for the picture folder.
#pragma once
#include <windows.h>

// Lets the user choose a folder; its path replaces folder (260 characters)
// when one with a file-system path was chosen, otherwise folder stays.
void BrowseForImageFolder(HWND dialog, char (&folder)[260]);
