// The extra picture formats ("allformats") as this system offers them.
#pragma once

// With on, asks the system's codecs which extensions they read and turns the
// extra formats on (saver/picture_formats.h); the first call of the process
// decides, later ones change nothing. Without on, nothing changes.
void LoadPictureFormats(bool on);
