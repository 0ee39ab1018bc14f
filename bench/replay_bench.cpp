// The recorded route through the whole world, run headless as the replay
// runner runs it: every frame updated and drawn, no pacing. Start-up (the
// platform and the assets) is left out; the scene changes on the way are in.
#include <string>

#include "bench_support.h"
#include "platform/driver.h"
#include "replay/input_script.h"
#include "shell/game_loop.h"
#include "shell/option_data.h"
#include "shell/scene_factory.h"

namespace {

class RouteDriver : public FrameObserver {
 public:
  explicit RouteDriver(const replay::InputScript& script) : cursor_(script), limit_(script.totalFrames) {}

  void beforeFrame(GameLoop&) override {
    const replay::HeldControls held = cursor_.next();
    platform::driver::releaseAllKeys();
    const struct {
      replay::HeldControls control;
      int key;
    } bindings[] = {
        {replay::HoldUp, KeyCodeUp}, {replay::HoldDown, KeyCodeDown}, {replay::HoldLeft, KeyCodeLeft},
        {replay::HoldRight, KeyCodeRight}, {replay::HoldA, keyCodeA}, {replay::HoldB, keyCodeB},
        {replay::HoldC, keyCodeC},
    };
    for (const auto& binding : bindings) {
      if (held & binding.control) platform::driver::setKey(binding.key, true);
    }
  }

  void afterFrame(GameLoop&) override {
    if (++frames_ >= limit_) platform::driver::requestQuit();
  }

  std::int64_t frames() const { return frames_; }

 private:
  replay::ScriptCursor cursor_;
  std::int64_t limit_;
  std::int64_t frames_ = 0;
};

void BM_RouteReplay(benchmark::State& state) {
  replay::InputScript script;
  std::string error;
  if (!replay::readInputScript(ZANVELT_ROUTE_FILE, script, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::int64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    // A new process each time: no save, no settings, fresh caches.
    state.PauseTiming();
    auto platformUp = std::make_unique<bench::HeadlessGame>();
    RouteDriver driver(script);
    auto first = makeTitleMenu();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    runSceneChain(std::move(first), &driver);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += driver.frames();
    state.PauseTiming();
    platform::driver::cancelQuit();
    platformUp.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(script.totalFrames);
  state.counters["frames_per_s"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}
BENCHMARK(BM_RouteReplay)->Unit(benchmark::kMillisecond);

}  // namespace
