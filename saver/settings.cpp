/*
 * The live settings and enabled-effect list, the table that ties each integer key's name to its
 * field and default, and the helpers that derive from them. DefaultSettings and the reader both
 * walk the table, so a key added there is defaulted and read with no other change.
 * DeriveEnabledEffects recounts the enable flags into settings.effects before it fills the list,
 * so whatever "effects" held is replaced by the count.
 */
#include "saver/settings.h"

#include <cstring>

SaverSettings Settings;
EnabledEffectList EnabledEffects;

// The order here is the order the keys are read; a default here is also what a missing key reads
// as.
const IntegerKey kIntegerKeys[] = {
    {"speed", &SaverSettings::speed, 5000},
    {"reduce", &SaverSettings::reduce, 1},
    {"enlarge", &SaverSettings::enlarge, 1},
    {"showfname", &SaverSettings::showfname, 0},
    {"clearscreen", &SaverSettings::clearscreen, 0},
    {"effects", &SaverSettings::effects, 1},
    {"mousemove", &SaverSettings::mousemove, 1},
    {"random", &SaverSettings::random, 1},
    {"recurse", &SaverSettings::recurse, 1},
    {"bmp", &SaverSettings::bmp, 1},
    {"jpg", &SaverSettings::jpg, 1},
    {"minsize", &SaverSettings::minsize, 0},
    {"minsizex", &SaverSettings::minsizex, 100},
    {"minsizey", &SaverSettings::minsizey, 100},
    {"useimagelist", &SaverSettings::useimagelist, 0},
    {"interactive", &SaverSettings::interactive, 0},
    // Beyond the dialogs: set by editing the file, off unless there.
    {"autorotate", &SaverSettings::autorotate, 0},
    {"prefetch", &SaverSettings::prefetch, 0},
    {"fastdecode", &SaverSettings::fastdecode, 0},
    {"cache", &SaverSettings::cache, 0},
    {"monitors", &SaverSettings::monitors, 0},
    {"keys", &SaverSettings::keys, 0},
    {"caption", &SaverSettings::caption, 0},
    {"allformats", &SaverSettings::allformats, 0},
    {"allnames", &SaverSettings::allnames, 0},
    {"motion", &SaverSettings::motion, 0},
};
const int kIntegerKeyCount = sizeof kIntegerKeys / sizeof kIntegerKeys[0];

SaverSettings DefaultSettings() {
  SaverSettings settings = {};
  for (const IntegerKey& key : kIntegerKeys) settings.*key.field = key.defaultValue;
  // Index 0 is unused; flags 1 to 40 default to 1, as the reader's default for each enable key
  // does.
  for (int n = 1; n <= kEffectFlags; ++n) settings.enable[n] = 1;
  return settings;
}

void CountEnabledEffects(SaverSettings& settings) {
  int32_t count = 0;
  // Only exactly 1 counts: a flag of 2 is neither counted here nor listed below.
  for (int n = 1; n <= kEffectFlags; ++n) count += settings.enable[n] == 1;
  settings.effects = count;
}

void DeriveEnabledEffects(SaverSettings& settings, EnabledEffectList& enabled) {
  CountEnabledEffects(settings);
  enabled.count = settings.effects;
  if (settings.effects <= 0) return;
  // The list is 1-based: with only flags 3 and 7 at 1, list[1] is 3, list[2] is 7 and count is 2.
  int32_t position = 1;
  for (int n = 1; n <= kEffectFlags; ++n) {
    if (settings.enable[n] == 1) enabled.list[position++] = n;
  }
}
