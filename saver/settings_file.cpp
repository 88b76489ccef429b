/*
 * Reads and writes the settings file with the private-profile functions, under IniFileName and
 * IniSection. Reading walks kIntegerKeys, then "imagelist" and "dir", then enable1 to enable40.
 * Writing follows its own order, kWriteOrder, so it writes only the integer keys named there, the
 * two minimum sizes, "dir" and the enable flags; every other key keeps what the file holds.
 */
#include "saver/settings_file.h"

#include <cstdio>
#include <cstring>

#include "resources/resource.h"

char IniFileName[13] = "";
char IniSection[40] = "pictavo";

namespace {

void EnableKey(int n, char (&name)[16]) { std::snprintf(name, sizeof name, "enable%d", n); }

// The options dialog writes the integer keys in this order, after the two
// minimum sizes and before "dir" and the enable flags.
const char* const kWriteOrder[] = {"minsize", "bmp",         "jpg",    "recurse", "speed",       "reduce",
                                   "showfname", "mousemove", "interactive", "random", "enlarge", "clearscreen",
                                   "effects"};

void WriteInteger(const char* key, int32_t value) {
  char text[16];
  // The cast matches %ld whatever type int32_t is; 16 bytes hold any 32-bit value with its sign.
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  WritePrivateProfileStringA(IniSection, key, text, IniFileName);
}

}  // namespace

void LoadSettingsNames(HINSTANCE instance) {
  LoadStringA(instance, IDS_INI_FILE, IniFileName, sizeof IniFileName);
  LoadStringA(instance, IDS_INI_SECTION, IniSection, sizeof IniSection);
}

void ReadSaverSettings(SaverSettings& settings) {
  for (int i = 0; i < kIntegerKeyCount; ++i) {
    const IntegerKey& key = kIntegerKeys[i];
    // The unsigned result cast back to int32_t gives negative numbers for negative text.
    settings.*key.field =
        static_cast<int32_t>(GetPrivateProfileIntA(IniSection, key.name, key.defaultValue, IniFileName));
  }
  GetPrivateProfileStringA(IniSection, "imagelist", "", settings.imagelist, sizeof settings.imagelist, IniFileName);
  GetPrivateProfileStringA(IniSection, "dir", "", settings.dir, sizeof settings.dir, IniFileName);
  for (int n = 1; n <= kEffectFlags; ++n) {
    char name[16];
    EnableKey(n, name);
    settings.enable[n] = static_cast<int32_t>(GetPrivateProfileIntA(IniSection, name, 1, IniFileName));
  }
}

void LoadSaverSettings() {
  ReadSaverSettings(Settings);
  // The file is read first, so the recount replaces the "effects" value it held.
  DeriveEnabledEffects(Settings, EnabledEffects);
}

void SaveSaverSettings(const SaverSettings& settings, const char* minsizexText, const char* minsizeyText) {
  // These come from the dialog's edit texts, not from settings.minsizex and settings.minsizey.
  WritePrivateProfileStringA(IniSection, "minsizex", minsizexText, IniFileName);
  WritePrivateProfileStringA(IniSection, "minsizey", minsizeyText, IniFileName);
  // Each name is looked up in the table; a name absent from it writes nothing.
  for (const char* name : kWriteOrder) {
    for (int i = 0; i < kIntegerKeyCount; ++i) {
      if (std::strcmp(kIntegerKeys[i].name, name) == 0) WriteInteger(name, settings.*kIntegerKeys[i].field);
    }
  }
  WritePrivateProfileStringA(IniSection, "dir", settings.dir, IniFileName);
  for (int n = 1; n <= kEffectFlags; ++n) {
    char name[16];
    EnableKey(n, name);
    WriteInteger(name, settings.enable[n]);
  }
}
