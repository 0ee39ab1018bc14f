// Input scripts as the replay runner reads them: lines of "COUNT KEYS", where
// KEYS is '-' or letters of UDLRABC held for COUNT frames.
#pragma once

#include <string>
#include <vector>

#include "shell/game_loop.h"

namespace route {

// Which controls a script line holds.
struct Keys {
  bool up = false, down = false, left = false, right = false;
  bool a = false, b = false, c = false;
};

struct Segment {
  int count = 0;  // frames, at least 1
  Keys keys;
  int line = 0;   // line number in its file (1-based); 0 for made-up segments
};

// Parses the letters of one KEYS field ("-" or UDLRABC); false on any other letter.
bool parseKeys(const std::string& text, Keys& keys);
// The KEYS field for a set of controls, as a script writes it.
std::string keysText(const Keys& keys);

// Reads a whole script; false with a message naming the line on a bad line.
bool parseScript(const std::string& text, std::vector<Segment>& segments, std::string& error);

// Advances the hold counters by one frame with these controls held, the way
// the frame loop counts key presses.
void countFrame(InputCounters& counters, const Keys& keys);

}  // namespace route
