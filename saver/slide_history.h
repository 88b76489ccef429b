// The slides the show has brought on, oldest first, up to kHistorySlides:
// each change with the monitor it was on and the picture's path. Going back
// undoes the changes one by one (a monitor shows again what it showed
// before), going forward redoes them; only once every change is redone does
// the show pick new pictures again.
#pragma once
#include <cstdint>

#include "saver/current_path.h"

constexpr int32_t kHistorySlides = 100;

struct HistoryEntry {
  int32_t monitor;
  char path[kCurrentPathSize];
};

struct SlideHistory {
  HistoryEntry entries[kHistorySlides];
  int32_t count;  // entries held
  int32_t shown;  // entries in force: count unless some were undone
};

// A change to make: show path on monitor; index is the entry it comes from.
struct HistoryStep {
  int32_t monitor;
  const char* path;
  int32_t index;
};

void ClearHistory(SlideHistory& history);
// A newly picked slide shown: the changes undone are given up, and the
// oldest entry goes when the history is full.
void RememberSlide(SlideHistory& history, int32_t monitor, const char* path);
// Undoing the newest change in force: its monitor and the slide that monitor
// showed before it. False when there is none within the history.
bool PreviousStep(const SlideHistory& history, HistoryStep* step);
void TakeStepBack(SlideHistory& history);
// Redoing the oldest change undone. False when every change is in force.
bool NextStep(const SlideHistory& history, HistoryStep* step);
void TakeStepForward(SlideHistory& history);
// Drops an entry whose picture could not be shown again (a file gone since).
void ForgetEntry(SlideHistory& history, int32_t index);
// The path of the newest change in force (what changed last on screen), or
// null when there is none.
const HistoryEntry* NewestShown(const SlideHistory& history);
