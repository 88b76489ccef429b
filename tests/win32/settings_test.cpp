// The settings read from and written to real INI files through the
// platform's profile functions, under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "saver/settings_file.h"

namespace {

// A settings file of the test's own in the Windows directory.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Points the settings code at a file that only this test uses, and deletes any copy left by an
  // earlier run so that each test starts without it.
  void SetUp() override {
    std::strcpy(IniFileName, "pictest.ini");
    std::strcpy(IniSection, "pictavo");
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    // The profile functions look up a bare file name in the Windows directory, so this is the file
    // they read and write.
    path_ = std::string(windows) + "\\pictest.ini";
    DeleteFileA(path_.c_str());
  }
  void TearDown() override { DeleteFileA(path_.c_str()); }

  void Write(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    // Without this flush, the profile functions could go on serving their cached contents instead
    // of the bytes just written.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, IniFileName);  // drop Wine's cached copy
  }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string path_;
};

TEST_F(SettingsFileTest, AMissingFileOrSectionGivesTheDefaults) {
  // The first pass writes nothing, so the file is absent; the second gives a file that has only
  // another section.
  for (const char* content : {static_cast<const char*>(nullptr), "[other]\r\nspeed=7\r\n"}) {
    if (content) Write(content);
    // The 0x55 filling makes every expected default prove that it was written by LoadSaverSettings
    // and not left over from before.
    std::memset(&Settings, 0x55, sizeof Settings);
    LoadSaverSettings();
    EXPECT_EQ(Settings.speed, 5000);
    EXPECT_EQ(Settings.reduce, 1);
    EXPECT_EQ(Settings.enlarge, 1);
    EXPECT_EQ(Settings.mousemove, 1);
    EXPECT_EQ(Settings.random, 1);
    EXPECT_EQ(Settings.recurse, 1);
    EXPECT_EQ(Settings.jpg, 1);
    EXPECT_EQ(Settings.bmp, 1);
    EXPECT_EQ(Settings.minsize, 0);
    EXPECT_EQ(Settings.interactive, 0);
    EXPECT_STREQ(Settings.dir, "");
    EXPECT_STREQ(Settings.imagelist, "");
    EXPECT_EQ(Settings.effects, 40);
    EXPECT_EQ(EnabledEffects.count, 40);
  }
}

TEST_F(SettingsFileTest, ValuesAsStoredAndTheEnabledCount) {
  std::string text = "[pictavo]\r\nspeed=9000\r\nrecurse=2\r\nrandom=2\r\neffects=0\r\nminsizex=abc\r\ndir=C:\\pics\r\n";
  // Odd numbers hold 1 except 7, which holds 2, and even numbers hold 0: that gives 19 enabled
  // effects, listed from index 1 as 1, 3, 5, 9, and so on.
  for (int n = 1; n <= 40; ++n) text += "enable" + std::to_string(n) + "=" + (n == 7 ? "2" : n % 2 ? "1" : "0") + "\r\n";
  Write(text);
  LoadSaverSettings();
  EXPECT_EQ(Settings.speed, 9000);
  EXPECT_EQ(Settings.recurse, 2);  // its test is "== 1": recursion is off
  EXPECT_EQ(Settings.random, 2);   // its test is "!= 0": random order is on
  EXPECT_EQ(Settings.minsizex, 0);  // not a number
  EXPECT_STREQ(Settings.dir, "C:\\pics");
  EXPECT_EQ(Settings.enable[7], 2);
  EXPECT_EQ(Settings.effects, 19);  // the odd numbers but 7, which holds 2
  EXPECT_EQ(EnabledEffects.count, 19);
  EXPECT_EQ(EnabledEffects.list[1], 1);
  EXPECT_EQ(EnabledEffects.list[4], 9);
}

TEST_F(SettingsFileTest, WritingBackInTheDialogsOrder) {
  SaverSettings s = DefaultSettings();
  std::strcpy(s.dir, "D:\\photos");
  // With effect 3 off, CountEnabledEffects gives 39, which is saved as effects=39.
  s.enable[3] = 0;
  CountEnabledEffects(s);
  SaveSaverSettings(s, "640", "480");
  // Flushes the cached writes so that Read sees the file as stored.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, IniFileName);
  std::string text = Read();
  const char* order[] = {"minsizex=640", "minsizey=480", "minsize=0",   "bmp=1",         "jpg=1",
                         "recurse=1",    "speed=5000",   "reduce=1",    "showfname=0",   "mousemove=1",
                         "interactive=0", "random=1",    "enlarge=1",   "clearscreen=0", "effects=39",
                         "dir=D:\\photos", "enable1=1",  "enable3=0",   "enable40=1"};
  size_t at = 0;
  for (const char* line : order) {
    // Each search starts where the previous key was found, so the keys must appear in this order;
    // a key found only before its predecessor fails.
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after position " << at << " in\n" << text;
    at = found;
  }
  // Reloading checks that what was written reads back.
  LoadSaverSettings();
  EXPECT_EQ(Settings.minsizex, 640);
  EXPECT_EQ(Settings.effects, 39);
}

}  // namespace
