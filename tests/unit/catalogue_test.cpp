#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/random15.h"
#include "saver/catalogue.h"
#include "saver/current_path.h"
#include "saver/settings.h"
#include "tests/unit/temp_file.h"

namespace {

std::vector<std::string> Paths() {
  std::vector<std::string> out;
  for (int32_t i = 0; i < Catalogue.count; ++i) out.push_back(Catalogue.index[i]->path);
  return out;
}

void Build(const std::vector<std::string>& paths) {
  ReleaseCatalogue();
  for (const std::string& p : paths) AppendEntry(Catalogue, p.c_str());
  SortCatalogue(Catalogue);
  SetUpRandomPool();
  CurrentPath[0] = '\0';
}

TEST(Settings, DefaultsAndTheEnabledList) {
  SaverSettings s = DefaultSettings();
  EXPECT_EQ(s.speed, 5000);
  EXPECT_EQ(s.reduce, 1);
  EXPECT_EQ(s.showfname, 0);
  EXPECT_EQ(s.random, 1);
  EXPECT_EQ(s.minsizex, 100);
  EXPECT_EQ(s.useimagelist, 0);
  EXPECT_STREQ(s.dir, "");
  EnabledEffectList enabled = {};
  s.effects = 0;  // a stored count never matters
  DeriveEnabledEffects(s, enabled);
  EXPECT_EQ(s.effects, 40);
  EXPECT_EQ(enabled.count, 40);
  EXPECT_EQ(enabled.list[1], 1);
  EXPECT_EQ(enabled.list[40], 40);

  // Only the value 1 enables an effect.
  for (int n = 1; n <= 40; ++n) s.enable[n] = n % 3 == 0 ? 1 : n % 3 == 1 ? 2 : 0;
  DeriveEnabledEffects(s, enabled);
  EXPECT_EQ(enabled.count, 13);
  EXPECT_EQ(enabled.list[1], 3);
  EXPECT_EQ(enabled.list[13], 39);

  // None: count 0 and the list is left as it was.
  for (int n = 1; n <= 40; ++n) s.enable[n] = 0;
  DeriveEnabledEffects(s, enabled);
  EXPECT_EQ(enabled.count, 0);
  EXPECT_EQ(enabled.list[1], 3);
}

TEST(Catalogue, SortsFoldingCaseWithUnderscoreAndBackslashBeforeLetters) {
  EXPECT_LT(ComparePaths("Pics\\b.jpg", "pics\\C.jpg"), 0);
  EXPECT_LT(ComparePaths("a_b.jpg", "aa.jpg"), 0);
  EXPECT_LT(ComparePaths("a\\z.jpg", "aa.jpg"), 0);
  EXPECT_EQ(ComparePaths("ABC.JPG", "abc.jpg"), 0);
  EXPECT_GT(ComparePaths("\xE9.jpg", "z.jpg"), 0);  // bytes compare unsigned
  // A path kept in UTF-8 sorts by its text after the mark.
  EXPECT_GT(ComparePaths("\x01" "C:\\\xCE\xA9.jpg", "c:\\z.jpg"), 0);
  EXPECT_LT(ComparePaths("\x01" "C:\\a.jpg", "C:\\b.jpg"), 0);
  Build({"pics\\C.jpg", "aa.jpg", "Pics\\b.jpg", "a_b.jpg"});
  EXPECT_EQ(Paths(), (std::vector<std::string>{"a_b.jpg", "aa.jpg", "Pics\\b.jpg", "pics\\C.jpg"}));
}

TEST(Catalogue, ListFileLines) {
  const std::string longLine(300, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> paths;
  };
  const std::vector<Case> cases = {
      {"LF", "c:\\one.jpg\nshort\nx.jp\n two.bmp \n", {" two.bmp ", "c:\\one.jpg", "short"}},
      {"last line without an end", "a.gif\nlast.jpg", {"a.gif", "last.jpg"}},
      {"empty lines", "\n\n\nabcd\nabcde\n", {"abcde"}},
      // 258 characters, then the rest of the line as a line of its own.
      {"long line", longLine + "\n", {std::string(42, 'x'), std::string(258, 'x')}},
  };
  for (const Case& c : cases) {
    ReleaseCatalogue();
    TempFile list(Bytes(c.text.begin(), c.text.end()), ".txt");
    std::FILE* stream = std::fopen(list.path(), "r");
    ASSERT_NE(stream, nullptr);
    ReadImageList(Catalogue, stream);
    std::fclose(stream);
    SortCatalogue(Catalogue);
    EXPECT_EQ(Paths(), c.paths) << c.name;
  }
  ReleaseCatalogue();
}

// A UTF-8 list file: its byte-order mark goes, every line is converted, a
// line the converter refuses or one too long for any path is skipped whole
// (a long line of an ANSI list file comes as several).
TEST(Catalogue, Utf8ListFileLines) {
  const auto convert = [](const char* line, char* path, size_t size) {
    if (std::strncmp(line, "bad", 3) == 0) return false;
    return std::snprintf(path, size, "[%s]", line) < static_cast<int>(size);
  };
  const std::string longest(kCurrentPathSize - 3, 'x'), tooLong(kCurrentPathSize, 'y');
  const std::string text = "\xEF\xBB\xBF\xCE\xA9mega.jpg\nbad one.jpg\nabcd\n" + tooLong + "\n" + longest + "\nlast.jpg";
  ReleaseCatalogue();
  TempFile list(Bytes(text.begin(), text.end()), ".txt");
  std::FILE* stream = std::fopen(list.path(), "r");
  ASSERT_NE(stream, nullptr);
  ReadUtf8ImageList(Catalogue, stream, convert);
  std::fclose(stream);
  SortCatalogue(Catalogue);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"[last.jpg]", "[" + longest + "]", "[\xCE\xA9mega.jpg]"}));
  ReleaseCatalogue();
}

