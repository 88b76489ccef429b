/*
 * Finds the Exif APP1 segment in the start of a JPEG file and reads from it the date a photo was
 * taken. ExifDateTaken opens the segment's TIFF data, follows the Exif-directory pointer of the
 * first directory, finds DateTimeOriginal there, copies its 20 bytes and hands them to ParseDate,
 * which checks the fixed layout and each field's range.
 */
#include "imagelib/exif_date.h"

#include <cstring>

#include "imagelib/exif_tiff.h"

namespace {

constexpr uint16_t kExifDirectoryTag = 0x8769;
constexpr uint16_t kDateTimeOriginalTag = 0x9003;
constexpr uint32_t kDateLength = 20;  // "YYYY:MM:DD HH:MM:SS" and its NUL

// The decimal number of the digits at text[at, at + digits); false for
// anything but digits.
bool Number(const char* text, int at, int digits, int32_t* value) {
  *value = 0;
  for (int i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    *value = *value * 10 + (text[i] - '0');
  }
  return true;
}

int32_t DaysIn(int32_t month, int32_t year) {
  static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 1900 is not a leap year, 2000 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ParseDate(const char* text, ExifDate* date) {
  // Also requires the NUL at index 19, so the text is exactly 19 characters.
  const bool form = text[4] == ':' && text[7] == ':' && text[10] == ' ' && text[13] == ':' && text[16] == ':' &&
                    text[19] == '\0';
  ExifDate d;
  if (!form || !Number(text, 0, 4, &d.year) || !Number(text, 5, 2, &d.month) || !Number(text, 8, 2, &d.day) ||
      !Number(text, 11, 2, &d.hour) || !Number(text, 14, 2, &d.minute) || !Number(text, 17, 2, &d.second)) {
    return false;
  }
  // Day limits follow the month and year, so 2023:02:29 is refused and 2024:02:29 accepted.
  if (d.year < 1601 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.month, d.year) || d.hour > 23 ||
      d.minute > 59 || d.second > 59) {
    return false;
  }
  *date = d;
  return true;
}

}  // namespace

bool ExifDateTaken(const uint8_t* segment, size_t length, ExifDate* date) {
  ExifTiff tiff;
  ExifField pointer, value;
  uint32_t exifDirectory, at;
  // At 20 bytes the text cannot sit in the entry's 4-byte value field, so that field is read as an
  // offset into the TIFF bytes; the offset and length tests keep the copy inside them.
  if (!OpenExifTiff(segment, length, &tiff) || !FindExifField(tiff, tiff.firstDirectory, kExifDirectoryTag, &pointer) ||
      pointer.type != kExifLongType || pointer.count != 1 || !tiff.Read32(pointer.valueAt, &exifDirectory) ||
      !FindExifField(tiff, exifDirectory, kDateTimeOriginalTag, &value) || value.type != kExifAsciiType ||
      value.count != kDateLength || !tiff.Read32(value.valueAt, &at) || at > tiff.length ||
      tiff.length - at < kDateLength) {
    return false;
  }
  char text[kDateLength];
  std::memcpy(text, tiff.data + at, kDateLength);
  return ParseDate(text, date);
}

bool FindExifSegment(const uint8_t* start, size_t length, const uint8_t** segment, size_t* segmentLength) {
  if (!start || length < 4 || start[0] != 0xFF || start[1] != 0xD8) return false;
  size_t at = 2;
  // Marker segments up to the first scan; each is FF, its code, and a
  // length that counts itself.
  while (length - at >= 4 && start[at] == 0xFF) {
    const uint8_t code = start[at + 1];
    if (code == 0xDA || code == 0xD9) return false;
    // Big-endian and counting its own two bytes; e.g. FF E0 00 10 at offset 2 gives size 16, and
    // the next marker is at 2 + 2 + 16 = 20.
    const size_t size = static_cast<size_t>(start[at + 2]) << 8 | start[at + 3];
    if (size < 2) return false;
    const size_t body = at + 4, bodyLength = size - 2;
    if (code == 0xE1 && length - body >= 6 && std::memcmp(start + body, "Exif\0\0", 6) == 0) {
      *segment = start + body;
      *segmentLength = bodyLength < length - body ? bodyLength : length - body;
      return true;
    }
    // Stops when the next marker would lie beyond the bytes given.
    if (length - at - 2 < size) return false;
    at += 2 + size;
  }
  return false;
}
