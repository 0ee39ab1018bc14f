/*
 * Runs the real game headless under an input script for a replay. runReplay checks every file
 * argument first, moves into the game's folder, then either starts the platform or resets it. It
 * then hands the first scene to runSceneChain with a ReplayObserver. Before each frame the
 * observer holds that frame's controls. After each frame it counts the frame, writes a trace line,
 * saves the shots due, records where the run stands and asks for a quit at the frame limit. When
 * the chain returns, the run undoes the quit and keys, goes back to the start folder and turns
 * undelivered shots or an incomplete trace into ExitFailed.
 */
#include "replay/replay_run.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/driver.h"
#include "platform/platform.h"
#include "play/main_game.h"
#include "play/message_line.h"
#include "play/player.h"
#include "play/save_data.h"
#include "replay/input_script.h"
#include "scenes/game_clear.h"
#include "scenes/title_menu.h"
#include "shell/game_loop.h"
#include "shell/option_data.h"
#include "shell/scene_factory.h"
#include "shell/startup.h"
#include "world/world_grid.h"

namespace fs = std::filesystem;

namespace replay {

namespace {

// Prefix of every message written to err.
constexpr const char* Program = "zanvelt-replay: ";

// The platform's font at start-up.
constexpr int StartFontSize = 16;  // px
constexpr int StartFontType = 0;   // plain

// A number with three decimals; no "-0.000", so that a speed that has just
// reached zero from below reads as zero.
std::string fixed3(double value) {
  char text[64];
  // Numbers that are not finite, or are 1e15 or more in size, use %g so the text stays well inside
  // the buffer. Otherwise three decimals are used; for example -0.0004 prints as "-0.000" and
  // becomes "0.000".
  if (std::isfinite(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.3f", value);
  } else {
    std::snprintf(text, sizeof text, "%g", value);
  }
  std::string out = text;
  if (out == "-0.000") out = "0.000";
  return out;
}

// Expects player, grid and message to be set, since they are dereferenced unchecked; goal reads -1
// until goalReached, then goalFrames.
std::string playTrace(std::int64_t frame, const MainGame& game) {
  const Player& p = *game.player;
  char text[160];
  // Each snprintf truncates its part to the buffer rather than overrunning it.
  std::snprintf(text, sizeof text, " grounded=%d used=%" PRId32 " cap=%" PRId32 " dir=%d pend=%d norecharge=%d",
                p.grounded != 0 ? 1 : 0, p.dashesUsed, p.dashCapacity, static_cast<int>(p.direction),
                static_cast<int>(p.pendingDirection), p.noRecharge != 0 ? 1 : 0);
  char rest[160];
  std::snprintf(rest, sizeof rest, " cam=%" PRId32 ",%" PRId32 " clock=%" PRId32 " paused=%d goal=%" PRId32
                " msg=%" PRId32,
                game.grid->cameraCellX, game.grid->cameraCellY, game.clock, game.paused ? 1 : 0,
                game.goalReached ? game.goalFrames : -1, game.message->framesLeft);
  return "frame=" + std::to_string(frame) + " scene=play x=" + fixed3(p.x) + " y=" + fixed3(p.y) +
         " vx=" + fixed3(p.vx) + " vy=" + fixed3(p.vy) + text + rest;
}

// The process-start values of the state the game keeps across scenes, so
// that a run inside a test process starts as the executable would.
void resetToProcessStart() {
  // Module settings, the save time and the tint are reset first, then the platform's loaded
  // images, sounds and drawing state, and last the driver's keys, pad and sound events.
  resetModuleSettings();
  lastSaveTime = 0;
  resetTint();
  platform::deleteAllImages();
  platform::deleteAllSounds();
  platform::deleteAllPixelImages();
  platform::setDrawBrightness(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::None, 255);
  platform::setFontSize(StartFontSize);
  platform::setFontType(StartFontType);
  platform::setSoundLoadMode(platform::SoundLoadMode::Memory);
  platform::clearScreen();
  platform::driver::releaseAllKeys();
  platform::driver::setPad(0);
  platform::driver::clearSoundEvents();
}

// A shot to take, with its file taken against the start folder.
struct PendingShot {
  std::int64_t frame;
  std::string path;
  std::string given;  // as on the command line, for messages
};

// nullptr only for a value outside the three enumerators.
std::unique_ptr<GameLoop> makeFirstScene(StartScene start) {
  switch (start) {
    case StartScene::Title: return makeTitleMenu();
    case StartScene::NewGame: return makeMainGame(false);
    case StartScene::Continue: return makeMainGame(true);
  }
  return nullptr;
}

// Steers the frame loop: holds the script's keys before each frame, writes
// the trace and the shots after it and asks the platform to stop at the limit.
class ReplayObserver : public FrameObserver {
 public:
  ReplayObserver(const InputScript& script, std::int64_t limit, std::ostream* trace, std::vector<PendingShot> shots,
                 std::ostream& err)
      : cursor_(script), limit_(limit), trace_(trace), shots_(std::move(shots)), err_(err) {
    // stable_sort keeps the command-line order among shots of one frame, and afterFrame relies on
    // the sorted order to take shots by walking nextShot_ forward.
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const PendingShot& a, const PendingShot& b) { return a.frame < b.frame; });
  }

