// The TIFF structure inside an Exif segment (APP1), read in its byte order
// with every read checked against the segment's end: shared by the readers
// of single Exif tags.
#pragma once
#include <cstddef>
#include <cstdint>

struct ExifTiff {
  const uint8_t* data;  // the TIFF header's first byte
  size_t length;
  bool bigEndian;
  uint32_t firstDirectory;

  bool Read16(size_t at, uint16_t* value) const;
  bool Read32(size_t at, uint32_t* value) const;
};

// One directory entry: its type, its count and where its value field lies
// (the value itself for up to 4 bytes, else the value's offset).
struct ExifField {
  uint16_t type;
  uint32_t count;
  size_t valueAt;
};

constexpr uint16_t kExifAsciiType = 2;
constexpr uint16_t kExifShortType = 3;
constexpr uint16_t kExifLongType = 4;

// The TIFF header of a segment's bytes (those after its length field,
// starting "Exif\0\0"); false when they hold none.
bool OpenExifTiff(const uint8_t* segment, size_t length, ExifTiff* tiff);
// The entry of the tag in the directory at offset directory; false when the
// directory has none, or any of it lies outside the bytes.
bool FindExifField(const ExifTiff& tiff, uint32_t directory, uint16_t tag, ExifField* field);
