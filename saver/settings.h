// The saver's settings: every key of section "pictavo" of "ss_pictv.ini",
// with its default and the test its reader applies, and the list of enabled
// effects derived from them.
#pragma once
#include <cstdint>

#include "effects/select_effect.h"

struct SaverSettings {
  int32_t speed;        // milliseconds a slide stays up
  int32_t reduce;       // != 0: scale big pictures down to the screen
  int32_t enlarge;      // != 0: scale small pictures up to the screen
  int32_t showfname;    // == 1: caption with the file name
  int32_t clearscreen;  // == 1: a clearing wipe before every slide but the first
  int32_t effects;      // number of enabled effects (recounted on every read)
  int32_t mousemove;    // != 0: moving the mouse ends the saver
  int32_t random;       // != 0: random order without repeats
  int32_t recurse;      // == 1: the folder scan enters sub-folders
  int32_t bmp;          // == 1: ".bmp" files are scanned
  int32_t jpg;          // == 1: ".jpg" files are scanned
  int32_t minsize;      // == 1: only pictures of at least minsizex x minsizey
  int32_t minsizex;
  int32_t minsizey;
  int32_t useimagelist;  // != 0: the catalogue comes from the list file
  int32_t interactive;   // == 1: keys and clicks advance the slides
  int32_t autorotate;    // != 0: JPEG photos turned upright by their Exif orientation
  int32_t prefetch;      // != 0: the next slide is prepared on a worker thread during the delay
  int32_t fastdecode;    // != 0: reduced JPEGs are decoded at libjpeg's smallest sufficient scale
  int32_t cache;         // != 0: the catalogue and the probed sizes are kept for the next start
  int32_t monitors;      // != 0: a slide on every monitor
  int32_t keys;          // != 0: keys for next, previous, pause and the picture's folder
  int32_t caption;       // 1 (with showfname 1): the caption names the file, its folder and when it was taken
  int32_t allformats;    // != 0: .jpeg, .jpe and .jfif JPEGs, and every format the system's codecs read
  int32_t allnames;      // != 0 (Windows NT): names in any script, paths of 260 characters or more, UTF-8 list files
  int32_t motion;        // != 0: slides pan and zoom slowly and crossfade (screens of 16 bits or more)
  char imagelist[260];
  char dir[260];
  int32_t enable[41];  // enable[1..40]: == 1 when effect N may be chosen
};

extern SaverSettings Settings;

// The integer keys in the order they are read; the text keys come after
// them and the 40 enable flags last.
struct IntegerKey {
  const char* name;
  int32_t SaverSettings::*field;
  int32_t defaultValue;
};
extern const IntegerKey kIntegerKeys[];
extern const int kIntegerKeyCount;

constexpr int kEffectFlags = 40;

// The defaults of every key (what a missing file reads as).
SaverSettings DefaultSettings();

// Sets settings.effects to the number of enable flags equal to 1.
void CountEnabledEffects(SaverSettings& settings);

// The effect numbers whose enable flag is exactly 1.
extern EnabledEffectList EnabledEffects;

// Recounts and, when the count is above 0, rebuilds the list; with no effect
// enabled the list keeps what it held and no effect is ever chosen.
void DeriveEnabledEffects(SaverSettings& settings, EnabledEffectList& enabled);
