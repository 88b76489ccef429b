// The file of the slide being prepared: the catalogue's picks copy a path
// into it, slide preparation reads it, and its name is the slide's caption.
#pragma once

constexpr int kCurrentPathSize = 264;  // up to 263 characters
extern char CurrentPath[kCurrentPathSize];
