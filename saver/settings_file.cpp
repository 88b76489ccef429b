#include "saver/settings_file.h"

#include <cstdio>

#include "resources/resource.h"

char IniFileName[13] = "";
char IniSection[40] = "pictavo";

namespace {

void EnableKey(int n, char (&name)[16]) { std::snprintf(name, sizeof name, "enable%d", n); }

void WriteInteger(const char* key, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  WritePrivateProfileStringA(IniSection, key, text, IniFileName);
}

}  // namespace

void LoadSettingsNames(HINSTANCE instance) {
  LoadStringA(instance, IDS_INI_FILE, IniFileName, sizeof IniFileName);
  LoadStringA(instance, IDS_INI_SECTION, IniSection, sizeof IniSection);
}

void LoadSaverSettings() {
  for (int i = 0; i < kIntegerKeyCount; ++i) {
    const IntegerKey& key = kIntegerKeys[i];
    Settings.*key.field =
        static_cast<int32_t>(GetPrivateProfileIntA(IniSection, key.name, key.defaultValue, IniFileName));
  }
  GetPrivateProfileStringA(IniSection, "imagelist", "", Settings.imagelist, sizeof Settings.imagelist, IniFileName);
  GetPrivateProfileStringA(IniSection, "dir", "", Settings.dir, sizeof Settings.dir, IniFileName);
  for (int n = 1; n <= kEffectFlags; ++n) {
    char name[16];
    EnableKey(n, name);
    Settings.enable[n] = static_cast<int32_t>(GetPrivateProfileIntA(IniSection, name, 1, IniFileName));
  }
  DeriveEnabledEffects(Settings, EnabledEffects);
}

void SaveSaverSettings(const SaverSettings& settings, const char* minsizexText, const char* minsizeyText) {
  WritePrivateProfileStringA(IniSection, "minsizex", minsizexText, IniFileName);
  WritePrivateProfileStringA(IniSection, "minsizey", minsizeyText, IniFileName);
  WriteInteger("minsize", settings.minsize);
  WriteInteger("bmp", settings.bmp);
  WriteInteger("jpg", settings.jpg);
  WriteInteger("recurse", settings.recurse);
  WriteInteger("speed", settings.speed);
  WriteInteger("reduce", settings.reduce);
  WriteInteger("showfname", settings.showfname);
  WriteInteger("mousemove", settings.mousemove);
  WriteInteger("interactive", settings.interactive);
  WriteInteger("random", settings.random);
  WriteInteger("enlarge", settings.enlarge);
  WriteInteger("clearscreen", settings.clearscreen);
  WriteInteger("effects", settings.effects);
  WritePrivateProfileStringA(IniSection, "dir", settings.dir, IniFileName);
  for (int n = 1; n <= kEffectFlags; ++n) {
    char name[16];
    EnableKey(n, name);
    WriteInteger(name, settings.enable[n]);
  }
}
