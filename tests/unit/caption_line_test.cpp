/*
 * Checks how a picture's path is split into name and folder, and how FitCaptionLine shrinks a
 * caption to a width measured by a function the caller passes in. With one unit per character, the
 * 52-unit line first loses folder components from the front behind "...", then loses the whole
 * folder, then the date, and finally cuts the name, never returning less than "...".
 */
#include <gtest/gtest.h>

#include <string>

#include "saver/caption_line.h"

namespace {

TEST(CaptionLine, ThePathSplitsIntoNameAndFolder) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
  };
  // A drive root keeps its backslash as the folder, a bare name gets an empty folder, and a
  // forward slash separates like a backslash.
  const Case cases[] = {
      {"C:\\Photos\\2019\\beach.jpg", "beach.jpg", "C:\\Photos\\2019"},
      {"C:\\beach.jpg", "beach.jpg", "C:\\"},
      {"\\\\server\\share\\beach.jpg", "beach.jpg", "\\\\server\\share"},
      {"beach.jpg", "beach.jpg", ""},
      {"sub/beach.jpg", "beach.jpg", "sub"},
  };
  for (const Case& c : cases) {
    const CaptionParts parts = SplitPicturePath(c.path);
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.folder, c.folder) << c.path;
  }
}

TEST(CaptionLine, TheFolderGivesWayFirstAndTheNameStaysWhole) {
  // Every character 1 unit wide.
  const auto measure = [](const std::string& text) { return static_cast<int32_t>(text.size()); };
  const CaptionParts parts = {"beach.jpg", "C:\\Photos\\2019\\Summer", "14/07/2019 10:30"};
  const std::string whole = "beach.jpg   C:\\Photos\\2019\\Summer   14/07/2019 10:30";
  struct Case {
    int32_t width;
    std::string line;
  };
  // Worked: at 51 the folder loses "C:" and becomes "...\2019\Summer", 9 + 3 + 15 + 3 + 16 = 46
  // units; at 41 "...\Summer" fills exactly 41; at 8 the name keeps five characters plus "...".
  const Case cases[] = {
      {1000, whole},
      {static_cast<int32_t>(whole.size()), whole},
      {static_cast<int32_t>(whole.size()) - 1, "beach.jpg   ...\\2019\\Summer   14/07/2019 10:30"},
      {41, "beach.jpg   ...\\Summer   14/07/2019 10:30"},
      {40, "beach.jpg   14/07/2019 10:30"},
      {27, "beach.jpg"},
      {9, "beach.jpg"},
      {8, "beach..."},
      {3, "..."},
      {0, "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(FitCaptionLine(parts, c.width, measure), c.line) << c.width;
  // A share's folder loses its server first; a picture without a date.
  EXPECT_EQ(FitCaptionLine({"a.jpg", "\\\\server\\share\\x", ""}, 20, measure), "a.jpg   ...\\share\\x");
}

// A name in UTF-8 is cut between its characters, never inside one: each
// of "日本語日本語" takes three bytes.
TEST(CaptionLine, AUtf8NameIsCutBetweenCharacters) {
  const auto characters = [](const std::string& text) {
    int32_t count = 0;
    // Counts each byte that is not a continuation byte (10xxxxxx), so widths are in characters:
    // width 5 leaves two characters plus "...", width 4 leaves one.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
  };
  CaptionParts parts = {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "", ""};
  parts.utf8 = true;
  EXPECT_EQ(FitCaptionLine(parts, 5, characters), "\xE6\x97\xA5\xE6\x9C\xAC...");
  EXPECT_EQ(FitCaptionLine(parts, 4, characters), "\xE6\x97\xA5...");
}

}  // namespace
