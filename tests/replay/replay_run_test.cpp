#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "replay_fixture.h"
#include "shell/option_data.h"

namespace {

using replaytest::fieldsOf;
using replaytest::linesOf;
using replaytest::numberIn;
using replaytest::Outcome;
using replaytest::ReplayTest;

// The play scene's trace fields, in order.
const std::vector<std::string> PlayFields = {"frame", "scene", "x",  "y",     "vx",     "vy",   "grounded", "used",
                                             "cap",   "dir",   "pend", "norecharge", "cam", "clock", "paused",
                                             "goal",  "msg"};

std::vector<std::string> keysOf(const std::string& line) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(start, end - start);
    keys.push_back(word.substr(0, word.find('=')));
    start = end + 1;
  }
  return keys;
}

// A pixel of a saved picture, 0x00RRGGBB.
std::uint32_t pictureAt(const std::string& path, int x, int y) {
  const platform::PixelImageHandle picture = platform::loadPixelImage(path.c_str());
  int r = 0, g = 0, b = 0, a = 0;
  EXPECT_EQ(platform::readPixel(picture, x, y, r, g, b, a), 0) << path;
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

TEST_F(ReplayTest, SameScriptAndSeedGiveTheSameTraceAndPictures) {
  // The game's own data and world, from the title into play and about.
  test::linkGeneratedData();
  ASSERT_TRUE(test::writeFile("route.txt",
                              "1 A\n1 -\n1 A\n20 -\n1 RA\n40 R\n1 UB\n20 -\n1 LB\n30 -\n1 C\n5 -\n1 D\n5 -\n1 C\n"
                              "40 -\n"));
  auto runWith = [](const std::string& seed, const std::string& name) {
    return run({"--input", "route.txt", "--seed", seed, "--trace", name + ".txt", "--shot", "60=" + name + "-60.png",
                "--shot", "169=" + name + "-169.png"});
  };
  const Outcome first = runWith("7", "first");
  const Outcome second = runWith("7", "second");
  const Outcome otherSeed = runWith("8", "other");
  for (const Outcome* outcome : {&first, &second, &otherSeed}) {
    EXPECT_EQ(outcome->status, 0);
    EXPECT_EQ(outcome->err, "");
  }
  EXPECT_EQ(first.out, second.out);
  const std::string trace = test::readFile("first.txt");
  EXPECT_EQ(linesOf(trace).size(), 169u);
  EXPECT_EQ(trace, test::readFile("second.txt"));
  for (const char* frame : {"60", "169"}) {
    const std::string picture = test::readFile(std::string("first-") + frame + ".png");
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(picture, test::readFile(std::string("second-") + frame + ".png")) << "frame " << frame;
  }
  // The random integers only move the ambient streaks: another seed plays
  // the same game but draws other streaks.
  EXPECT_EQ(trace, test::readFile("other.txt"));
  EXPECT_NE(test::readFile("first-60.png"), test::readFile("other-60.png"));
}

TEST_F(ReplayTest, AJumpFromAFlatFloorRises87PixelsAndTopsOut29FramesLater) {
  writeFloorMap(".", LowStartCellY);
  ASSERT_TRUE(test::writeFile("jump.txt", "5 -\n1 A\n70 -\n"));
  const Outcome outcome = run({"--start", "new", "--input", "jump.txt", "--trace", "jump-trace.txt"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> trace = linesOf(test::readFile("jump-trace.txt"));
  ASSERT_EQ(trace.size(), 76u);
  EXPECT_EQ(keysOf(trace[0]), PlayFields);

  // The jump is taken in frame 6, from the standing height on the floor.
  const std::string& jump = trace[5];
  EXPECT_EQ(numberIn(jump, "frame"), 6);
  EXPECT_EQ(numberIn(jump, "vy"), -6.0);
  EXPECT_EQ(numberIn(jump, "grounded"), 0);
  const double floorY = LowStartCellY * 32 + 7;
  EXPECT_EQ(numberIn(jump, "y"), floorY);

  std::size_t top = 0;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (numberIn(trace[i], "y") < numberIn(trace[top], "y")) top = i;
  }
  EXPECT_EQ(numberIn(trace[top], "frame"), 6 + 29);
  EXPECT_NEAR(numberIn(trace[top], "y"), floorY - 87, 0.0005);
  // Back at the floor's height 59 frames after the jump, landed one later.
  EXPECT_NEAR(numberIn(trace[5 + 59], "y"), floorY, 0.0005);
  EXPECT_EQ(numberIn(trace[5 + 60], "grounded"), 1);
  EXPECT_EQ(fieldsOf(trace[5 + 60])["vy"], "0.000");
  // All the while in the same room, with the opening hint counting down.
  EXPECT_EQ(fieldsOf(trace[top])["cam"], "0,15");
  EXPECT_EQ(numberIn(trace[top], "msg"), 660 - 35);
}

TEST_F(ReplayTest, TheTraceFollowsTheGameFromPlayThroughTheClearScreenToTheTitle) {
  writeFloorMap(".", GoalStartCellY);
  // Stand, jump into the top room row, wait for the clear screen, leave it.
  ASSERT_TRUE(test::writeFile("goal.txt", "5 -\n1 A\n60 -\n1 A\n2 -\n"));
  const Outcome outcome = run({"--start", "new", "--input", "goal.txt", "--trace", "goal-trace.txt"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> trace = linesOf(test::readFile("goal-trace.txt"));
  ASSERT_EQ(trace.size(), 69u);
  EXPECT_EQ(outcome.out, "ended frame=69 scene=title clock=-1\n");

  std::size_t goal = 0;
  while (goal < trace.size() && fieldsOf(trace[goal])["goal"] != "0") ++goal;
  ASSERT_LT(goal + 31, trace.size());
  const double clockAtGoal = numberIn(trace[goal], "clock");
  EXPECT_EQ(clockAtGoal, numberIn(trace[goal], "frame"));
  for (int k = 1; k <= 30; ++k) {
    EXPECT_EQ(numberIn(trace[goal + k], "goal"), k);
    EXPECT_EQ(numberIn(trace[goal + k], "clock"), clockAtGoal);  // the clock has stopped
  }
  EXPECT_EQ(trace[goal + 31], "frame=" + std::to_string(goal + 32) + " scene=clear cframe=1 rank=A time=" +
                                  std::to_string(static_cast<int>(clockAtGoal)));

  // The A of frame 67 leaves the clear screen: that frame still shows it.
  EXPECT_EQ(fieldsOf(trace[66])["scene"], "clear");
  EXPECT_EQ(numberIn(trace[66], "cframe"), 67 - goal - 31);
  EXPECT_EQ(trace[67], "frame=68 scene=title state=0 cursor=0");
}

TEST_F(ReplayTest, TheEndedLineSaysWhereTheRunStopped) {
  writeFloorMap(".", LowStartCellY);
  ASSERT_TRUE(test::writeFile("wait.txt", "10 -\n"));
  // Title: to the main menu, cursor up to "おわる", confirm.
  ASSERT_TRUE(test::writeFile("quit.txt", "1 A\n1 U\n1 A\n20 -\n"));
  // Title: to the main menu, confirm "はじめから".
  ASSERT_TRUE(test::writeFile("new.txt", "1 A\n1 -\n1 A\n"));
  struct Case {
    std::vector<std::string> args;
    const char* ended;
  };
  const Case cases[] = {
      {{"--start", "new", "--input", "wait.txt", "--frames", "4"}, "ended frame=4 scene=play clock=4"},
      {{"--start", "new", "--input", "wait.txt"}, "ended frame=10 scene=play clock=10"},
      {{"--start", "new", "--input", "wait.txt", "--frames", "13"}, "ended frame=13 scene=play clock=13"},
      {{"--input", "quit.txt"}, "ended frame=3 scene=none clock=-1"},
      {{"--input", "quit.txt", "--frames", "2"}, "ended frame=2 scene=title clock=-1"},
      // The title finished in the last frame: the game stands at the play scene's start.
      {{"--input", "new.txt"}, "ended frame=3 scene=play clock=0"},
      {{"--start", "continue", "--frames", "0"}, "ended frame=0 scene=play clock=0"},
      {{}, "ended frame=0 scene=title clock=-1"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, 0) << c.ended;
    EXPECT_EQ(outcome.out, std::string(c.ended) + "\n");
    EXPECT_EQ(outcome.err, "");
  }
}

TEST_F(ReplayTest, AGameFolderWithoutDataRunsWithAWarning) {
  std::filesystem::create_directory("empty");
  const Outcome outcome = run({"--dir", "empty", "--start", "new", "--frames", "2"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "ended frame=2 scene=play clock=2\n");
  EXPECT_NE(outcome.err.find("warning: no data folder in"), std::string::npos) << outcome.err;
}

TEST_F(ReplayTest, AShotIsThePictureShownAfterItsFrame) {
  writeFloorMap(".", LowStartCellY);
  ASSERT_TRUE(test::writeFile("new.txt", "1 A\n1 -\n1 A\n1 -\n"));
  const Outcome outcome =
      run({"--input", "new.txt", "--shot", "2=menu.png", "--shot", "3=left.png", "--shot", "4=play.png"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Frame 3 leaves the title and draws nothing: the menu is still shown.
  EXPECT_EQ(test::readFile("left.png"), test::readFile("menu.png"));
  // The title's rule at x 160 and its first cursor box from (164, 252).
  EXPECT_EQ(pictureAt("menu.png", 160, 0), 0xFFFFFFu);
  EXPECT_EQ(pictureAt("menu.png", 160, 479), 0xFFFFFFu);
  EXPECT_EQ(pictureAt("menu.png", 164, 252), 0xFFFFFFu);
  // The first frame of play: the player's outline from (164, 327) (world
  // y 807.2 in room row 1), 24 pixels wide.
  EXPECT_EQ(pictureAt("play.png", 164, 327), 0xFFFFFFu);
  EXPECT_EQ(pictureAt("play.png", 187, 350), 0xFFFFFFu);
  EXPECT_EQ(pictureAt("play.png", 188, 327), 0u);
}

TEST_F(ReplayTest, ButtonsArePressedThroughTheKeysTheSettingsBind) {
  writeFloorMap(".", LowStartCellY);
  OptionData options;
  options.keyCodeA = 57;  // space
  options.keyCodeC = 28;  // return
  ASSERT_TRUE(writeOptionFile(options));
  ASSERT_TRUE(test::writeFile("keys.txt", "1 A\n1 -\n1 A\n6 -\n1 C\n"));
  const Outcome outcome = run({"--input", "keys.txt", "--trace", "keys-trace.txt"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> trace = linesOf(test::readFile("keys-trace.txt"));
  ASSERT_EQ(trace.size(), 10u);
  EXPECT_EQ(trace[0], "frame=1 scene=title state=1 cursor=0");
  EXPECT_EQ(numberIn(trace[9], "paused"), 1);
}

TEST_F(ReplayTest, WhatCouldNotBeDeliveredIsReportedAfterTheRun) {
  writeFloorMap(".", LowStartCellY);
  ASSERT_TRUE(test::writeFile("quit.txt", "1 A\n1 U\n1 A\n"));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      // The program ends in frame 3, before the frame of the shot.
      {{"--input", "quit.txt", "--frames", "10", "--shot", "5=late.png"}, "no picture for --shot 5=late.png"},
      {{"--input", "quit.txt", "--trace", "/dev/full"}, "trace /dev/full could not be written"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, 1) << c.message;
    EXPECT_EQ(outcome.out, "ended frame=3 scene=none clock=-1\n");
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(linesOf(outcome.err).size(), 1u) << outcome.err;
  }
  EXPECT_FALSE(std::filesystem::exists("late.png"));
}

}  // namespace
