// When a photo was taken, from its Exif segment (APP1): DateTimeOriginal
// (tag 0x9003 in the Exif directory that tag 0x8769 of the first directory
// leads to), "YYYY:MM:DD HH:MM:SS".
#pragma once
#include <cstddef>
#include <cstdint>

struct ExifDate {
  int32_t year;    // 1601 to 9999, as the system's file times can hold
  int32_t month;   // 1 to 12
  int32_t day;     // 1 to the month's length
  int32_t hour;    // 0 to 23
  int32_t minute;  // 0 to 59
  int32_t second;  // 0 to 59
};

// The segment's bytes (those after its length field, starting "Exif\0\0").
// False for a segment without the tag, a value that is not ASCII text of 20
// characters (the last a NUL), in another form, or out of range, and for
// anything that lies outside the bytes.
bool ExifDateTaken(const uint8_t* segment, size_t length, ExifDate* date);

// The bytes of the first APP1 segment that holds Exif data in the start of a
// JPEG file (after its length field), as far as the start holds it; false
// when the start is no JPEG file or has no such segment before its picture.
bool FindExifSegment(const uint8_t* start, size_t length, const uint8_t** segment, size_t* segmentLength);