  // holdControls releases every key first, so only the controls of the script's current frame are
  // down.
  void beforeFrame(GameLoop&) override { holdControls(cursor_.next()); }

  void afterFrame(GameLoop& scene) override {
    ++frames_;
    if (trace_) *trace_ << traceLine(frames_, scene) << '\n';
    // Shots of the same frame sit next to each other after sorting, so all of them are taken here;
    // a failed write is reported and marks the run failed but does not stop it.
    while (nextShot_ < shots_.size() && shots_[nextShot_].frame == frames_) {
      const PendingShot& shot = shots_[nextShot_++];
      if (!platform::driver::saveScreenPng(shot.path.c_str())) {
        err_ << Program << "cannot write the picture of frame " << shot.frame << " to " << shot.given << '\n';
        failed_ = true;
      }
    }
    // A scene that finished this frame is described by its successor, the scene the next frame
    // would run; a null successor gives "none".
    end_ = describeScene(frames_, scene.done ? scene.successor.get() : &scene);
    // With limit N the quit is asked for after frame N; limit 0 is handled before the chain
    // starts.
    if (frames_ >= limit_) platform::driver::requestQuit();
  }

  void start(const GameLoop* first) { end_ = describeScene(0, first); }
  const RunEnd& end() const { return end_; }
  // Reports the shots of frames the run never reached; true when every shot was written.
  bool finish() {
    // Shots left here lie beyond the last frame run, for example when the scene chain ended before
    // the limit.
    for (; nextShot_ < shots_.size(); ++nextShot_) {
      const PendingShot& shot = shots_[nextShot_];
      err_ << Program << "no picture for --shot " << shot.frame << '=' << shot.given << ": the run ended after frame "
           << frames_ << '\n';
      failed_ = true;
    }
    return !failed_;
  }

 private:
  ScriptCursor cursor_;
  std::int64_t limit_;
  std::ostream* trace_;
  // Sorted by frame; nextShot_ is the first one not yet taken.
  std::vector<PendingShot> shots_;  // by frame
  std::size_t nextShot_ = 0;
  std::ostream& err_;
  std::int64_t frames_ = 0;
  RunEnd end_;
  bool failed_ = false;
};

// A file argument taken against the folder the run was started in.
std::string fromStartFolder(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  // If absolute fails, the path is kept as given. lexically_normal drops "." and ".." parts, so
  // "out/./a/../b.png" becomes "<start>/out/b.png".
  return ec ? path : absolute.lexically_normal().string();
}

bool isFolder(const fs::path& path) {
  std::error_code ec;
  // The error_code overload reports a failure as "not a folder" instead of throwing.
  return fs::is_directory(path, ec);
}

}  // namespace

void holdControls(HeldControls held) {
  platform::driver::releaseAllKeys();
  const struct {
    HeldControls control;
    int key;
  } bindings[] = {
      {HoldUp, KeyCodeUp}, {HoldDown, KeyCodeDown}, {HoldLeft, KeyCodeLeft}, {HoldRight, KeyCodeRight},
      {HoldA, keyCodeA}, {HoldB, keyCodeB}, {HoldC, keyCodeC},
  };
  for (const auto& binding : bindings) {
    // held is a bit set, so several controls can be pressed in the same frame.
    if (held & binding.control) platform::driver::setKey(binding.key, true);
  }
}

std::string traceLine(std::int64_t frame, const GameLoop& scene) {
  // Play gets the long trace; every other scene shares the "frame=N" prefix.
  if (const auto* game = dynamic_cast<const MainGame*>(&scene)) return playTrace(frame, *game);
  char text[128];
  if (const auto* title = dynamic_cast<const TitleMenu*>(&scene)) {
    std::snprintf(text, sizeof text, " scene=title state=%d cursor=%" PRId32, static_cast<int>(title->state),
                  title->cursor);
  } else if (const auto* clear = dynamic_cast<const GameClear*>(&scene)) {
    std::snprintf(text, sizeof text, " scene=clear cframe=%" PRId32 " rank=%c time=%" PRId32, clear->frame,
                  clear->rank, clear->clearTime);
  } else {
    std::snprintf(text, sizeof text, " scene=unknown");
  }
  return "frame=" + std::to_string(frame) + text;
}

RunEnd describeScene(std::int64_t frames, const GameLoop* scene) {
  RunEnd end;
  end.frames = frames;
  // A null scene keeps the defaults: "none" and clock -1.
  if (scene == nullptr) return end;
  if (const auto* game = dynamic_cast<const MainGame*>(scene)) {
    end.scene = "play";
    // Only play sets the clock; the title and clear scenes keep -1.
    end.clock = game->clock;
  } else if (dynamic_cast<const TitleMenu*>(scene)) {
    end.scene = "title";
  } else if (dynamic_cast<const GameClear*>(scene)) {
    end.scene = "clear";
  } else {
    end.scene = "unknown";
  }
  return end;
}

std::string endedLine(const RunEnd& end) {
  return "ended frame=" + std::to_string(end.frames) + " scene=" + end.scene + " clock=" + std::to_string(end.clock);
}

int runReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err, PlatformStart platformStart) {
  // Everything that can be refused is checked before the game starts, so a
  // bad command line leaves no file changed. Until the move into the game's
  // folder below, relative paths are those of the start folder.
  InputScript script;
  if (!options.inputPath.empty()) {
    std::string error;
    if (!readInputScript(options.inputPath, script, error)) {
      err << Program << error << '\n';
      return ExitBadUsage;
    }
  }
  // --frames wins; otherwise the run lasts as many frames as the script holds.
  const std::int64_t limit = options.frames ? *options.frames : script.totalFrames;

  std::vector<PendingShot> shots;
  for (const ShotRequest& shot : options.shots) {
    const std::string path = fromStartFolder(shot.path);
    // A shot past the limit could never be taken, so it is refused before anything runs; for
    // example, --frames 10 --shot 12=a.png prints "the run has only 10 frames".
    if (shot.frame > limit) {
      err << Program << "--shot " << shot.frame << '=' << shot.path << ": the run has only " << limit << " frame"
          << (limit == 1 ? "" : "s") << '\n';
      return ExitBadUsage;
    }
    // Only the folder is checked here; the picture file is written at its frame.
    if (!isFolder(fs::path(path).parent_path())) {
      err << Program << "cannot write " << shot.path << ": its folder does not exist\n";
      return ExitBadUsage;
    }
    shots.push_back({shot.frame, path, shot.path});
  }

  const fs::path startFolder = fs::current_path();
  // --dir is resolved against the start folder, before the move into it.
  const fs::path gameFolder = options.dir.empty() ? startFolder : fs::path(fromStartFolder(options.dir));
  if (!isFolder(gameFolder)) {
    err << Program << "--dir " << options.dir << " is not a folder\n";
    return ExitBadUsage;
  }

  std::ofstream traceFile;
  if (!options.tracePath.empty()) {
    // Opened before the move so that a relative trace path is taken against the start folder.
    traceFile.open(fromStartFolder(options.tracePath), std::ios::binary | std::ios::trunc);
    if (!traceFile) {
      err << Program << "cannot write the trace " << options.tracePath << '\n';
      return ExitBadUsage;
    }
  }

  std::error_code ec;
  // From here on, relative paths are the game folder's, and each later return first goes back to
  // startFolder.
  fs::current_path(gameFolder, ec);
  if (ec) {
    err << Program << "cannot work in " << options.dir << ": " << ec.message() << '\n';
    return ExitBadUsage;
  }
  // Only a warning; the run goes on.
  if (!isFolder("data")) {
    err << Program << "warning: no data folder in " << gameFolder.string()
        << "; the game runs without its pictures, sounds and map\n";
  }

  // Start runs the full start-up; AlreadyRunning resets the process-wide state and then loads the
  // settings and assets the way start-up does.
  if (platformStart == PlatformStart::Start) {
    if (startUp(platform::Backend::Headless) != 0) {
      err << Program << "the headless platform could not start\n";
      fs::current_path(startFolder, ec);
      return ExitFailed;
    }
  } else {
    resetToProcessStart();
    loadSettingsAndAssets();
  }
  // Seeded after start-up or loading, just before the first scene is made.
  platform::driver::seedRandom(options.seed);

  ReplayObserver observer(script, limit, traceFile.is_open() ? &traceFile : nullptr, std::move(shots), err);
  std::unique_ptr<GameLoop> first = makeFirstScene(options.start);
  // Records frame 0 with the first scene, so a run that executes no frame still has an end to
  // print.
  observer.start(first.get());
  // afterFrame would only ask for the quit after frame 1, so --frames 0 asks for it here.
  if (limit == 0) platform::driver::requestQuit();
  runSceneChain(std::move(first), &observer);

  // The pending quit and the held keys are cleared, so a later AlreadyRunning run in the same
  // process does not start with them.
  platform::driver::cancelQuit();
  platform::driver::releaseAllKeys();
  if (platformStart == PlatformStart::Start) shutDown();
  fs::current_path(startFolder, ec);

  // close flushes the trace; a failure state after it means some of the trace was not written.
  bool delivered = observer.finish();
  if (traceFile.is_open()) {
    traceFile.close();
    if (!traceFile) {
      err << Program << "the trace " << options.tracePath << " could not be written whole\n";
      delivered = false;
    }
  }
  // The ended line is printed even when something asked for was not delivered.
  out << endedLine(observer.end()) << '\n';
  return delivered ? ExitRan : ExitFailed;
}

int replayMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               PlatformStart platformStart) {
  ReplayOptions options;
  std::string error;
  // Only ParseOutcome::Run reaches runReplay; help and errors return without touching the platform
  // or any folder.
  switch (parseReplayArguments(args, options, error)) {
    case ParseOutcome::Help:
      out << replayUsage();
      return ExitRan;
    case ParseOutcome::Error:
      err << Program << error << '\n';
      return ExitBadUsage;
    case ParseOutcome::Run:
      break;
  }
  return runReplay(options, out, err, platformStart);
}

}  // namespace replay
