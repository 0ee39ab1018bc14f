// The replay runner's input script: which controls are held in which frames.
//
// One step a line, "COUNT KEYS": the controls in KEYS are held for COUNT
// frames (COUNT >= 1). KEYS is "-" for none, or letters of UDLRABC (up, down,
// left, right, buttons A, B, C). Blank lines and lines whose first
// non-blank character is '#' are ignored, and so is a '#' comment after KEYS.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace replay {

// The controls held in a frame, one bit each.
using HeldControls = std::uint8_t;
constexpr HeldControls HoldUp = 1;
constexpr HeldControls HoldDown = 2;
constexpr HeldControls HoldLeft = 4;
constexpr HeldControls HoldRight = 8;
constexpr HeldControls HoldA = 16;
constexpr HeldControls HoldB = 32;
constexpr HeldControls HoldC = 64;

struct ControlLetter {
  char letter;
  HeldControls control;
};
// The letters a script may use, in the order of the input counters.
constexpr ControlLetter ControlLetters[] = {
    {'U', HoldUp}, {'D', HoldDown}, {'L', HoldLeft}, {'R', HoldRight}, {'A', HoldA}, {'B', HoldB}, {'C', HoldC},
};

struct ScriptStep {
  std::int64_t frames;  // at least 1
  HeldControls held;
};

struct InputScript {
  std::vector<ScriptStep> steps;
  // Frames the steps cover together; saturates rather than overflowing.
  std::int64_t totalFrames = 0;
};

// Parses a whole script. false with a one-line message naming the line
// ("line 3: ...") when a line is not a valid step; the script is then
// incomplete and must not be used.
bool parseInputScript(std::istream& in, InputScript& script, std::string& error);

// Reads and parses the script file. false with a message naming the file
// when it cannot be read or does not parse.
bool readInputScript(const std::string& path, InputScript& script, std::string& error);

// Walks a script frame by frame; past its end nothing is held.
class ScriptCursor {
 public:
  explicit ScriptCursor(const InputScript& script) : script_(script) {}
  // The controls held in the next frame; moves on by one frame.
  HeldControls next();

 private:
  const InputScript& script_;
  std::size_t step_ = 0;
  std::int64_t usedInStep_ = 0;  // frames of steps_[step_] already given out
};

}  // namespace replay
