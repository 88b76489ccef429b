/*
 * Splits the platform's command line into a saver mode and an optional window handle:
 * SkipProgramName drops the program's own name, then ParseSaverCommand reads the first letter
 * after any blanks, dashes and slashes and, for some modes, the digits that follow.
 */
#include "host/command_line.h"

namespace {

const char* SkipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

}  // namespace

const char* SkipProgramName(const char* commandLine) {
  const char* p = commandLine;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    // An unclosed quote runs to the end of the string, so nothing is left to parse.
    if (*p == '"') ++p;
  } else {
    while (*p && *p != ' ') ++p;
  }
  return SkipBlanks(p);
}

uint32_t ParseWindowHandle(const char*& text) {
  uint32_t value = 0;
  while (*text >= '0' && *text <= '9') {
    value = value * 10u + static_cast<uint32_t>(*text - '0');
    ++text;
  }
  return value;
}

SaverCommand ParseSaverCommand(const char* args) {
  const char* p = args;
  while (*p == ' ' || *p == '-' || *p == '/') ++p;
  // Only the first letter decides, so "/scr" still selects full screen and an empty rest selects
  // configuration without a parent.
  switch (*p) {
    case '\0':
      return {SaverMode::ConfigureNoParent, 0};
    case 's':
    case 'S':
      return {SaverMode::FullScreen, 0};
    case 'p':
    case 'P':
    case 'l':
    case 'L':
      // Blanks may separate the letter from the handle: "/p 1234" yields 1234.
      p = SkipBlanks(p + 1);
      return {SaverMode::Preview, ParseWindowHandle(p)};
    case 'c':
    case 'C':
      // Only a handle right after a colon counts; "/c 1234" means the
      // foreground window.
      if (p[1] == ':') {
        p += 2;
        return {SaverMode::Configure, ParseWindowHandle(p)};
      }
      return {SaverMode::Configure, 0};
    case 'a':
    case 'A':
      p = SkipBlanks(p + 1);
      return {SaverMode::ChangePassword, ParseWindowHandle(p)};
    default:
      // Any other letter, such as "/x", gives Invalid with handle 0.
      return {SaverMode::Invalid, 0};
  }
}
