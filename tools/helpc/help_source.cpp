#include "tools/helpc/help_source.h"

#include <sstream>

namespace {

// Strips blanks, tabs and carriage returns from both ends, so CRLF files read like LF ones, and an
// all-blank line becomes empty.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool ValidContext(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool ValidKeyword(const std::string& keyword) {
  if (keyword.empty()) return false;
  for (char c : keyword) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool ReadHelpSource(const std::string& text, const std::string& name, HelpSource& source, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  std::string paragraph;
  int number = 0;
  // Returns false so that a check can simply return fail(...); number is the line just read,
  // counted from 1.
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  // Appends to the last topic, so it is only called once a topic exists; an empty paragraph is
  // dropped, so a run of blank lines adds nothing.
  auto endParagraph = [&] {
    if (!paragraph.empty()) source.topics.back().paragraphs.push_back(paragraph);
    paragraph.clear();
  };
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    // A comment line is skipped without ending the paragraph, so the text lines around it join
    // into one paragraph.
    if (!line.empty() && line[0] == '#') continue;
    if (!line.empty() && line[0] == '@') {
      const size_t space = line.find(' ');
      const std::string directive = line.substr(0, space);
      const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
      if (directive == "@title") {
        source.title = rest;
      } else if (directive == "@copyright") {
        source.copyright = rest;
      } else if (directive == "@topic") {
        if (!source.topics.empty()) endParagraph();
        // '@topic intro Getting started' gives context 'intro' and title 'Getting started'; a
        // context with no title leaves the title empty, which the check below refuses.
        const size_t split = rest.find(' ');
        HelpTopic topic;
        topic.context = rest.substr(0, split);
        topic.title = split == std::string::npos ? "" : Trim(rest.substr(split));
        if (!ValidContext(topic.context)) return fail("context names use only letters, digits, '.' and '_'");
        if (topic.title.empty() || topic.title.size() >= 128) return fail("a topic needs a title under 128 characters");
        source.topics.push_back(topic);
      } else if (directive == "@keywords") {
        if (source.topics.empty()) return fail("@keywords before the first @topic");
        std::istringstream list(rest);
        std::string keyword;
        // Each piece is trimmed, so 'Fonts; colours' gives 'Fonts' and 'colours'; an empty piece,
        // as in 'a;;b', fails the check.
        while (std::getline(list, keyword, ';')) {
          keyword = Trim(keyword);
          if (!ValidKeyword(keyword)) return fail("keywords use only letters, digits and blanks");
          source.topics.back().keywords.push_back(keyword);
        }
      } else {
        return fail("unknown directive " + directive);
      }
      continue;
    }
    if (line.empty()) {
      if (!source.topics.empty()) endParagraph();
      continue;
    }
    if (source.topics.empty()) return fail("text before the first @topic");
    // Joins wrapped lines with one blank, so the lines 'a' and 'b' make 'a b'.
    paragraph += paragraph.empty() ? line : " " + line;
  }
  // The end of the text closes the last paragraph before the required title and topic are checked.
  if (!source.topics.empty()) endParagraph();
  if (source.title.empty()) return fail("no @title");
  if (source.topics.empty()) return fail("no @topic");
  return true;
}
