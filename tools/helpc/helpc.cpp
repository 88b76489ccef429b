// helpc: the build-time help compiler. Turns the plain-text help source (see
// help_source.h for its markup) into a WinHelp 3.1 file.
//
//   helpc SOURCE.txt OUT.hlp
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/helpc/help_source.h"
#include "tools/helpc/hlp_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: helpc SOURCE.txt OUT.hlp\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "helpc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  HelpSource source;
  std::string error;
  std::vector<uint8_t> file;
  if (!ReadHelpSource(text.str(), argv[1], source, error) || !WriteHelpFile(source, file, error)) {
    std::fprintf(stderr, "helpc: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "helpc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
