#include "saver/photo_caption.h"

#include <string>

#include "imagelib/exif_date.h"
#include "saver/caption_line.h"
#include "saver/current_path.h"
#include "saver/path_text.h"
#include "saver/path_text_win.h"
#include "saver/picture_formats.h"

namespace {

// How much of a photo's start is read for its Exif segment: the segment
// holds at most 64 KB and comes right after the start marker, perhaps after
// a JFIF segment.
constexpr DWORD kExifSearchBytes = 70 * 1024;
// The caption's text height: 1/45 of the screen's, 16 pixels at least.
constexpr int32_t kScreenHeightsPerLine = 45;
constexpr int32_t kSmallestTextHeight = 16;
// Room left beside the text at each end of the bar, and above and below it.
constexpr int32_t kMargin = 8;
constexpr int32_t kPadding = 2;

bool ExifTaken(const char* path, SYSTEMTIME* taken) {
  if (FileTypeOf(path) != FileType::Jpeg) return false;
  HANDLE file = OpenExistingPath(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string start(kExifSearchBytes, '\0');
  DWORD read = 0;
  const bool ok = GetFileType(file) == FILE_TYPE_DISK && ReadFile(file, &start[0], kExifSearchBytes, &read, nullptr);
  CloseHandle(file);
  const uint8_t* segment = nullptr;
  size_t length = 0;
  ExifDate date;
  const auto* bytes = reinterpret_cast<const uint8_t*>(start.data());
  if (!ok || !FindExifSegment(bytes, read, &segment, &length) || !ExifDateTaken(segment, length, &date)) return false;
  *taken = SYSTEMTIME{};
  taken->wYear = static_cast<WORD>(date.year);
  taken->wMonth = static_cast<WORD>(date.month);
  taken->wDay = static_cast<WORD>(date.day);
  taken->wHour = static_cast<WORD>(date.hour);
  taken->wMinute = static_cast<WORD>(date.minute);
  taken->wSecond = static_cast<WORD>(date.second);
  return true;
}

bool LastWritten(const char* path, SYSTEMTIME* written) {
  FILETIME utc, local;
  return LastWriteTimeOf(path, &utc) && FileTimeToLocalFileTime(&utc, &local) && FileTimeToSystemTime(&local, written);
}

std::string Formatted(const SYSTEMTIME& time) {
  char date[80] = "", clock[80] = "";
  if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, sizeof date)) return "";
  if (!GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, sizeof clock)) return date;
  return std::string(date) + " " + clock;
}

}  // namespace

void PhotoCaptionText(const char* path, char* text, int32_t size) {
  char full[kCurrentPathSize];
  const char* source = FullPathOf(path, full, sizeof full) ? full : path;
  const CaptionParts parts = SplitPicturePath(TextBody(source));
  SYSTEMTIME time;
  std::string taken = ExifTaken(path, &time) || LastWritten(path, &time) ? Formatted(time) : "";
  // A path in UTF-8 makes the whole caption UTF-8, the date in the user's
  // code page included.
  const std::string mark = IsUtf8Text(source) ? std::string(1, kUtf8Mark) : std::string();
  if (!mark.empty()) taken = Utf8TextOf(taken.c_str());
  lstrcpynA(text, (mark + parts.name + "\n" + parts.folder + "\n" + taken).c_str(), size);
}

HFONT CreateCaptionFont(int32_t screenHeight) {
  LOGFONTA font = {};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  const int32_t height = screenHeight / kScreenHeightsPerLine;
  font.lfHeight = -(height > kSmallestTextHeight ? height : kSmallestTextHeight);
  font.lfWidth = 0;
  return CreateFontIndirectA(&font);
}

void DrawPhotoCaption(HDC dc, const EffectTarget& target) {
  // A caption in UTF-8 keeps its mark before every text it is measured and
  // drawn as.
  const std::string mark = IsUtf8Text(target.caption) ? std::string(1, kUtf8Mark) : std::string();
  const std::string text = TextBody(target.caption);
  const size_t first = text.find('\n'), second = first == std::string::npos ? first : text.find('\n', first + 1);
  CaptionParts parts;
  parts.utf8 = !mark.empty();
  parts.name = text.substr(0, first);
  if (second != std::string::npos) {
    parts.folder = text.substr(first + 1, second - first - 1);
    parts.taken = text.substr(second + 1);
  }
  HFONT font = CreateCaptionFont(target.height);
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  const auto measure = [dc, &mark](const std::string& line) {
    const std::string text = mark + line;
    return static_cast<int32_t>(PathTextExtent(dc, text.c_str(), static_cast<int>(text.size())).cx);
  };
  const std::string line = mark + FitCaptionLine(parts, target.width - 2 * kMargin, measure);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  RECT bar;
  SetRect(&bar, 0, 0, target.width, metrics.tmHeight + 2 * kPadding);
  FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawPathText(dc, line.c_str(), static_cast<int>(line.size()), &bar,
               DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  if (font) {
    SelectObject(dc, previous);
    DeleteObject(font);
  }
}
