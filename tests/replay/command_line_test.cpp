/*
 * Checks how the replay runner treats its command line. Bad options, bad input scripts and
 * unusable output paths must end the run with status 2 and no standard output. The error must be a
 * single line that starts with the program's name, and no file may be created. Each case runs
 * through the library in this process and, where marked, through the built executable, and one
 * check is applied to both. The second test starts the executable with --dir: it reads the game
 * from that folder but writes its trace and picture where it was started.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "play/save_data.h"
#include "replay_fixture.h"

namespace {

using replaytest::linesOf;
using replaytest::numberIn;
using replaytest::Outcome;
using replaytest::ReplayTest;

// Lists every path below the folder, subfolders included, so a snapshot taken before the runs can
// be compared after each run.
std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) names.insert(entry.path().string());
  return names;
}

TEST_F(ReplayTest, ABadCommandLineOrScriptIsRefusedWithStatus2BeforeAnythingRuns) {
  const std::string folder = workDir() + "/run";
  writeFloorMap(folder, LowStartCellY);
  ASSERT_TRUE(test::writeFile(folder + "/good.txt", "5 -\n"));
  ASSERT_TRUE(test::writeFile(folder + "/zero.txt", "# wait\n0 -\n"));
  // The second line holds X, which is not one of the control letters.
  ASSERT_TRUE(test::writeFile(folder + "/letter.txt", "5 R\n1 RX\n"));
  ASSERT_TRUE(test::writeFile(folder + "/count.txt", "\n\nfive A\n"));
  // A folder, so that passing it to --input can be refused.
  std::filesystem::create_directory(folder + "/subfolder");

  struct Case {
    std::vector<std::string> args;
    const char* message;  // a part of the one-line message
    bool alsoExecutable;  // run the built program too, not only the library
  };
  const Case cases[] = {
      {{"--frames", "abc"}, "--frames must be a whole number", true},
      {{"--frames", "-1"}, "--frames must be a whole number", false},
      {{"--frames"}, "--frames needs a value", false},
      {{"--start", "middle"}, "--start must be title, new or continue", false},
      {{"--seed", "4294967296"}, "--seed must be", false},
      {{"--shot", "5"}, "--shot must be N=FILE", false},
      {{"--shot", "0=a.png"}, "--shot must be N=FILE", false},
      {{"--shot", "x=a.png"}, "--shot must be N=FILE", false},
      {{"--shot", "3="}, "--shot must be N=FILE", false},
      {{"--dir", ""}, "--dir needs a path", false},
      {{"--bogus"}, "unknown option --bogus", false},
      {{"stray"}, "unexpected argument stray", false},
      {{"--input", "good.txt", "--input", "good.txt"}, "--input is given twice", false},
      {{"--input", "missing.txt"}, "cannot read the input script missing.txt", true},
      {{"--input", "subfolder"}, "it is a folder", false},
      {{"--input", "zero.txt"}, "line 2: COUNT", false},
      {{"--input", "letter.txt"}, "line 2: KEYS", true},
      {{"--input", "count.txt", "--trace", "t.txt"}, "line 3: COUNT", false},
      {{"--dir", "nowhere", "--frames", "1"}, "--dir nowhere is not a folder", false},
      {{"--trace", "no/such/folder/t.txt", "--frames", "1"}, "cannot write the trace", true},
      {{"--input", "good.txt", "--shot", "6=late.png"}, "the run has only 5 frames", false},
      {{"--frames", "3", "--shot", "1=no/such/a.png"}, "its folder does not exist", false},
  };
  // Taken once every script and the subfolder exist, so only a file written by a refused run could
  // make it differ.
  const std::set<std::string> before = filesIn(folder);
  auto check = [&](const Outcome& outcome, const Case& c, const char* how) {
    EXPECT_EQ(outcome.status, 2) << how << c.message;
    EXPECT_EQ(outcome.out, "") << how << c.message;
    EXPECT_EQ(linesOf(outcome.err).size(), 1u) << how << outcome.err;
    EXPECT_EQ(outcome.err.rfind("zanvelt-replay: ", 0), 0u) << how << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << how << "expected \"" << c.message << "\", got "
                                                             << outcome.err;
    // Refused before anything ran: no trace, picture or settings file appeared.
    EXPECT_EQ(filesIn(folder), before) << how << c.message;
  };
  for (const Case& c : cases) {
    // Names such as good.txt are relative to the run folder, so the in-process run changes into it
    // and changes back before checking.
    std::filesystem::current_path(folder);
    const Outcome inProcess = run(c.args);
    std::filesystem::current_path(workDir());
    check(inProcess, c, "library: ");
    // Only marked cases pay for starting a shell and the executable.
    if (c.alsoExecutable) check(runExecutable(c.args, folder), c, "executable: ");
  }
}

TEST_F(ReplayTest, TheExecutableWorksInDirAndWritesItsFilesWhereItWasStarted) {
  const std::string start = workDir() + "/start";
  const std::string game = start + "/game";
  writeFloorMap(game, LowStartCellY);
  SaveData progress;
  progress.playTime = 1000;
  std::uint8_t bytes[SaveDataSize];
  encodeSaveData(progress, bytes);
  // The save holds a play time of 1000, so "continue" starts the clock there: three waiting frames
  // end at 1003, and the first trace line shows 1001.
  ASSERT_TRUE(test::writeFile(game + "/save.dat", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)));
  ASSERT_TRUE(test::writeFile(start + "/wait.txt", "3 -\n"));

  // "game", "trace.txt" and "two.png" are all relative to the start folder. Only the game folder
  // is moved by --dir.
  const Outcome outcome = runExecutable(
      {"--dir", "game", "--start", "continue", "--input", "wait.txt", "--trace", "trace.txt", "--shot", "2=two.png"},
      start);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "ended frame=3 scene=play clock=1003\n");
  EXPECT_EQ(outcome.err, "");
  const std::vector<std::string> trace = linesOf(test::readFile(start + "/trace.txt"));
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(numberIn(trace[0], "clock"), 1001);
  EXPECT_TRUE(std::filesystem::exists(start + "/two.png"));
  EXPECT_FALSE(std::filesystem::exists(game + "/trace.txt"));
  EXPECT_FALSE(std::filesystem::exists(game + "/two.png"));
}

}  // namespace
