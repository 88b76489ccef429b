// The detailed caption ("caption" 1 with "showfname" 1): the picture's file
// name, its folder and when it was taken, in a bar whose text grows with the
// screen, and the pause mark drawn in the same font and colours.
#pragma once
#include <windows.h>

#include <cstdint>

#include "effects/effect_target.h"

// "name\nfolder\ntaken" of the picture at path: taken is the Exif
// DateTimeOriginal of a JPEG photo, else the file's last write time, in the
// user's date and time formats (empty when neither can be had).
void PhotoCaptionText(const char* path, char* text, int32_t size);

// Draws a target's caption text (PhotoCaptionText's) on one line in a black
// bar over the top of the target, shortened to its width.
void DrawPhotoCaption(HDC dc, const EffectTarget& target);

// The caption's font for a screen of this height: the user's dialog font,
// its height following the screen's. The caller deletes it.
HFONT CreateCaptionFont(int32_t screenHeight);
