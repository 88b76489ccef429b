/*
 * Builds the one-line caption from a picture path. SplitPicturePath cuts it at the last slash into
 * name and folder. FitCaptionLine joins name, folder and date, then shortens the folder from its
 * front until measure says the line fits width. If it still does not fit, the name stands alone,
 * cut short if need be.
 */
#include "saver/caption_line.h"

#include "saver/path_text.h"

namespace {

const char kSeparator[] = "   ";
const char kEllipsis[] = "...";

std::string Join(const std::string& name, const std::string& folder, const std::string& taken) {
  std::string line = name;
  if (!folder.empty()) line += kSeparator + folder;
  if (!taken.empty()) line += kSeparator + taken;
  return line;
}

}  // namespace

CaptionParts SplitPicturePath(const std::string& path) {
  CaptionParts parts;
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) {
    parts.name = path;
    return parts;
  }
  parts.name = path.substr(slash + 1);
  parts.folder = path.substr(0, slash);
  // "C:\x.jpg" gives folder "C:", so its backslash is restored as "C:\".
  if (parts.folder.size() == 2 && parts.folder[1] == ':') parts.folder += '\\';
  return parts;
}

std::string FitCaptionLine(const CaptionParts& parts, int32_t width,
                           const std::function<int32_t(const std::string&)>& measure) {
  // The folder loses its first part each time ("C:", a share's server,
  // or what "..." stands for already), the nearest folders staying longest.
  std::string folder = parts.folder;
  for (;;) {
    const std::string line = Join(parts.name, folder, parts.taken);
    if (measure(line) <= width) return line;
    if (folder.empty()) break;
    // For "C:\a\b\c", first is 2 and next is 4, giving "...\b\c", then "...\c", then empty.
    const size_t first = folder.find_first_of("\\/", 1);
    const size_t next = first == std::string::npos ? first : folder.find_first_of("\\/", first + 1);
    folder = next == std::string::npos ? std::string() : kEllipsis + folder.substr(next);
  }
  if (measure(parts.name) <= width) return parts.name;
  std::string name = parts.name;
  // An empty name still returns "..." even when that is wider than width.
  while (!name.empty() && measure(name + kEllipsis) > width) {
    name.resize(WithoutLastCharacter(name.data(), name.size(), parts.utf8));
  }
  return name + kEllipsis;
}
