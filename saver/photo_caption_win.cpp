#include "saver/photo_caption.h"

#include <string>

#include "imagelib/exif_date.h"
#include "saver/caption_line.h"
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
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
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

// FindFirstFileA rather than GetFileAttributesExA, which Windows 95 lacks.
bool LastWritten(const char* path, SYSTEMTIME* written) {
  WIN32_FIND_DATAA data;
  HANDLE found = FindFirstFileA(path, &data);
  if (found == INVALID_HANDLE_VALUE) return false;
  FindClose(found);
  FILETIME local;
  return FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, written);
}

std::string Formatted(const SYSTEMTIME& time) {
  char date[80] = "", clock[80] = "";
  if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, sizeof date)) return "";
  if (!GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, sizeof clock)) return date;
  return std::string(date) + " " + clock;
}

}  // namespace

void PhotoCaptionText(const char* path, char* text, int32_t size) {
  char full[MAX_PATH];
  const DWORD fullLength = GetFullPathNameA(path, sizeof full, full, nullptr);
  const CaptionParts parts = SplitPicturePath(fullLength > 0 && fullLength < sizeof full ? full : path);
  SYSTEMTIME time;
  const std::string taken = ExifTaken(path, &time) || LastWritten(path, &time) ? Formatted(time) : "";
  lstrcpynA(text, (parts.name + "\n" + parts.folder + "\n" + taken).c_str(), size);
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
  const std::string text = target.caption;
  const size_t first = text.find('\n'), second = first == std::string::npos ? first : text.find('\n', first + 1);
  CaptionParts parts;
  parts.name = text.substr(0, first);
  if (second != std::string::npos) {
    parts.folder = text.substr(first + 1, second - first - 1);
    parts.taken = text.substr(second + 1);
  }
  HFONT font = CreateCaptionFont(target.height);
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  const auto measure = [dc](const std::string& line) {
    SIZE extent = {};
    GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    return static_cast<int32_t>(extent.cx);
  };
  const std::string line = FitCaptionLine(parts, target.width - 2 * kMargin, measure);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  RECT bar;
  SetRect(&bar, 0, 0, target.width, metrics.tmHeight + 2 * kPadding);
  FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawTextA(dc, line.c_str(), static_cast<int>(line.size()), &bar,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  if (font) {
    SelectObject(dc, previous);
    DeleteObject(font);
  }
}
