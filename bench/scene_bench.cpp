// Building a play scene: reading and decoding the map picture and setting up
// everything the scene owns. It happens between two frames (a new game, a
// continued one, a restart from the pause menu), so it has to fit in one.
#include <cstdio>
#include <memory>

#include "bench_support.h"
#include "platform/driver.h"
#include "play/main_game.h"
#include "play/pause_menu.h"
#include "play/save_data.h"
#include "shell/scene_factory.h"
#include "world/world_grid.h"

namespace {

constexpr int WarmUpScenes = 3;

// A "save.dat" from the middle of a game: a saved cell, items taken, dash
// items collected.
void writeProgress() {
  MainGame probe(false);
  SaveData progress;
  progress.playTime = 12345;
  progress.savedCellX = probe.grid->startCellX;
  progress.savedCellY = probe.grid->startCellY;
  progress.dashCapacity = 3;
  progress.hasMap = 1;
  progress.hasAfterJump = 1;
  for (int k = 0; k < 3; ++k) {
    progress.dashItemX[k] = 100 + k;
    progress.dashItemY[k] = 100;
  }
  std::uint8_t bytes[SaveDataSize];
  encodeSaveData(progress, bytes);
  std::FILE* file = std::fopen("save.dat", "wb");
  if (file == nullptr) return;
  std::fwrite(bytes, 1, sizeof bytes, file);
  std::fclose(file);
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Also times the first scene of the process, as the first game of a session
// is built after the title: its heap pages are those the window backend
// faults in while the title is up, everything else is cold.
void construct(benchmark::State& state, bool loadProgress) {
  bench::HeadlessGame platformUp;
  if (loadProgress) writeProgress();
  platform::driver::warmHeapNow();
  const auto firstStart = std::chrono::steady_clock::now();
  makeMainGame(loadProgress);
  state.counters["first_ms"] = millisecondsSince(firstStart);
  for (int i = 0; i < WarmUpScenes; ++i) makeMainGame(loadProgress);
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto scene = makeMainGame(loadProgress);
    times.push_back(millisecondsSince(start));
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["scene_ms"] = bench::median(times);
}

// "はじめから" on the title.
void BM_NewGameScene(benchmark::State& state) { construct(state, false); }
BENCHMARK(BM_NewGameScene)->Unit(benchmark::kMillisecond);

// "つづきから" on the title.
void BM_ContinueScene(benchmark::State& state) { construct(state, true); }
BENCHMARK(BM_ContinueScene)->Unit(benchmark::kMillisecond);

// "セーブした所からやりなおす" on the pause menu: the paused scene's update
// builds its successor, and the old scene is destroyed before the next frame.
void BM_RestartScene(benchmark::State& state) {
  bench::HeadlessGame platformUp;
  writeProgress();
  for (int i = 0; i < WarmUpScenes; ++i) makeMainGame(true);
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<MainGame>(true);
    scene->paused = true;
    scene->pauseMenu->cursor = static_cast<std::int32_t>(PauseChoice::Restart);
    scene->input.buttonA = 1;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    scene->update();
    std::unique_ptr<GameLoop> next = std::move(scene->successor);
    scene.reset();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    if (!next) state.SkipWithError("the pause menu did not restart");
    next.reset();
    state.ResumeTiming();
  }
  state.counters["scene_ms"] = bench::median(times);
}
BENCHMARK(BM_RestartScene)->Unit(benchmark::kMillisecond);

}  // namespace
