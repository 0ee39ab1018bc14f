/*
 * Turns script files and KEYS fields into control sets, and drives the real scene chain a frame at
 * a time. readScript uses the replay parser twice: once on the whole file for its error message,
 * then once per line to tag each step with its line number. ScriptRun owns the current scene and
 * hands over to its successor.
 */
#include "route/route_script.h"

#include <fstream>
#include <sstream>

#include "play/main_game.h"
#include "replay/replay_run.h"
#include "shell/scene_factory.h"

namespace route {

bool readScript(const std::string& path, std::vector<Segment>& segments, std::string& error) {
  segments.clear();
  replay::InputScript whole;
  if (!replay::readInputScript(path, whole, error)) return false;
  // The whole file parses, so each line on its own gives its steps (none
  // for a blank or comment line).
  std::ifstream file(path, std::ios::binary);
  std::string line;
  // Lines are counted from 1, and every step a line gives carries that number.
  for (int number = 1; std::getline(file, line); ++number) {
    std::istringstream one(line);
    replay::InputScript step;
    std::string ignored;
    if (!replay::parseInputScript(one, step, ignored)) return false;
    for (const replay::ScriptStep& s : step.steps) {
      segments.push_back({static_cast<int>(s.frames), s.held, number});
    }
  }
  return true;
}

bool parseKeys(const std::string& text, replay::HeldControls& held) {
  // A frame count of 1 goes in front so the field parses as a single step; any other step count
  // means a bad field.
  std::istringstream one("1 " + text);
  replay::InputScript step;
  std::string ignored;
  if (!replay::parseInputScript(one, step, ignored) || step.steps.size() != 1) return false;
  held = step.steps[0].held;
  return true;
}

std::string keysText(replay::HeldControls held) {
  std::string text;
  for (const replay::ControlLetter& entry : replay::ControlLetters) {
    if (held & entry.control) text += entry.letter;
  }
  return text.empty() ? "-" : text;
}

ScriptRun::ScriptRun() : scene_(makeTitleMenu()) {}

bool ScriptRun::step(replay::HeldControls held) {
  if (!scene_) return false;
  replay::holdControls(held);
  sampleInput(scene_->input);
  scene_->update();
  ++frame_;
  // The successor takes over right after the frame in which the old scene finished; a null
  // successor ends the run.
  if (scene_->done) scene_ = std::move(scene_->successor);
  return scene_ != nullptr;
}

const MainGame* ScriptRun::game() const { return dynamic_cast<const MainGame*>(scene_.get()); }

void countFrame(InputCounters& counters, replay::HeldControls held) {
  auto count = [held](std::int32_t& counter, replay::HeldControls control) {
    // A counter holds how many frames in a row its control has been held: A held for three frames
    // gives 1, 2, 3, then 0 on release.
    counter = (held & control) != 0 ? counter + 1 : 0;
  };
  count(counters.up, replay::HoldUp);
  count(counters.down, replay::HoldDown);
  count(counters.left, replay::HoldLeft);
  count(counters.right, replay::HoldRight);
  count(counters.buttonA, replay::HoldA);
  count(counters.buttonB, replay::HoldB);
  count(counters.buttonC, replay::HoldC);
}

}  // namespace route
