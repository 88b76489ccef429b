// The picture formats the saver reads, in one table: which extensions name
// them, which settings key lets the folder scan list them, and which reader
// and probe take them (saver/picture_reader.h). JPEG and BMP by the names the
// settings dialog offers; with "allformats" also JPEGs named .jpeg, .jpe or
// .jfif, and every extension the system's own codecs take.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "saver/settings.h"

enum class FileType { Jpeg, Bmp, Codec, Other };

// The system codecs' extensions (lower case, with their dot) and whether
// "allformats" is on, for the process: set before a scan or a show starts,
// read by the threads that scan and decode afterwards.
void SetExtraFormats(bool on, const std::vector<std::string>& codecExtensions);
bool ExtraFormatsOn();
const std::vector<std::string>& CodecExtensions();

// The format a path names, by its extension compared without regard to case
// (the extra formats only when they are on).
FileType FileTypeOf(const char* path);
// Whether the folder scan lists the file: its format known and the format's
// settings key ("jpg", "bmp") on; the codecs' formats with "allformats".
bool ListedFormat(const char* name, const SaverSettings& settings);

// ".png,.PNG;.apng" as a codec states its extensions: each one lower case,
// with its dot, once; empty items and ones without a dot are dropped.
std::vector<std::string> ParseExtensionList(const std::string& text);
