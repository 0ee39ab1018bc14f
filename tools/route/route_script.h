// Input scripts as the replay runner reads them, line by line: each step
// keeps the number of the line it came from, so that a trace can name it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "replay/input_script.h"
#include "shell/game_loop.h"

class MainGame;

namespace route {

struct Segment {
  int count = 0;  // frames, at least 1
  replay::HeldControls held = 0;
  int line = 0;   // line number in its file (1-based); 0 for made-up segments
};

// Reads a script the way the replay runner does; false with its message when
// it cannot be read or does not parse.
bool readScript(const std::string& path, std::vector<Segment>& segments, std::string& error);

// The controls of a KEYS field ("-" or letters of UDLRABC); false on a bad one.
bool parseKeys(const std::string& text, replay::HeldControls& held);
// The KEYS field for a set of controls, as a script writes it.
std::string keysText(replay::HeldControls held);

// The real scene chain from the title, one frame at a time with the given
// controls held, as the frame loop would run it but with nothing drawn.
// The headless platform, settings and assets must be up.
class ScriptRun {
 public:
  ScriptRun();
  // Runs one frame; false once the game has ended (then nothing runs).
  bool step(replay::HeldControls held);
  const GameLoop* scene() const { return scene_.get(); }
  // The play scene when one runs, else nullptr.
  const MainGame* game() const;
  long frame() const { return frame_; }

 private:
  std::unique_ptr<GameLoop> scene_;
  long frame_ = 0;
};

// Advances the hold counters by one frame with these controls held, the way
// the frame loop counts key presses.
void countFrame(InputCounters& counters, replay::HeldControls held);

}  // namespace route
