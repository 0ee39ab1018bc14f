// Set-up, shutdown, the message pump and frame presentation: the order of
// things, the same for every backend. The backend (backend.h) opens the
// window, handles its events, shows the frames and paces them.
#include <string>

#include "platform/backend.h"
#include "platform/driver.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

struct Core {
  Backend backend = Backend::Headless;
  bool started = false;
  bool quitRequested = false;
  bool closed = false;  // the window was closed; the pump reports the end from then on
  long presented = 0;   // frames presented since initialise()

  // Configuration, set before initialise(); windowed is also the mode now,
  // after the player's switches.
  internal::WindowSettings settings;
  std::string failure;  // why initialise() failed

  // What initialise() acquired, released in reverse by teardown().
  bool backendUp = false;
  bool window = false;
  bool images = false;
  bool text = false;
  bool sound = false;
};

Core core;

void teardown() {
  internal::finishWarmingHeap(true);
  if (core.sound) internal::soundStop();
  if (core.text) internal::textStop();
  if (core.images) {
    deleteAllImages();
    deleteAllPixelImages();
    internal::imagesStop();
  }
  core.sound = core.text = core.images = false;
  if (core.backendUp) internal::backendStop();
  core.backendUp = false;
  core.window = false;
}

bool fail(const std::string& why) {
  core.failure = why;
  return false;
}

}  // namespace

namespace internal {
Backend backend() { return core.backend; }

void toggleDisplayMode() {
  core.settings.windowed = !core.settings.windowed;
  if (core.window) setFullScreen(!core.settings.windowed);
}
}  // namespace internal

void setWindowTitle(const char* utf8Title) { core.settings.title = utf8Title ? utf8Title : ""; }
void setWindowIcon(int resourceId) { core.settings.iconResource = resourceId; }
void setWindowResizable(bool resizable, bool) { core.settings.resizable = resizable; }
void setWindowedMode(bool windowed) { core.settings.windowed = windowed; }
bool windowedMode() { return core.settings.windowed; }

void setFileFolders(const char* dataFolder, const char* playerFolder) {
  core.settings.dataFolder = dataFolder ? dataFolder : "";
  core.settings.playerFolder = playerFolder ? playerFolder : "";
}

const char* initialiseFailure() { return core.failure.c_str(); }

int initialise(Backend backend) {
  if (core.started) {
    core.failure = "already started";
    return -1;
  }
  core.failure.clear();
  core.backend = backend;
  core.quitRequested = false;
  core.closed = false;
  core.presented = 0;
  internal::keepLargeBlocksInHeap();

  std::string why;
  bool ok = (core.backendUp = internal::backendStart(backend, core.settings, why)) || fail(why);
  core.window = ok && backend == Backend::Window;
  ok = ok && ((core.images = internal::imagesStart()) || fail("cannot start the picture loader"));
  ok = ok && ((core.text = internal::textStart()) || fail("cannot start the text renderer"));
  ok = ok && ((core.sound = internal::soundStart(backend)) || fail("cannot start the sound"));
  if (!ok) {
    teardown();
    return -1;
  }
  internal::seedRandomFromClock();
  core.started = true;
  return 0;
}

void shutdown() {
  if (!core.started) return;
  teardown();
  core.started = false;
}

void setDrawScreenBack() {}

int processMessages() {
  if (core.quitRequested) return -1;
  if (!core.window) return 0;
  internal::soundPoll();
  internal::finishWarmingHeap(false);
  if (!core.closed) core.closed = !internal::pumpEvents();
  return core.closed ? -1 : 0;
}

void presentFrame() {
  ++core.presented;
  if (!core.window) return;
  const bool first = core.presented == 1;
  internal::showFrame(internal::screenPixels(), first);
  // Work the first picture need not wait for.
  if (first) internal::warmHeapForScenes();
  internal::waitForNextFrame();
}

namespace driver {
void requestQuit() { core.quitRequested = true; }
void cancelQuit() { core.quitRequested = false; }
long presentedFrames() { return core.presented; }
}  // namespace driver

}  // namespace platform
