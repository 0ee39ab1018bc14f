// zanvelt-mapc: compiles the world text into the map picture and dumps map
// pictures back into text. See mapc_tool.h for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "mapc/mapc_tool.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Only a dump reads pictures; compiling needs no platform at all.
  const bool dumping = !args.empty() && args[0] == "dump";
  const bool platformStarted = dumping && platform::initialise(platform::Backend::Headless) == 0;
  const int status = mapc::runTool(args, std::cerr, platformStarted);
  if (platformStarted) platform::shutdown();
  return status;
}
