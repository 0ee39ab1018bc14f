// The program the browser page runs: the game, started as the desktop's
// main() starts it, in the page's folders. For the page's tests it runs as
// the replay runner does instead: the page passes replay options (an input
// script, a seed, the frames to take pictures of), and the pictures can be
// compared frame for frame with the desktop runner's.
#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/driver.h"
#include "platform/platform.h"
#include "replay/input_script.h"
#include "replay/replay_options.h"
#include "replay/replay_run.h"
#include "shell/game_folders.h"
#include "shell/game_loop.h"
#include "shell/scene_factory.h"
#include "shell/startup.h"

namespace {

// The page puts the game's data in /data and keeps the player's files in
// /player, which it stores in the browser (IndexedDB).
const GameFolders PageFolders{"/data", "/player/"};

// A shot: the draw screen as RGB bytes, row by row, the form ImageMagick's
// "rgb:" reads and writes.
bool writeShot(const std::string& path) {
  const std::uint32_t* pixels = platform::driver::screenPixels();
  std::vector<char> rgb(static_cast<std::size_t>(platform::ScreenWidth) * platform::ScreenHeight * 3);
  for (std::size_t i = 0, o = 0; o < rgb.size(); ++i, o += 3) {
    rgb[o] = static_cast<char>(pixels[i] >> 16);
    rgb[o + 1] = static_cast<char>(pixels[i] >> 8);
    rgb[o + 2] = static_cast<char>(pixels[i]);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(out);
}

// Holds the script's controls before each frame, writes the trace and the
// shots after it and stops at the limit, as the replay runner does; the
// game runs in the page's window all the same.
class ScriptedRun : public FrameObserver {
 public:
  ScriptedRun(const replay::InputScript& script, const replay::ReplayOptions& options, std::ostream* trace)
      : cursor_(script), options_(options), trace_(trace) {
    limit_ = options.frames ? *options.frames : script.totalFrames;
  }

  void beforeFrame(GameLoop&) override { replay::holdControls(cursor_.next()); }

  void afterFrame(GameLoop& scene) override {
    ++frames_;
    if (trace_) *trace_ << replay::traceLine(frames_, scene) << '\n';
    for (const replay::ShotRequest& shot : options_.shots) {
      if (shot.frame == frames_ && !writeShot(shot.path)) failed_ = true;
    }
    end_ = replay::describeScene(frames_, scene.done ? scene.successor.get() : &scene);
    if (frames_ >= limit_) platform::driver::requestQuit();
  }

  std::int64_t limit() const { return limit_; }
  void start(const GameLoop* first) { end_ = replay::describeScene(0, first); }
  const replay::RunEnd& end() const { return end_; }
  bool failed() const { return failed_; }

 private:
  replay::ScriptCursor cursor_;
  const replay::ReplayOptions& options_;
  std::ostream* trace_;
  std::int64_t limit_ = 0;
  std::int64_t frames_ = 0;
  replay::RunEnd end_;
  bool failed_ = false;
};

std::unique_ptr<GameLoop> firstScene(replay::StartScene start) {
  switch (start) {
    case replay::StartScene::Title: return makeTitleMenu();
    case replay::StartScene::NewGame: return makeMainGame(false);
    case replay::StartScene::Continue: return makeMainGame(true);
  }
  return nullptr;
}

int play() {
  if (startUp(platform::Backend::Window) != 0) {
    std::fprintf(stderr, "zanvelt: %s\n", platform::initialiseFailure());
    return 1;
  }
  runSceneChain(makeTitleMenu());
  shutDown();
  return 0;
}

int runScripted(const replay::ReplayOptions& options) {
  replay::InputScript script;
  std::string error;
  if (!options.inputPath.empty() && !replay::readInputScript(options.inputPath, script, error)) {
    std::fprintf(stderr, "zanvelt: %s\n", error.c_str());
    return replay::ExitBadUsage;
  }
  std::ofstream traceFile;
  if (!options.tracePath.empty()) traceFile.open(options.tracePath, std::ios::binary | std::ios::trunc);
  if (startUp(platform::Backend::Window) != 0) {
    std::fprintf(stderr, "zanvelt: %s\n", platform::initialiseFailure());
    return replay::ExitFailed;
  }
  platform::driver::seedRandom(options.seed);
  ScriptedRun run(script, options, traceFile.is_open() ? &traceFile : nullptr);
  std::unique_ptr<GameLoop> first = firstScene(options.start);
  run.start(first.get());
  if (run.limit() == 0) platform::driver::requestQuit();
  runSceneChain(std::move(first), &run);
  platform::driver::cancelQuit();
  platform::driver::releaseAllKeys();
  traceFile.close();
  std::printf("%s\n", replay::endedLine(run.end()).c_str());
  std::fflush(stdout);
  return run.failed() ? replay::ExitFailed : replay::ExitRan;
}

}  // namespace

int main(int argc, char** argv) {
  setGameFolders(PageFolders);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return play();
  replay::ReplayOptions options;
  std::string error;
  if (replay::parseReplayArguments(args, options, error) != replay::ParseOutcome::Run) {
    std::fprintf(stderr, "zanvelt: %s\n", error.c_str());
    return replay::ExitBadUsage;
  }
  return runScripted(options);
}
