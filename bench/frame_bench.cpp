// Real frames of the play scene in the busiest room of the world, each
// against a full-screen clear timed alternately in the same run: the clear
// is the memory floor every frame starts with.
#include "bench_support.h"

#include "platform/platform.h"
#include "play/main_game.h"

namespace {

// Enough frames for the effects' sounds to have played and every cache to
// be warm, as in a game that has been running for a while.
constexpr int WarmUpFrames = 30;

void frameAgainstClear(benchmark::State& state, bool paused) {
  bench::HeadlessGame platformUp;
  auto game = bench::busiestScene(paused);
  for (int i = 0; i < WarmUpFrames; ++i) game->draw();
  bench::PairTimer timer;
  for (auto _ : state) {
    timer.first([&] { game->draw(); });
    timer.second([] { platform::clearScreen(); });
  }
  timer.report(state, "frame", "clear");
}

// The room with the most to draw, 128 effects and the hint line.
void BM_WorstPlayFrame(benchmark::State& state) { frameAgainstClear(state, false); }
BENCHMARK(BM_WorstPlayFrame)->Unit(benchmark::kMicrosecond);

// The same under the pause menu with every item held and the room map shown.
void BM_PauseFrame(benchmark::State& state) { frameAgainstClear(state, true); }
BENCHMARK(BM_PauseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
