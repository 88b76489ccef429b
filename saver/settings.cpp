#include "saver/settings.h"

SaverSettings Settings;
EnabledEffectList EnabledEffects;
