// The effect engine: brings a prepared slide onto a window, and blanks the
// window before a slide when the settings ask for it. Both draw into the
// target their caller owns and choose their effect among the enabled ones.
#pragma once
#include <windows.h>

#include "effects/effect_target.h"
#include "effects/select_effect.h"

// Composes the display bitmap centred on black into the target's back buffer
// and reveals it on the window with the effect SelectEffect chooses, then
// draws the caption when the target names one. Does nothing once the quit
// has been seen. The caller keeps the bitmap and deletes it afterwards.
void RevealSlide(HBITMAP displayBitmap, HWND window, const EffectTarget& target, const EnabledEffectList& enabled);
// Paints the window black with the wipe of a freshly chosen effect number.
void ClearScreenWipe(HWND window, const EffectTarget& target, const EnabledEffectList& enabled);
// The file-name caption: a black bar of 20 pixels over the top of the window,
// the name (path text: ANSI, or UTF-8 after its mark) centred in white on one
// line.
void CaptionBar(HDC window, int32_t width, const char* name);
// The target's caption when it names one: its own drawing, else CaptionBar.
void DrawTargetCaption(HDC dc, const EffectTarget& target);
