// The file of the slide being prepared: the catalogue's picks copy a path
// into it, slide preparation reads it, and its name is the slide's caption.
#pragma once

// Up to 2047 bytes: 2047 ANSI characters, or about 680 of a script that takes
// three bytes each in UTF-8 ("allnames").
constexpr int kCurrentPathSize = 2048;
// Without "allnames" the catalogue's paths take up to 263 characters.
constexpr int kAnsiPathSize = 264;
extern char CurrentPath[kCurrentPathSize];
