// What the benchmarks share: the game's real data in a scratch working
// folder, a fresh headless platform per benchmark, paired timings, and the
// scenes the measured frames come from.
//
// Every benchmark sets its own state up from nothing and warms it itself, so
// its result does not depend on which benchmarks ran before it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MainGame;

namespace bench {

// A scratch working folder whose data/ is the build's generated data, with
// no "option.dat" and no "save.dat": a new player's machine. It is in
// memory (/dev/shm) where there is one, so that flushing "save.dat" to a
// disk is not timed. The process works in it from the first call on.
const std::string& workFolder();

// Starts the headless platform and loads settings and assets as start-up
// does, in the work folder; stops it again when it goes out of scope.
class HeadlessGame {
 public:
  HeadlessGame();
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;
};

// Times two pieces of work alternately, so both see the same machine, and
// compares their medians.
class PairTimer {
 public:
  template <typename Work>
  void first(Work&& work) {
    firstTimes_.push_back(time(work));
  }
  template <typename Work>
  void second(Work&& work) {
    secondTimes_.push_back(time(work));
  }
  double firstMedianUs();
  double secondMedianUs();
  // Sets <firstName>_us, <secondName>_us and ratio = first / second.
  void report(benchmark::State& state, const char* firstName, const char* secondName);

 private:
  template <typename Work>
  static double time(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  std::vector<double> firstTimes_;
  std::vector<double> secondTimes_;
};

double median(std::vector<double> values);

// The room of the real world that is most work to draw: of every room
// outside room row 0 (never shown), the one whose drawing lights the most
// pixels of the screen, the top glow included. Ties go to the first in
// room order (column by column). Result in rooms.
struct Room {
  int column = 0;
  int row = 0;
};
Room busiestRoom();

// A play scene of a new game in the busiest room at its worst: the player
// in the room, every one of the 128 effect slots taken by a mix of all five
// kinds in mid-life, and a hint on the message line. With paused, the pause
// menu is open over it with every item held, so the room map shows every
// room with content and the room on screen in red.
std::unique_ptr<MainGame> busiestScene(bool paused);

}  // namespace bench
