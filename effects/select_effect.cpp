#include "effects/select_effect.h"

#include "effects/random15.h"
#include "saver/settings.h"

int32_t CurrentEffect = 0;
int32_t ForcedEffect = 0;

void SelectEffect() {
  if (ForcedEffect) return;
  if (EnabledEffects.count <= 0) {
    CurrentEffect = 0;
    return;
  }
  CurrentEffect = EnabledEffects.list[Random15() % EnabledEffects.count + 1];
}
