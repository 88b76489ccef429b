/*
 * Checks how the screen saver's command text is read: the mode switch with its optional window
 * handle, the decimal handle reader that wraps, and skipping the program name at the start of the
 * full command line.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

namespace {

struct CommandCase {
  const char* args;
  SaverMode mode;
  uint32_t handle;
};

class SaverCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SaverCommandTest, ReadsModeAndHandle) {
  const CommandCase& c = GetParam();
  SaverCommand command = ParseSaverCommand(c.args);
  EXPECT_EQ(command.mode, c.mode) << c.args;
  EXPECT_EQ(command.handle, c.handle) << c.args;
}

// Leading '/' and '-' are skipped and the letter's case is ignored. No switch at all means
// configuring without a parent, and an unknown letter is Invalid. For p, l and a, the handle is
// the digits after any blanks, up to the first non-digit.
INSTANTIATE_TEST_SUITE_P(
    Switches, SaverCommandTest,
    ::testing::Values(CommandCase{"", SaverMode::ConfigureNoParent, 0},
                      CommandCase{"   ", SaverMode::ConfigureNoParent, 0},
                      CommandCase{"/s", SaverMode::FullScreen, 0}, CommandCase{"-S", SaverMode::FullScreen, 0},
                      CommandCase{"s", SaverMode::FullScreen, 0}, CommandCase{" -/s", SaverMode::FullScreen, 0},
                      CommandCase{"/p 1234", SaverMode::Preview, 1234},
                      CommandCase{"/l 1234", SaverMode::Preview, 1234},
                      CommandCase{"/P1234", SaverMode::Preview, 1234},
                      CommandCase{"/p   77x", SaverMode::Preview, 77}, CommandCase{"/p", SaverMode::Preview, 0},
                      CommandCase{"/p abc", SaverMode::Preview, 0},
                      // The handle counts only right after a colon.
                      CommandCase{"/c:1234", SaverMode::Configure, 1234},
                      CommandCase{"/c 1234", SaverMode::Configure, 0},
                      CommandCase{"/C:", SaverMode::Configure, 0}, CommandCase{"c", SaverMode::Configure, 0},
                      CommandCase{"/a 55", SaverMode::ChangePassword, 55},
                      CommandCase{"/A", SaverMode::ChangePassword, 0},
                      CommandCase{"/x", SaverMode::Invalid, 0}, CommandCase{"/1", SaverMode::Invalid, 0},
                      CommandCase{"?", SaverMode::Invalid, 0}));

TEST(WindowHandle, WrapsInsteadOfOverflowing) {
  const char* text = "99999999999";  // 99999999999 mod 2^32
  EXPECT_EQ(ParseWindowHandle(text), 99999999999ull % 4294967296ull);
  // The reader advances the passed pointer past every digit it used.
  EXPECT_EQ(*text, '\0');
}

TEST(ProgramName, SkipsQuotedOrPlainNameAndTheBlanksAfterIt) {
  EXPECT_STREQ(SkipProgramName("\"C:\\Program Files\\Pictavo.scr\"  /s"), "/s");
  EXPECT_STREQ(SkipProgramName("C:\\WINDOWS\\PICTAVO.SCR /p 123"), "/p 123");
  EXPECT_STREQ(SkipProgramName("pictavo.scr"), "");
  // An opening quote with no closing one takes the rest of the text as the name.
  EXPECT_STREQ(SkipProgramName("\"unterminated /s"), "");
  EXPECT_STREQ(SkipProgramName(""), "");
}

}  // namespace
