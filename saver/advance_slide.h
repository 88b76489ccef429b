// The slide change, shared by the slide timer, a key and a click.
#pragma once

// Picks the next picture, prepares it, wipes the screen when asked to (not
// before the first slide) and reveals it. A picture that yields no bitmap
// changes nothing on screen.
void AdvanceSlide();
