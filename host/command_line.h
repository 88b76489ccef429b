// The screen-saver command line: which mode the platform asks for, and with
// which window. Pure text handling, so it is tested on literal strings.
#pragma once
#include <cstdint>

enum class SaverMode {
  ConfigureNoParent,  // no argument at all
  Configure,          // "c": the parent after a colon, else the foreground window
  FullScreen,         // "s"
  Preview,            // "p" or "l" with the parent window's handle
  ChangePassword,     // "a" with the parent window's handle
  Invalid,
};

struct SaverCommand {
  SaverMode mode;
  uint32_t handle;  // 0 when none was given
};

// Skips the program's own name (quoted or up to the first blank) and the
// blanks after it.
const char* SkipProgramName(const char* commandLine);

// Reads decimal digits from *text and stops at the first other character;
// a value too long for 32 bits wraps and is then simply not a window.
uint32_t ParseWindowHandle(const char*& text);

SaverCommand ParseSaverCommand(const char* args);
