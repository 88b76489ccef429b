/*
 * Builds test inputs. EncodeJpeg compresses raw samples with libjpeg into memory, and the Exif
 * builders write little- or big-endian TIFF data into APP1 payloads with a fixed layout that the
 * tests' byte offsets depend on. WithApp1 places such a payload in front of an encoded file.
 * PutBytes does every multi-byte write, so each field follows the chosen byte order.
 */
#include "tests/unit/jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

Bytes EncodeJpeg(const JpegSpec& spec, const Bytes& pixels) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  // libjpeg's standard error manager ends the process on a fatal error, so an encoding failure
  // does not come back here.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(spec.width);
  cinfo.image_height = static_cast<JDIMENSION>(spec.height);
  cinfo.input_components = spec.components;
  cinfo.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : spec.components == 3 ? JCS_RGB : JCS_CMYK;
  // The defaults depend on in_color_space, so it is set first. The sampling and colour-space
  // changes after this call override those defaults.
  jpeg_set_defaults(&cinfo);
  if (spec.components == 4) jpeg_set_colorspace(&cinfo, spec.ycck ? JCS_YCCK : JCS_CMYK);
  jpeg_set_quality(&cinfo, spec.quality, TRUE);
  // Full-resolution chroma keeps the colours of tiny pictures exact enough.
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  if (spec.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(spec.width) * spec.components;
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows are top first, each width * components bytes. libjpeg's row type is non-const, hence
    // the cast.
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The encoded bytes are copied out before the memory buffer from jpeg_mem_dest is released with
  // free.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

namespace {

void PutBytes(Bytes& out, uint32_t value, int bytes, bool bigEndian) {
  // Writes the low bytes of value, most significant first when big-endian. For example, 26 in 4
  // bytes is 1A 00 00 00 little-endian and 00 00 00 1A big-endian.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * (bigEndian ? bytes - 1 - i : i))));
}

}  // namespace

Bytes ExifSegment(bool bigEndian, const std::vector<ExifEntry>& entries) {
  Bytes out = {'E', 'x', 'i', 'f', 0, 0};
  out.push_back(bigEndian ? 'M' : 'I');
  out.push_back(bigEndian ? 'M' : 'I');
  PutBytes(out, 42, 2, bigEndian);
  PutBytes(out, 8, 4, bigEndian);
  PutBytes(out, static_cast<uint32_t>(entries.size()), 2, bigEndian);
  for (const ExifEntry& e : entries) {
    PutBytes(out, e.tag, 2, bigEndian);
    PutBytes(out, e.type, 2, bigEndian);
    PutBytes(out, e.count, 4, bigEndian);
    // The value fills the first two bytes of the four-byte value field. That is where a short held
    // in place sits in either byte order, and anything above 16 bits is cut off.
    PutBytes(out, e.value, 2, bigEndian);
    PutBytes(out, 0, 2, bigEndian);
  }
  PutBytes(out, 0, 4, bigEndian);  // no next directory
  return out;
}

Bytes ExifSegmentWithDate(const std::string& text, bool bigEndian, uint16_t type, uint32_t count) {
  Bytes out = {'E', 'x', 'i', 'f', 0, 0};
  out.push_back(bigEndian ? 'M' : 'I');
  out.push_back(bigEndian ? 'M' : 'I');
  PutBytes(out, 42, 2, bigEndian);
  PutBytes(out, 8, 4, bigEndian);
  // The first directory at 8: one entry and the next-directory link.
  PutBytes(out, 1, 2, bigEndian);
  PutBytes(out, 0x8769, 2, bigEndian);
  PutBytes(out, 4, 2, bigEndian);
  PutBytes(out, 1, 4, bigEndian);
  // Each directory is a 2-byte count, 12 bytes per entry and a 4-byte link. That is 18 bytes, so
  // the directory at 8 ends at 26, where the Exif directory starts.
  PutBytes(out, 26, 4, bigEndian);
  PutBytes(out, 0, 4, bigEndian);
  // The Exif directory at 26: one entry whose text lies at 44.
  PutBytes(out, 1, 2, bigEndian);
  PutBytes(out, 0x9003, 2, bigEndian);
  PutBytes(out, type, 2, bigEndian);
  PutBytes(out, count, 4, bigEndian);
  // The Exif directory likewise takes 26 + 18 = 44 bytes, so the text follows directly. A
  // 19-character date plus its NUL matches the default count of 20.
  PutBytes(out, 44, 4, bigEndian);
  PutBytes(out, 0, 4, bigEndian);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return out;
}

Bytes WithApp1(const Bytes& jpeg, const Bytes& segment) {
  Bytes out = {0xFF, 0xD8, 0xFF, 0xE1};
  // A JPEG segment length counts its own two bytes and is always big-endian. The input's first two
  // bytes, its start marker, are dropped because one was written above.
  PutBytes(out, static_cast<uint32_t>(segment.size() + 2), 2, true);
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}
