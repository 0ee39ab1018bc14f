/*
 * Turns the replay runner's command-line words into ReplayOptions. Each option is matched by exact
 * name from OptionNames and takes the next word as its value. Per-option given flags reject
 * repeats, except --shot, which adds to shots. Parsing stops at the first fault with a one-line
 * message, or returns Help at the first --help or -h found where an option name is expected.
 */
#include "replay/replay_options.h"

#include <limits>

namespace replay {

namespace {

constexpr std::int64_t MostFrames = std::numeric_limits<std::int64_t>::max();
// Seeds must fit 32 bits, though they are parsed as 64.
constexpr std::uint64_t MostSeed = std::numeric_limits<std::uint32_t>::max();

// Digits only, no sign, at most `most`.
bool parseWhole(const std::string& text, std::uint64_t most, std::uint64_t& value) {
  if (text.empty()) return false;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // This tests n * 10 + digit <= most without overflow. With most 4294967295, "4294967296"
    // reaches n 429496729 with digit 6. Since (most - 6) / 10 is 429496728, it is rejected.
    // "4294967295" passes the same test with digit 5.
    if (n > (most - digit) / 10) return false;
    n = n * 10 + digit;
  }
  value = n;
  return true;
}

struct StartName {
  const char* name;
  StartScene scene;
};
constexpr StartName StartNames[] = {
    {"title", StartScene::Title}, {"new", StartScene::NewGame}, {"continue", StartScene::Continue}};

enum class Option { Dir, Start, Input, Frames, Trace, Shot, Seed };
// This must equal the number of Option values: it sizes given, which is indexed by the enum.
constexpr int OptionCount = 7;

struct OptionName {
  const char* name;
  Option option;
};
// Each takes one value; only --shot may be given more than once.
constexpr OptionName OptionNames[] = {
    {"--dir", Option::Dir},     {"--start", Option::Start}, {"--input", Option::Input}, {"--frames", Option::Frames},
    {"--trace", Option::Trace}, {"--shot", Option::Shot},   {"--seed", Option::Seed},
};

}  // namespace

const char* replayUsage() {
  return "usage: zanvelt-replay [--dir DIR] [--start title|new|continue] [--input FILE] [--frames N]\n"
         "                      [--trace FILE] [--shot N=FILE.png]... [--seed S]\n"
         "Runs the game headless from the first scene, with the controls of the input script\n"
         "(lines \"COUNT KEYS\", KEYS \"-\" or letters of UDLRABC), and prints where it ended.\n";
}

ParseOutcome parseReplayArguments(const std::vector<std::string>& args, ReplayOptions& options, std::string& error) {
  // Options are reset first, so fields not given keep the ReplayOptions defaults.
  options = ReplayOptions();
  bool given[OptionCount] = {};

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // This is tested only where a name is expected. In "--input --help", the --help is taken as
    // the input path.
    if (name == "--help" || name == "-h") return ParseOutcome::Help;
    const OptionName* found = nullptr;
    for (const OptionName& entry : OptionNames) {
      if (name == entry.name) found = &entry;
    }
    if (!found) {
      // rfind at position 0 tests whether the word starts with '-', so the message can tell a
      // mistyped option from a stray word.
      error = (name.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") + name + " (see --help)";
      return ParseOutcome::Error;
    }
    const int index = static_cast<int>(found->option);
    if (given[index] && found->option != Option::Shot) {
      error = name + " is given twice";
      return ParseOutcome::Error;
    }
    // The flag is set before the value is checked; on a missing value parsing ends anyway.
    given[index] = true;
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return ParseOutcome::Error;
    }
    // Any next word is taken as the value, even one starting with "--".
    const std::string& value = args[++i];

    switch (found->option) {
      case Option::Dir:
      case Option::Input:
      case Option::Trace: {
        if (value.empty()) {
          error = name + " needs a path, got an empty one";
          return ParseOutcome::Error;
        }
        std::string& path = found->option == Option::Dir     ? options.dir
                            : found->option == Option::Input ? options.inputPath
                                                             : options.tracePath;
        path = value;
        break;
      }
      case Option::Start: {
        bool known = false;
        for (const StartName& entry : StartNames) {
          if (value == entry.name) {
            options.start = entry.scene;
            known = true;
          }
        }
        if (!known) {
          error = "--start must be title, new or continue, got \"" + value + "\"";
          return ParseOutcome::Error;
        }
        break;
      }
      case Option::Frames: {
        std::uint64_t frames = 0;
        if (!parseWhole(value, static_cast<std::uint64_t>(MostFrames), frames)) {
          error = "--frames must be a whole number of frames, 0 or more, got \"" + value + "\"";
          return ParseOutcome::Error;
        }
        // The cast cannot overflow, since parseWhole capped the value at MostFrames.
        options.frames = static_cast<std::int64_t>(frames);
        break;
      }
      case Option::Seed: {
        std::uint64_t seed = 0;
        if (!parseWhole(value, MostSeed, seed)) {
          error = "--seed must be a whole number from 0 to 4294967295, got \"" + value + "\"";
          return ParseOutcome::Error;
        }
        options.seed = static_cast<std::uint32_t>(seed);
        break;
      }
      case Option::Shot: {
        // The split is at the first '=', so a file name may itself contain '='. "120=end.png"
        // gives frame 120 and file "end.png". "=a.png" fails on empty digits, "5=" on the missing
        // file, and "0=a.png" on frame < 1.
        const std::size_t equals = value.find('=');
        std::uint64_t frame = 0;
        if (equals == std::string::npos || equals + 1 == value.size() ||
            !parseWhole(value.substr(0, equals), static_cast<std::uint64_t>(MostFrames), frame) || frame < 1) {
          error = "--shot must be N=FILE, a frame N of 1 or more and a file, got \"" + value + "\"";
          return ParseOutcome::Error;
        }
        options.shots.push_back({static_cast<std::int64_t>(frame), value.substr(equals + 1)});
        break;
      }
    }
  }
  return ParseOutcome::Run;
}

}  // namespace replay
