// Shared by the replay runner's tests: running the runner (in this process or
// as the built executable), small worlds to run in, and reading traces.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace replaytest {

// What a run gave back.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class ReplayTest : public test::HeadlessTest {
 protected:
  // The runner's library inside this process, in the working folder.
  static Outcome run(const std::vector<std::string>& args);
  // The built executable, started in `folder` (made if missing); its output
  // is caught outside that folder.
  Outcome runExecutable(const std::vector<std::string>& args, const std::string& folder) const;

  // data/map.bmp under `folder`: the start cell at (StartCellX, startCellY)
  // on a floor of cells 1 to 11 of the row below, open space above it, and
  // every room row untinted. With startCellY 16 (the top cell row but one of
  // room row 1) a single jump reaches the top room row.
  static void writeFloorMap(const std::string& folder, int startCellY);
  static constexpr int StartCellX = 5;
  static constexpr int GoalStartCellY = 16;
  static constexpr int LowStartCellY = 25;  // a jump from here stays in room row 1
};

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);
// The key=value fields of a trace or ended line.
std::map<std::string, std::string> fieldsOf(const std::string& line);
// A field read as a number; fails the test when it is missing.
double numberIn(const std::string& line, const std::string& key);

}  // namespace replaytest
