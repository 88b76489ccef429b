// Writes a WinHelp 3.1 help file: uncompressed topics of plain paragraphs,
// a title, the contents topic, context names, a keyword index and the font
// table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/helpc/help_source.h"

// The context-name hash of WinHelp 3.1 (names of letters, digits, '.', '_').
uint32_t ContextHash(const std::string& name);

// The whole file; false with a message when the source does not fit the
// format (two context names with one hash, a tree over one page).
bool WriteHelpFile(const HelpSource& source, std::vector<uint8_t>& file, std::string& error);
