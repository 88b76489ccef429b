// The effect in force and how each reveal and each wipe chooses it.
#pragma once
#include <cstdint>

// The effect numbers that may be chosen, ascending, at positions 1 to count
// (position 0 holds nothing). The settings derive it from their 40 flags.
struct EnabledEffectList {
  int32_t count;
  int32_t list[41];
};

// The effect number of the running or latest reveal or wipe.
extern int32_t CurrentEffect;
// While set (the settings dialogs' previews), SelectEffect keeps
// CurrentEffect as it is.
extern int32_t ForcedEffect;

// Sets CurrentEffect: unchanged while forced, 0 when no effect is enabled,
// otherwise a random enabled effect (one Random15 draw).
void SelectEffect(const EnabledEffectList& enabled);
