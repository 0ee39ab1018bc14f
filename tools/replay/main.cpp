// zanvelt-replay: runs the game headless from an input script; see
// replay_run.h and replay_options.h for what it does and its command line.
#include <iostream>
#include <string>
#include <vector>

#include "replay/replay_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return replay::replayMain(args, std::cout, std::cerr, replay::PlatformStart::Start);
}
