// The replay runner's command line:
//
//   zanvelt-replay [--dir DIR] [--start title|new|continue] [--input FILE]
//                  [--frames N] [--trace FILE] [--shot N=FILE.png]... [--seed S]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace replay {

enum class StartScene {
  Title,     // as the game starts
  NewGame,   // a play scene starting afresh
  Continue   // a play scene continued from "save.dat"
};

struct ShotRequest {
  std::int64_t frame;  // the picture shown after this frame, 1 or more
  std::string path;
};

struct ReplayOptions {
  std::string dir;        // the game's working folder; empty: the current one
  StartScene start = StartScene::Title;
  std::string inputPath;  // empty: nothing is held
  std::optional<std::int64_t> frames;  // unset: until the script ends
  std::string tracePath;  // empty: no trace
  std::vector<ShotRequest> shots;
  std::uint32_t seed = 1;
};

enum class ParseOutcome {
  Run,   // options filled in
  Help,  // --help: show the usage and stop
  Error  // error holds a one-line message
};

// Parses the arguments after the program name. Only the text of the
// arguments is checked here; files and folders are looked at when the run
// starts.
ParseOutcome parseReplayArguments(const std::vector<std::string>& args, ReplayOptions& options, std::string& error);

// The usage text for --help.
const char* replayUsage();

}  // namespace replay
