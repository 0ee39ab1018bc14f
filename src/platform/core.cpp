// Start-up, shutdown, the message pump and frame presentation.
#include <SDL.h>

#include <string>

#include "platform/driver.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

struct Core {
  Backend backend = Backend::Headless;
  bool started = false;
  bool quitRequested = false;
  long presented = 0;
  std::string title;
  int iconResource = 0;
  bool resizable = false;
  bool windowed = true;
};

Core core;

}  // namespace

namespace internal {
Backend backend() { return core.backend; }
}  // namespace internal

void setWindowTitle(const char* utf8Title) { core.title = utf8Title ? utf8Title : ""; }
void setWindowIcon(int resourceId) { core.iconResource = resourceId; }
void setWindowResizable(bool resizable, bool) { core.resizable = resizable; }
void setWindowedMode(bool windowed) { core.windowed = windowed; }

int initialise(Backend backend) {
  if (core.started) return -1;
  core.backend = backend;
  core.quitRequested = false;
  if (backend == Backend::Window) return -1;  // the window backend is not built yet
  if (SDL_Init(0) != 0) return -1;
  if (!internal::imagesStart()) return -1;
  if (!internal::textStart()) return -1;
  if (!internal::soundStart(backend)) return -1;
  internal::seedRandomFromClock();
  core.started = true;
  return 0;
}

void shutdown() {
  if (!core.started) return;
  internal::soundStop();
  internal::textStop();
  internal::imagesStop();
  SDL_Quit();
  core.started = false;
}

void setDrawScreenBack() {}

int processMessages() { return core.quitRequested ? -1 : 0; }

void presentFrame() { ++core.presented; }

namespace driver {
void requestQuit() { core.quitRequested = true; }
void cancelQuit() { core.quitRequested = false; }
long presentedFrames() { return core.presented; }
}  // namespace driver

}  // namespace platform
