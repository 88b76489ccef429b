/*
 * Keeps the effect in force; a pick maps one draw onto positions 1 to count, skipping empty
 * position 0.
 */
#include "effects/select_effect.h"

#include "effects/random15.h"

int32_t CurrentEffect = 0;
int32_t ForcedEffect = 0;

void SelectEffect(const EnabledEffectList& enabled) {
  if (ForcedEffect) return;
  if (enabled.count <= 0) {
    CurrentEffect = 0;
    return;
  }
  CurrentEffect = enabled.list[Random15() % enabled.count + 1];
}
