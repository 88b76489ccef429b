/*
 * Reads the Exif Orientation value and turns pixel data upright by it. ExifTiff gives
 * bounds-checked 16- and 32-bit reads in the segment's byte order; OpenExifTiff fills it in after
 * checking the header, the II or MM mark, the value 42 and the first directory's offset, and
 * FindExifField scans a directory's 12-byte entries for a tag. For copying, StepsOf reduces each
 * orientation to a start offset and per-column and per-row byte steps in the stored picture, which
 * CopyOrientedRows walks for any band of rows of a rectangle.
 */
#include "imagelib/exif_orientation.h"

#include <cstring>

#include "imagelib/exif_tiff.h"

namespace {

constexpr uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr size_t kTiffStart = sizeof kExifHeader;
constexpr uint16_t kOrientationTag = 0x0112;

}  // namespace

bool ExifTiff::Read16(size_t at, uint16_t* value) const {
  // Testing at > length first keeps length - at from wrapping.
  if (at > length || length - at < 2) return false;
  *value = bigEndian ? static_cast<uint16_t>(data[at] << 8 | data[at + 1])
                     : static_cast<uint16_t>(data[at] | data[at + 1] << 8);
  return true;
}

bool ExifTiff::Read32(size_t at, uint32_t* value) const {
  uint16_t first, second;
  if (!Read16(at, &first) || !Read16(at + 2, &second)) return false;
  *value = bigEndian ? static_cast<uint32_t>(first) << 16 | second : static_cast<uint32_t>(second) << 16 | first;
  return true;
}

bool OpenExifTiff(const uint8_t* segment, size_t length, ExifTiff* tiff) {
  if (!segment || length < kTiffStart + 8 || std::memcmp(segment, kExifHeader, kTiffStart) != 0) return false;
  const uint8_t* data = segment + kTiffStart;
  *tiff = {data, length - kTiffStart, false, 0};
  if (data[0] == 'M' && data[1] == 'M') {
    tiff->bigEndian = true;
  } else if (data[0] != 'I' || data[1] != 'I') {
    return false;
  }
  uint16_t magic;
  return tiff->Read16(2, &magic) && magic == 42 && tiff->Read32(4, &tiff->firstDirectory);
}

bool FindExifField(const ExifTiff& tiff, uint32_t directory, uint16_t tag, ExifField* field) {
  uint16_t entries;
  if (!tiff.Read16(directory, &entries)) return false;
  for (uint32_t i = 0; i < entries; ++i) {
    // directory + 2 + 12 i stays far below 2^32 as the reads are bounded by
    // the segment's length, at most 65533 bytes.
    const size_t entry = static_cast<size_t>(directory) + 2 + 12 * static_cast<size_t>(i);
    uint16_t entryTag;
    if (!tiff.Read16(entry, &entryTag) || !tiff.Read16(entry + 2, &field->type) ||
        !tiff.Read32(entry + 4, &field->count) || entry + 12 > tiff.length) {
      return false;
    }
    if (entryTag != tag) continue;
    // The value field, holding the value itself when it fits in 4 bytes and otherwise an offset
    // from the TIFF start.
    field->valueAt = entry + 8;
    return true;
  }
  return false;
}

int32_t ExifOrientation(const uint8_t* segment, size_t length) {
  ExifTiff tiff;
  ExifField field;
  uint16_t value;
  if (!OpenExifTiff(segment, length, &tiff) || !FindExifField(tiff, tiff.firstDirectory, kOrientationTag, &field) ||
      !tiff.Read16(field.valueAt, &value)) {
    return 1;
  }
  // A SHORT value sits in the field's first two bytes, where it was read from; a wrong type or
  // count also gives 1.
  return field.type == kExifShortType && field.count == 1 && value >= 1 && value <= 8 ? value : 1;
}

void OrientedSize(int32_t orientation, int32_t width, int32_t height, int32_t* orientedWidth, int32_t* orientedHeight) {
  const bool across = orientation >= 5 && orientation <= 8;
  *orientedWidth = across ? height : width;
  *orientedHeight = across ? width : height;
}

OrientedSteps StepsOf(int32_t orientation, int32_t width, int32_t height) {
  const ptrdiff_t pixel = 3, row = 3 * static_cast<ptrdiff_t>(width);
  const ptrdiff_t right = pixel * (width - 1), bottom = row * (height - 1);
  switch (orientation) {
    case 2: return {right, -pixel, row};
    case 3: return {bottom + right, -pixel, -row};
    case 4: return {bottom, pixel, -row};
    case 5: return {0, row, pixel};
    // E.g. a stored picture 4 wide and 2 tall (row 12, bottom 12): turned (0,0) is stored (0,1) at
    // byte 12, and turned (1,0) is stored (0,0) at 12 - 12 = 0, so the turned top row reads the
    // stored left column bottom-up.
    case 6: return {bottom, -row, pixel};
    case 7: return {bottom + right, -row, -pixel};
    case 8: return {right, row, -pixel};
    default: return {0, pixel, row};
  }
}

void CopyOrientedRows(const uint8_t* in, int32_t width, int32_t height, int32_t orientation, int32_t left,
                      int32_t top, int32_t copyWidth, uint8_t* out, int32_t firstRow, int32_t endRow) {
  const OrientedSteps steps = StepsOf(orientation, width, height);
  // Moves the start to the rectangle's corner, so x and y below count from it.
  const uint8_t* origin = in + steps.origin + left * steps.column + top * steps.row;
  auto copy = [&](int32_t x, int32_t y) {
    std::memcpy(out + 3 * (static_cast<size_t>(y) * copyWidth + x), origin + x * steps.column + y * steps.row, 3);
  };
  if (orientation >= 5 && orientation <= 8) {
    // A quarter turn or a diagonal mirror: a source row becomes an output
    // column, so walk the band's columns to read the source along its rows.
    for (int32_t x = 0; x < copyWidth; ++x) {
      for (int32_t y = firstRow; y < endRow; ++y) copy(x, y);
    }
  } else {
    for (int32_t y = firstRow; y < endRow; ++y) {
      for (int32_t x = 0; x < copyWidth; ++x) copy(x, y);
    }
  }
}

void OrientRows(const uint8_t* in, int32_t width, int32_t height, int32_t orientation, uint8_t* out, int32_t firstRow,
                int32_t endRow) {
  int32_t w, h;
  OrientedSize(orientation, width, height, &w, &h);
  // An end past the turned height is cut to it.
  CopyOrientedRows(in, width, height, orientation, 0, 0, w, out, firstRow, endRow < h ? endRow : h);
}
