/*
 * Maps file extensions to picture formats, using a table of the saver's own readers and a
 * process-wide list of codec extensions. SetExtraFormats sets that list and the "allformats" flag,
 * which FileTypeOf and ListedFormat then consult. The table is searched first, and its extensions
 * are kept out of the codec list. Rows marked extra, and every codec extension, count only while
 * the flag is on. ParseExtensionList turns a codec's extension text into the list's form.
 */
#include "saver/picture_formats.h"

#include <algorithm>
#include <cstring>

namespace {

struct FormatRow {
  const char* extension;
  FileType type;
  int32_t SaverSettings::*key;  // the settings key that lets the scan list it
  bool extra;                   // only with "allformats"
};

// JPEG and BMP stay on the saver's own readers whatever the codecs offer.
constexpr FormatRow kFormats[] = {
    {".jpg", FileType::Jpeg, &SaverSettings::jpg, false},  {".bmp", FileType::Bmp, &SaverSettings::bmp, false},
    {".jpeg", FileType::Jpeg, &SaverSettings::jpg, true},  {".jpe", FileType::Jpeg, &SaverSettings::jpg, true},
    {".jfif", FileType::Jpeg, &SaverSettings::jpg, true},
};

bool gExtraOn = false;
std::vector<std::string> gCodecExtensions;

// ASCII letters only: extensions are compared as the system's own are.
void ToLowerAscii(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

std::string LowerExtension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  // No dot, or a slash after the last dot (as in "a.b\name"), means there is no extension.
  if (!dot || std::strpbrk(dot, "\\/")) return "";
  std::string extension = dot;
  ToLowerAscii(extension);
  return extension;
}

const FormatRow* OwnFormat(const std::string& extension) {
  for (const FormatRow& row : kFormats) {
    if (extension == row.extension && (!row.extra || gExtraOn)) return &row;
  }
  return nullptr;
}

bool CodecFormat(const std::string& extension) {
  return gExtraOn && std::find(gCodecExtensions.begin(), gCodecExtensions.end(), extension) != gCodecExtensions.end();
}

}  // namespace

void SetExtraFormats(bool on, const std::vector<std::string>& codecExtensions) {
  gExtraOn = on;
  gCodecExtensions.clear();
  // The own readers' extensions never go to the codecs.
  for (const std::string& extension : codecExtensions) {
    bool own = false;
    // Checked against every row, extra ones included, whether or not the flag is on; the
    // comparison is exact, so the list is expected in lower case.
    for (const FormatRow& row : kFormats) own = own || extension == row.extension;
    if (!own) gCodecExtensions.push_back(extension);
  }
}

bool ExtraFormatsOn() { return gExtraOn; }

const std::vector<std::string>& CodecExtensions() { return gCodecExtensions; }

FileType FileTypeOf(const char* path) {
  const std::string extension = LowerExtension(path);
  if (const FormatRow* row = OwnFormat(extension)) return row->type;
  return CodecFormat(extension) ? FileType::Codec : FileType::Other;
}

bool ListedFormat(const char* name, const SaverSettings& settings) {
  // A name that is its extension alone is no picture's.
  const std::string extension = LowerExtension(name);
  // A name such as ".jpg" is no longer than its extension and is refused.
  if (extension.empty() || std::strlen(name) <= extension.size()) return false;
  // The pointer to member picks the row's key, so ".jpeg" follows the "jpg" setting; only the
  // value 1 lists it.
  if (const FormatRow* row = OwnFormat(extension)) return settings.*(row->key) == 1;
  return CodecFormat(extension);
}

std::vector<std::string> ParseExtensionList(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  // The <= lets a trailing separator give a last, empty item, which is dropped; the break ends the
  // loop after the final item.
  while (at <= text.size()) {
    const size_t end = text.find_first_of(",;", at);
    std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    item.erase(0, item.find_first_not_of(' '));
    // For an item of spaces alone, the first erase empties it; npos + 1 then wraps to 0 and the
    // erase removes nothing more.
    item.erase(item.find_last_not_of(' ') + 1);
    ToLowerAscii(item);
    // " .PNG " becomes ".png"; "png" and "." are dropped, and an item equal after lower-casing to
    // one already kept is skipped.
    if (item.size() > 1 && item[0] == '.' && std::find(out.begin(), out.end(), item) == out.end()) {
      out.push_back(item);
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}
