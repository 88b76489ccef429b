// The plain-text source of a help file and its reader.
//
// Markup, one directive per line:
//   # ...                   a comment
//   @title TEXT             the help file's title (the viewer's caption)
//   @copyright TEXT         the copyright line (optional)
//   @topic CONTEXT TITLE    starts a topic; CONTEXT is its context name
//                           (letters, digits, "." and "_"); the first topic
//                           is the contents topic; TITLE is also its heading
//   @keywords K1; K2; ...   keywords (letters, digits, blanks) for the
//                           current topic
// Other lines are paragraph text: consecutive lines join with a blank, and
// an empty line ends a paragraph.
#pragma once
#include <string>
#include <vector>

struct HelpTopic {
  std::string context;
  std::string title;
  std::vector<std::string> keywords;
  std::vector<std::string> paragraphs;
};

struct HelpSource {
  std::string title;
  std::string copyright;
  std::vector<HelpTopic> topics;
};

// Reads the source; false with a message (file and line) on a mistake.
bool ReadHelpSource(const std::string& text, const std::string& name, HelpSource& source, std::string& error);
