// The line of a detailed caption ("caption" 1): the picture's file name, the
// folder it is in and when it was taken, fitted to the width of its screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct CaptionParts {
  std::string name;
  std::string folder;
  std::string taken;
  bool utf8 = false;  // the texts are UTF-8, not ANSI
};

// The file name and the folder of a path (the folder without its last
// backslash, kept as "C:\" for a drive's root).
CaptionParts SplitPicturePath(const std::string& path);

// "name   folder   taken" as wide as width at most, by measure: the folder
// first loses its leading folders for "...", then goes; then the date goes;
// a name alone too wide keeps its start (whole characters), with "..." at
// its end.
std::string FitCaptionLine(const CaptionParts& parts, int32_t width,
                           const std::function<int32_t(const std::string&)>& measure);
