/*
 * Keeps a bounded undo and redo list of slide changes: entries below shown are in force, while
 * those from shown up to count are undone and wait to be redone. Recording a slide discards that
 * undone tail and, when the list is full, shifts out the oldest entry. PreviousStep and NextStep
 * only look; TakeStepBack and TakeStepForward then move shown, so callers pair them.
 */
#include "saver/slide_history.h"

#include <cstring>

namespace {

void CopyPath(char* to, const char* from) {
  // Paths longer than kCurrentPathSize - 1 characters are cut, and the last byte is always a
  // terminator.
  std::strncpy(to, from, kCurrentPathSize - 1);
  to[kCurrentPathSize - 1] = '\0';
}

}  // namespace

void ClearHistory(SlideHistory& history) {
  history.count = 0;
  history.shown = 0;
}

void RememberSlide(SlideHistory& history, int32_t monitor, const char* path) {
  history.count = history.shown;
  // Full at 100: entry 0 is shifted out, count drops to 99 and the new entry lands at index 99.
  if (history.count == kHistorySlides) ForgetEntry(history, 0);
  HistoryEntry& entry = history.entries[history.count];
  entry.monitor = monitor;
  CopyPath(entry.path, path);
  ++history.count;
  history.shown = history.count;
}

bool PreviousStep(const SlideHistory& history, HistoryStep* step) {
  if (history.shown <= 0) return false;
  const int32_t monitor = history.entries[history.shown - 1].monitor;
  for (int32_t i = history.shown - 2; i >= 0; --i) {
    if (history.entries[i].monitor == monitor) {
      *step = {monitor, history.entries[i].path, i};
      return true;
    }
  }
  return false;
}

void TakeStepBack(SlideHistory& history) {
  if (history.shown > 0) --history.shown;
}

bool NextStep(const SlideHistory& history, HistoryStep* step) {
  if (history.shown >= history.count) return false;
  const HistoryEntry& entry = history.entries[history.shown];
  *step = {entry.monitor, entry.path, history.shown};
  return true;
}

void TakeStepForward(SlideHistory& history) {
  if (history.shown < history.count) ++history.shown;
}

void ForgetEntry(SlideHistory& history, int32_t index) {
  if (index < 0 || index >= history.count) return;
  std::memmove(&history.entries[index], &history.entries[index + 1],
               sizeof(HistoryEntry) * static_cast<size_t>(history.count - index - 1));
  --history.count;
  if (index < history.shown) --history.shown;
}

const HistoryEntry* NewestShown(const SlideHistory& history) {
  return history.shown > 0 ? &history.entries[history.shown - 1] : nullptr;
}
