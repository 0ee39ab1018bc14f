// Start-up, shutdown, the message pump and frame presentation.
//
// A window shows the 640x480 draw screen stretched to its whole client
// area; full screen shows it kept 4:3 with black bars (picture_fit.h).
// Frames are paced by our own clock (pacer.h), not by display sync.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/canvas_hooks.h"
#include "platform/driver.h"
#include "platform/input_devices.h"
#include "platform/instance_lock.h"
#include "platform/internal.h"
#include "platform/pacer.h"
#include "platform/pad_mappings.h"
#include "platform/platform.h"
#include "platform/present.h"

namespace platform {

namespace {

constexpr int GameIconResource = 101;
constexpr const char* GameIconFile = "icon.bmp";
constexpr int MinimumWindowWidth = 160;
constexpr int MinimumWindowHeight = 120;

class PerformanceClock : public PacerClock {
 public:
  std::uint64_t now() override { return SDL_GetPerformanceCounter(); }
  void sleep(std::uint64_t ticks) override {
    long double seconds = static_cast<long double>(ticks) / static_cast<long double>(SDL_GetPerformanceFrequency());
    std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9L)));
  }
};

struct Core {
  Backend backend = Backend::Headless;
  bool started = false;
  bool quitRequested = false;
  bool closed = false;  // the window was closed; the pump reports the end from then on
  long presented = 0;   // frames presented since initialise()

  // Configuration, set before initialise().
  std::string title;
  int iconResource = 0;
  bool resizable = false;
  bool windowed = true;  // also the mode now, after the player's switches
  std::string dataFolder = "data";
  std::string playerFolder;
  std::string failure;  // why initialise() failed

  // What initialise() acquired, released in reverse by teardown().
  InstanceLock instanceLock;
  bool sdl = false;
  bool images = false;
  bool text = false;
  bool sound = false;
  SDL_Window* window = nullptr;
  bool pads = false;  // the pad subsystem started
  internal::Presenter presenter;
  PerformanceClock clock;
  std::unique_ptr<FramePacer> pacer;
};

Core core;

void discardLog(void*, int, SDL_LogPriority, const char*) {}

void teardown() {
  internal::finishWarmingHeap(true);
  if (core.window) internal::inputStop();
  core.pads = false;
  if (core.sound) internal::soundStop();
  if (core.text) internal::textStop();
  if (core.images) internal::imagesStop();
  core.sound = core.text = core.images = false;
  core.pacer.reset();
  core.presenter.close();
  if (core.window) SDL_DestroyWindow(core.window);
  core.window = nullptr;
  if (core.sdl) SDL_Quit();
  core.sdl = false;
  core.instanceLock.release();
}

// Shows the draw screen: over the whole window, or on a full screen as
// large as it goes in whole pixels, the rest black.
void showPicture() { core.presenter.show(internal::screenPixels()); }

// Pads are looked for once the first picture is up: finding them scans the
// system's devices, which the first frame need not wait for.
void startPads() {
  if (core.pads) return;
  core.pads = true;
  // No pad support is no reason not to play.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) internal::loadPadMappings(core.dataFolder, core.playerFolder);
  internal::inputStart();  // takes the pad found plugged in
}

std::string inDataFolder(const char* name) {
  return core.dataFolder.empty() ? name : core.dataFolder + "/" + name;
}

// The pointer would only hide part of the picture in full screen.
void applyDisplayMode() {
  SDL_SetWindowFullscreen(core.window, core.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(core.windowed ? SDL_ENABLE : SDL_DISABLE);
  core.presenter.setFullScreen(!core.windowed);
  showPicture();
}

bool fail(const std::string& why) {
  core.failure = why;
  return false;
}

bool openWindow() {
  // Another copy of the game running is the one reason to refuse; a lock
  // file that cannot be used safely only costs that guarantee.
  if (core.instanceLock.acquire(InstanceLock::defaultPath()) == InstanceLock::Result::HeldElsewhere)
    return fail("the game is already running");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("no display: ") + SDL_GetError());
  core.sdl = true;

  Uint32 flags = SDL_WINDOW_SHOWN;
  if (core.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!core.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  core.window = SDL_CreateWindow(core.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth,
                                 ScreenHeight, flags);
  if (!core.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(core.window, MinimumWindowWidth, MinimumWindowHeight);
  if (core.iconResource == GameIconResource) {
    // The icon is decoration: without the file the window keeps the default.
    // It is read with the same checks as every other picture.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    if (canvas::loadPictureFile(inDataFolder(GameIconFile).c_str(), width, height, argb)) {
      if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), width, height, 32, width * 4,
                                                                 SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(core.window, icon);
        SDL_FreeSurface(icon);
      }
    }
  }

  if (!core.presenter.open(core.window)) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  core.presenter.setFullScreen(!core.windowed);
  if (!core.windowed) SDL_ShowCursor(SDL_DISABLE);

  // The game reads raw keys; no input method should open over it.
  SDL_StopTextInput();
  internal::inputStart();
  core.pacer = std::make_unique<FramePacer>(core.clock, SDL_GetPerformanceFrequency());
  return true;
}

void handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      core.closed = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) core.closed = true;
      // Keep the picture on screen while the game stands still.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        showPicture();
      break;
    default:
      internal::inputHandleEvent(event);
      break;
  }
}

// The game runs only while its window has the input focus and is not minimised.
bool windowActive() {
  Uint32 flags = SDL_GetWindowFlags(core.window);
  return (flags & SDL_WINDOW_INPUT_FOCUS) && !(flags & SDL_WINDOW_MINIMIZED);
}

}  // namespace

namespace internal {
Backend backend() { return core.backend; }

void toggleDisplayMode() {
  core.windowed = !core.windowed;
  if (core.window) applyDisplayMode();
}
}  // namespace internal

void setWindowTitle(const char* utf8Title) { core.title = utf8Title ? utf8Title : ""; }
void setWindowIcon(int resourceId) { core.iconResource = resourceId; }
void setWindowResizable(bool resizable, bool) { core.resizable = resizable; }
void setWindowedMode(bool windowed) { core.windowed = windowed; }
bool windowedMode() { return core.windowed; }

void setFileFolders(const char* dataFolder, const char* playerFolder) {
  core.dataFolder = dataFolder ? dataFolder : "";
  core.playerFolder = playerFolder ? playerFolder : "";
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
  // No console output and no log file, whatever SDL has to say.
  SDL_LogSetOutputFunction(discardLog, nullptr);
  internal::keepLargeBlocksInHeap();

  bool ok = true;
  if (backend == Backend::Window) {
    ok = openWindow();
  } else {
    ok = SDL_Init(0) == 0;  // headless: no window, no audio device
    core.sdl = ok;
    if (!ok) fail(SDL_GetError());
  }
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
  SDL_Event event;
  while (!core.closed && SDL_PollEvent(&event)) handleEvent(event);
  // In the background the whole game stands still, clocks included.
  while (!core.closed && !windowActive()) {
    if (SDL_WaitEvent(&event)) handleEvent(event);
    else SDL_Delay(10);
  }
  return core.closed ? -1 : 0;
}

void presentFrame() {
  ++core.presented;
  if (!core.window) return;
  showPicture();
  if (core.presented == 1) {
    // Work the first picture need not wait for.
    startPads();
    internal::warmHeapForScenes();
  }
  core.pacer->waitForNextFrame();
}

namespace driver {
void requestQuit() { core.quitRequested = true; }
void cancelQuit() { core.quitRequested = false; }
long presentedFrames() { return core.presented; }
}  // namespace driver

}  // namespace platform
