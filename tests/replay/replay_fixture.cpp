/*
 * Implements the replay fixture. It runs the runner's library in this process with its output
 * streams captured, and runs the built executable through the shell with its output redirected to
 * files. It also writes a small map picture, and splits trace lines into key=value fields.
 */
#include "replay_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/bmp.h"
#include "replay/replay_run.h"

namespace replaytest {

namespace {

// Each single quote inside becomes '\'' (close, escaped quote, reopen), so it's turns into
// 'it'\''s' and the shell passes it as one word.
std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

Outcome ReplayTest::run(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Outcome outcome;
  outcome.status = replay::replayMain(args, out, err, replay::PlatformStart::AlreadyRunning);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

Outcome ReplayTest::runExecutable(const std::vector<std::string>& args, const std::string& folder) const {
  std::filesystem::create_directories(folder);
  // Kept in the work folder rather than in the run folder, so they never appear among the files a
  // test lists there.
  const std::string outPath = workDir() + "/.stdout";
  const std::string errPath = workDir() + "/.stderr";
  std::string command = "cd " + shellQuoted(folder) + " && " + shellQuoted(ZANVELT_REPLAY_EXE);
  for (const std::string& arg : args) command += " " + shellQuoted(arg);
  command += " >" + shellQuoted(outPath) + " 2>" + shellQuoted(errPath);
  const int raw = std::system(command.c_str());
  Outcome outcome;
  // -1 stands for a shell that could not start or a child that did not exit normally, and it
  // differs from the runner's own statuses.
  outcome.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = test::readFile(outPath);
  outcome.err = test::readFile(errPath);
  return outcome;
}

void ReplayTest::writeFloorMap(const std::string& folder, int startCellY) {
  constexpr std::uint32_t Wall = toolkit::rgb(255, 255, 255);
  constexpr std::uint32_t Start = toolkit::rgb(128, 128, 128);
  toolkit::Picture map(640, 480);
  for (int y = 0; y < 480; ++y) map.at(0, y) = Wall;  // column 0 holds the room-row tints
  // One pixel per cell: with start row 25, the floor lies in row 26 beneath the start cell at
  // column 5.
  for (int x = 1; x < 12; ++x) map.at(x, startCellY + 1) = Wall;
  map.at(StartCellX, startCellY) = Start;
  std::filesystem::create_directories(folder + "/data");
  ASSERT_TRUE(toolkit::writeBmp(folder + "/data/map.bmp", map));
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::map<std::string, std::string> fieldsOf(const std::string& line) {
  std::map<std::string, std::string> fields;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    const std::size_t equals = word.find('=');
    // Words without '=', such as "ended", are skipped, and a repeated key keeps its last value.
    if (equals != std::string::npos) fields[word.substr(0, equals)] = word.substr(equals + 1);
  }
  return fields;
}

double numberIn(const std::string& line, const std::string& key) {
  const auto fields = fieldsOf(line);
  const auto found = fields.find(key);
  if (found == fields.end()) {
    ADD_FAILURE() << "no " << key << " in: " << line;
    // The failure is recorded but does not stop the test, so the caller goes on with 0.
    return 0;
  }
  // Throws if the value is not a number.
  return std::stod(found->second);
}

}  // namespace replaytest