TEST(Catalogue, RandomOrderShowsEachPathOncePerCycle) {
  Build({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
  SeedRandom15(12345);
  std::string last;
  for (int cycle = 0; cycle < 50; ++cycle) {
    std::map<std::string, int> seen;
    for (int i = 0; i < 5; ++i) {
      PickRandom();
      if (i == 0) {
        EXPECT_NE(CurrentPath, last) << "cycle " << cycle;
      }
      ++seen[CurrentPath];
    }
    last = CurrentPath;
    EXPECT_EQ(seen.size(), 5u);
  }
}

TEST(Catalogue, RandomOrderReachesEveryPartOfALargeCatalogue) {
  // 100,000 paths: one draw would only reach the first 32,768 positions of
  // the pool, the alphabet's start and end. In the first 3000 picks every
  // tenth of the catalogue comes up, and each pick of a pool this large
  // takes two draws.
  std::vector<std::string> paths;
  char name[24];
  for (int i = 0; i < 100000; ++i) {
    std::snprintf(name, sizeof name, "p%06d.jpg", i);
    paths.push_back(name);
  }
  Build(paths);
  SeedRandom15(5);
  std::vector<int> tenths(10);
  const uint64_t before = Random15Draws();
  for (int i = 0; i < 3000; ++i) {
    PickRandom();
    ++tenths[std::atoi(CurrentPath + 1) / 10000];
  }
  EXPECT_EQ(Random15Draws() - before, 6000u);
  for (int t = 0; t < 10; ++t) EXPECT_GT(tenths[t], 200) << "tenth " << t;

  // Up to 32,768 paths a pick stays one draw.
  Build(std::vector<std::string>(paths.begin(), paths.begin() + 32768));
  const uint64_t small = Random15Draws();
  PickRandom();
  EXPECT_EQ(Random15Draws() - small, 1u);
  ReleaseCatalogue();
}

TEST(Catalogue, SmallCataloguesInRandomOrder) {
  Build({"one.jpg", "two.jpg"});
  SeedRandom15(1);
  std::string previous;
  for (int i = 0; i < 100; ++i) {
    PickRandom();
    EXPECT_NE(CurrentPath, previous) << "pick " << i;  // two pictures alternate strictly
    previous = CurrentPath;
  }
  Build({"only.jpg"});
  for (int i = 0; i < 3; ++i) {
    PickRandom();
    EXPECT_STREQ(CurrentPath, "only.jpg");
  }
  // A list naming one file on every line: the guard gives up and repeats.
  Build({"same.jpg", "same.jpg", "same.jpg"});
  for (int i = 0; i < 10; ++i) {
    PickRandom();
    EXPECT_STREQ(CurrentPath, "same.jpg");
  }
}

TEST(Catalogue, CatalogueOrderWrapsAndStaysInsideAfterARebuild) {
  Build({"a.jpg", "b.jpg", "c.jpg"});
  Catalogue.cursor = 0;
  std::vector<std::string> picks;
  for (int i = 0; i < 4; ++i) {
    PickSequential();
    picks.push_back(CurrentPath);
  }
  EXPECT_EQ(picks, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "a.jpg"}));
  PickSequential();  // cursor now 2
  const int32_t cursor = Catalogue.cursor;
  ImageCatalogue rebuilt;
  AppendEntry(rebuilt, "x.jpg");
  SortCatalogue(rebuilt);
  ReplaceEntries(rebuilt);
  EXPECT_EQ(Catalogue.cursor, cursor) << "a rebuild keeps the cursor";
  EXPECT_EQ(rebuilt.count, 0);
  PickSequential();
  EXPECT_STREQ(CurrentPath, "x.jpg");
  // The pool follows the catalogue it was made for.
  PickRandom();
  EXPECT_STREQ(CurrentPath, "x.jpg");
  ReleaseCatalogue();
}

