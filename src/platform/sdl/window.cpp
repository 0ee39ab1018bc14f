// The desktop's window: opening it, its events, showing the frames and
// pacing them.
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

#include "platform/backend.h"
#include "platform/canvas_hooks.h"
#include "platform/instance_lock.h"
#include "platform/internal.h"
#include "platform/pacer.h"
#include "platform/pad_mappings.h"
#include "platform/platform.h"
#include "platform/sdl/input_devices.h"
#include "platform/sdl/present.h"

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

struct Window {
  internal::WindowSettings settings;
  bool closed = false;  // the window was closed

  // What backendStart() acquired, released in reverse by backendStop().
  InstanceLock instanceLock;
  bool sdl = false;
  SDL_Window* window = nullptr;
  bool pads = false;  // the pad subsystem started
  internal::Presenter presenter;
  PerformanceClock clock;
  std::unique_ptr<FramePacer> pacer;
};

Window core;

void discardLog(void*, int, SDL_LogPriority, const char*) {}

// Shows the draw screen: over the whole window, or on a full screen as
// large as it goes in whole pixels, the rest black.
void showPicture() { core.presenter.show(internal::screenPixels()); }

// Pads are looked for once the first picture is up: finding them scans the
// system's devices, which the first frame need not wait for.
void startPads() {
  if (core.pads) return;
  core.pads = true;
  // No pad support is no reason not to play.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    internal::loadPadMappings(core.settings.dataFolder, core.settings.playerFolder);
  internal::inputStart();  // takes the pad found plugged in
}

std::string inDataFolder(const char* name) {
  return core.settings.dataFolder.empty() ? name : core.settings.dataFolder + "/" + name;
}

// The pointer would only hide part of the picture in full screen.
void applyDisplayMode() {
  SDL_SetWindowFullscreen(core.window, core.settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(core.settings.windowed ? SDL_ENABLE : SDL_DISABLE);
  core.presenter.setFullScreen(!core.settings.windowed);
  showPicture();
}

bool fail(std::string& failure, const std::string& why) {
  failure = why;
  return false;
}

bool openWindow(std::string& failure) {
  // Another copy of the game running is the one reason to refuse; a lock
  // file that cannot be used safely only costs that guarantee.
  if (core.instanceLock.acquire(InstanceLock::defaultPath()) == InstanceLock::Result::HeldElsewhere)
    return fail(failure, "the game is already running");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(failure, std::string("no display: ") + SDL_GetError());
  core.sdl = true;

  Uint32 flags = SDL_WINDOW_SHOWN;
  if (core.settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!core.settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  core.window = SDL_CreateWindow(core.settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 ScreenWidth, ScreenHeight, flags);
  if (!core.window) return fail(failure, std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(core.window, MinimumWindowWidth, MinimumWindowHeight);
  if (core.settings.iconResource == GameIconResource) {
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

  if (!core.presenter.open(core.window))
    return fail(failure, std::string("cannot draw in the window: ") + SDL_GetError());
  core.presenter.setFullScreen(!core.settings.windowed);
  if (!core.settings.windowed) SDL_ShowCursor(SDL_DISABLE);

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

bool backendStart(Backend backend, const WindowSettings& settings, std::string& failure) {
  core.settings = settings;
  core.closed = false;
  // No console output and no log file, whatever SDL has to say.
  SDL_LogSetOutputFunction(discardLog, nullptr);
  if (backend == Backend::Window) return openWindow(failure);
  // Headless: no window, no audio device.
  core.sdl = SDL_Init(0) == 0;
  return core.sdl || fail(failure, SDL_GetError());
}

void backendStop() {
  if (core.window) inputStop();
  core.pads = false;
  core.pacer.reset();
  core.presenter.close();
  if (core.window) SDL_DestroyWindow(core.window);
  core.window = nullptr;
  if (core.sdl) SDL_Quit();
  core.sdl = false;
  core.instanceLock.release();
}

void setFullScreen(bool fullScreen) {
  core.settings.windowed = !fullScreen;
  if (core.window) applyDisplayMode();
}

bool pumpEvents() {
  SDL_Event event;
  while (!core.closed && SDL_PollEvent(&event)) handleEvent(event);
  // In the background the whole game stands still, clocks included.
  while (!core.closed && !windowActive()) {
    if (SDL_WaitEvent(&event)) handleEvent(event);
    else SDL_Delay(10);
  }
  return !core.closed;
}

void showFrame(const std::uint32_t*, bool firstFrame) {
  showPicture();
  if (firstFrame) startPads();
}

void waitForNextFrame() { core.pacer->waitForNextFrame(); }

}  // namespace internal

}  // namespace platform
