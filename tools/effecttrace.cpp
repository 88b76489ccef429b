// effecttrace: runs one transition pattern through a canvas that records
// every call, and prints the calls one per line.
//
//   effecttrace [--wipe] [--seed S] [--quit-at K] N W H
//
// N is the pattern (0 to 40), W x H the target. --wipe runs the clearing wipe
// of that number instead of the reveal; --seed sets the Random15 state first
// (default 1); --quit-at K makes the K-th check and every later one report a
// quit. The lines are "copy X Y W H", "slide DX DY W H SX SY", "fill X Y W H",
// "pause MS", "check" and "check quit"; the last line is "draws D", the
// number of Random15 draws made.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "effects/patterns.h"
#include "effects/random15.h"
#include "effects/recording_canvas.h"

namespace {

const char kUsage[] =
    "usage: effecttrace [--wipe] [--seed S] [--quit-at K] N W H\n"
    "  N        pattern number, 0 to 40\n"
    "  W H      target size in pixels, 1 to 100000 each\n"
    "  --wipe   the clearing wipe of number N instead of the reveal\n"
    "  --seed   the Random15 state before the run (default 1)\n"
    "  --quit-at K  the K-th check and every later one report a quit\n";

bool ParseNumber(const char* text, long long low, long long high, long long* value) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno || end == text || *end || v < low || v > high) return false;
  *value = v;
  return true;
}

int Usage(const char* message) {
  std::fprintf(stderr, "effecttrace: %s\n%s", message, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool wipe = false;
  long long seed = 1, quitAt = 0;
  long long numbers[3];
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wipe") == 0) {
      wipe = true;
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      if (++i == argc || !ParseNumber(argv[i], 0, 0xFFFFFFFFLL, &seed)) return Usage("--seed takes 0 to 4294967295");
    } else if (std::strcmp(argv[i], "--quit-at") == 0) {
      if (++i == argc || !ParseNumber(argv[i], 1, 1LL << 40, &quitAt)) return Usage("--quit-at takes a count from 1");
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (positional < 3) {
      const long long high = positional == 0 ? kEffectCount : 100000;
      const long long low = positional == 0 ? 0 : 1;
      if (!ParseNumber(argv[i], low, high, &numbers[positional])) return Usage("N must be 0 to 40, W and H 1 to 100000");
      ++positional;
    } else {
      return Usage("too many arguments");
    }
  }
  if (positional != 3) return Usage("N, W and H are needed");

  CallLog log;
  log.quitAt = static_cast<int>(quitAt > 0x7FFFFFFF ? 0x7FFFFFFF : quitAt);
  SeedRandom15(static_cast<uint32_t>(seed));
  const uint64_t drawsBefore = Random15Draws();
  RecordingCanvas reveal(log);
  RecordingWipeCanvas fill(log);
  Canvas& canvas = wipe ? static_cast<Canvas&>(fill) : reveal;
  RunPattern(static_cast<int>(numbers[0]), canvas, static_cast<int>(numbers[1]), static_cast<int>(numbers[2]));

  std::string out;
  for (const CanvasCall& call : log.calls) out += FormatCall(call) + "\n";
  std::fputs(out.c_str(), stdout);
  std::printf("draws %llu\n", static_cast<unsigned long long>(Random15Draws() - drawsBefore));
  return 0;
}