ImageCatalogue Sorted(const std::vector<std::string>& paths) {
  ImageCatalogue built;
  for (const std::string& p : paths) AppendEntry(built, p.c_str());
  SortCatalogue(built);
  return built;
}

TEST(Catalogue, ARebuildDuringTheShowGoesOnWithoutRepeats) {
  const std::vector<std::string> before = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    Build(before);
    SeedRandom15(seed);
    std::set<std::string> shown;
    for (int i = 0; i < 3; ++i) {
      PickRandom();
      shown.insert(CurrentPath);
    }
    // The rebuild loses one picture still to come and one already shown, and
    // finds a new one.
    std::vector<std::string> after = {"new.jpg"};
    std::string lostToCome, lostShown;
    for (const std::string& p : before) {
      std::string& lost = shown.count(p) ? lostShown : lostToCome;
      if (lost.empty()) {
        lost = p;
      } else {
        after.push_back(p);
      }
    }
    ImageCatalogue rebuilt = Sorted(after);
    SwapInCatalogue(rebuilt);
    EXPECT_EQ(rebuilt.count, 0);
    ASSERT_EQ(Catalogue.count, 5);
    // The rest of the cycle: the new picture and the two still to come.
    std::set<std::string> rest;
    for (int i = 0; i < 3; ++i) {
      PickRandom();
      rest.insert(CurrentPath);
    }
    std::set<std::string> expected = {"new.jpg"};
    for (const std::string& p : after) {
      if (p != "new.jpg" && !shown.count(p)) expected.insert(p);
    }
    EXPECT_EQ(rest, expected) << "seed " << seed;
    // Then a whole new cycle.
    std::set<std::string> cycle;
    for (int i = 0; i < 5; ++i) {
      PickRandom();
      cycle.insert(CurrentPath);
    }
    EXPECT_EQ(cycle.size(), 5u) << "seed " << seed;
  }

  // Once everything still to come is gone, a new cycle starts at once.
  Build({"a.jpg", "b.jpg"});
  PickRandom();
  const std::string first = CurrentPath;
  ImageCatalogue only = Sorted({first});
  SwapInCatalogue(only);
  PickRandom();
  EXPECT_EQ(CurrentPath, first);
  EXPECT_EQ(Catalogue.remaining, 1);
  ReleaseCatalogue();
}

TEST(Catalogue, ARebuildDuringTheShowGoesOnInCatalogueOrderAfterTheCurrentPath) {
  struct Case {
    std::vector<std::string> after;
    int picked;  // slides shown before the rebuild
    const char* next;
  };
  const std::vector<Case> cases = {
      {{"a.jpg", "b.jpg", "bb.jpg", "c.jpg"}, 2, "bb.jpg"},  // after b.jpg
      {{"a.jpg", "c.jpg", "d.jpg"}, 2, "c.jpg"},             // b.jpg itself is gone
      {{"a.jpg", "b.jpg"}, 3, "a.jpg"},                      // nothing after c.jpg: wrap
      {{"x.jpg", "y.jpg"}, 0, "x.jpg"},                      // nothing shown yet
  };
  for (const Case& c : cases) {
    Build({"a.jpg", "b.jpg", "c.jpg"});
    Catalogue.cursor = 0;
    for (int i = 0; i < c.picked; ++i) PickSequential();
    ImageCatalogue rebuilt = Sorted(c.after);
    SwapInCatalogue(rebuilt);
    PickSequential();
    EXPECT_STREQ(CurrentPath, c.next) << c.picked << " shown, then " << c.after.size() << " pictures";
  }
  ReleaseCatalogue();
}

}  // namespace
