// Reading and writing the settings through the platform's private-profile
// functions. The file is named without a directory, so the platform keeps it
// in the Windows directory.
#pragma once
#include <windows.h>

#include "saver/settings.h"

// The file and section names; the section holds its compiled-in default
// until LoadSettingsNames reads the string table.
extern char IniFileName[13];
extern char IniSection[40];

// Loads the file name (string 1001) and the section name (string 1007).
void LoadSettingsNames(HINSTANCE instance);

// Reads every key into settings in the order of the table, the 40 enable
// flags last.
void ReadSaverSettings(SaverSettings& settings);
// Reads every key into Settings, then recounts the enabled effects and
// rebuilds their list.
void LoadSaverSettings();

// Writes the settings back in the options dialog's order; the minimum-size
// values are written as the texts of their edit fields.
void SaveSaverSettings(const SaverSettings& settings, const char* minsizexText, const char* minsizeyText);
