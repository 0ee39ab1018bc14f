// The replay runner: the real game, headless, fed by an input script, with no
// pacing. It writes a trace line per frame, saves pictures of chosen frames
// and prints where the game ended:
//
//   ended frame=F scene=title|play|clear|none clock=N
//
// F is the number of frames run; the scene is the one the next frame would
// run (none when the program ended); clock is the play clock, -1 outside play.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "replay/input_script.h"
#include "replay/replay_options.h"

class GameLoop;

namespace replay {

// Exit statuses.
constexpr int ExitRan = 0;
// It ran, but something asked for could not be delivered (a shot or trace
// that could not be written, a shot of a frame the run never reached), or
// the platform did not start.
constexpr int ExitFailed = 1;
// A bad option or input script; nothing ran.
constexpr int ExitBadUsage = 2;

enum class PlatformStart {
  // The game's own start-up, and shutdown at the end: the executable.
  Start,
  // The headless platform is already up in this process (tests). The run
  // puts back the state a new process starts with, then loads the settings
  // and assets as start-up does; the platform stays up afterwards.
  AlreadyRunning,
};

// Runs the game as the options say. Writes the ended line (and nothing else)
// to out and one-line messages to err; returns one of the exit statuses.
// File paths are taken relative to the working folder at the call; the run
// works inside options.dir and returns to that folder at the end.
int runReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err, PlatformStart platformStart);

// The whole command: parses args (after the program name), then runs.
// --help prints the usage to out and returns ExitRan.
int replayMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               PlatformStart platformStart);

// Holds these controls in the headless key state for the next frame, the
// buttons through the keys the settings bind to them; releases every other key.
void holdControls(HeldControls held);

// The trace line (without line end) of the scene that ran frame `frame`,
// as it stands after that frame.
std::string traceLine(std::int64_t frame, const GameLoop& scene);

// Where a run stopped.
struct RunEnd {
  std::int64_t frames = 0;
  const char* scene = "none";
  std::int32_t clock = -1;
};
// The scene's name and clock for the ended line; null is "none".
RunEnd describeScene(std::int64_t frames, const GameLoop* scene);
std::string endedLine(const RunEnd& end);

}  // namespace replay
