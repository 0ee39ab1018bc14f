// The replay runner's input script: parsed, then walked frame by frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "replay/input_script.h"

// A refused script must come with a non-empty, one-line error. An accepted one is walked two
// frames past its end, capped at 4096 frames, so a huge totalFrames cannot stall a run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  replay::InputScript script;
  std::string error;
  if (!replay::parseInputScript(in, script, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    return 0;
  }
  if (script.totalFrames < 0) __builtin_trap();
  replay::ScriptCursor cursor(script);
  unsigned held = 0;
  const std::int64_t frames = std::min<std::int64_t>(script.totalFrames, 4096) + 2;
  for (std::int64_t f = 0; f < frames; ++f) held += cursor.next();
  // Comparing the sum makes held part of the result, so every next() call feeds the return value.
  return held == 0xFFFFFFFFu ? 1 : 0;
}
