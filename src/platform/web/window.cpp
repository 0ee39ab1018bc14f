// The browser's window: a canvas on the page, its keys and pads, full
// screen, and frames paced by animation frames.
//
// The game's loop runs as on the desktop; waiting for the next frame and
// standing still while the page is hidden hand control back to the browser
// until then (the build's Asyncify turns those two waits into callbacks).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/key_table.h"
#include "platform/pacer.h"
#include "platform/pad_map.h"
#include "platform/picture_fit.h"
#include "platform/platform.h"

extern "C" {
// library.js
int zv_open();
void zv_close();
void zv_defineKey(const char* name, int code);
int zv_nextEvent();
int zv_hidden();
void zv_waitVisible();
void zv_waitFrame();
double zv_now();
int zv_unpaced();
void zv_frameWork(double updateMicros, double showMicros);
void zv_stoodStill(double micros);
void zv_show(const std::uint8_t* rgba);
int zv_layout(int* width, int* height);
void zv_place(int x, int y, int width, int height);
int zv_fullScreenState();
void zv_setFullScreen(int on);
std::uint32_t zv_readPad(int* connected, int* dpad, int* stickX, int* stickY);
}

namespace platform {

namespace {

constexpr std::uint64_t TicksPerSecond = 1000000;  // the clock counts microseconds

// Queued input (library.js, zv_nextEvent).
constexpr int NoEvent = -1;
constexpr int AllKeysUp = -2;
constexpr int SwitchDisplay = -3;
constexpr int KeyDown = 256;

class PageClock : public PacerClock {
 public:
  std::uint64_t now() override { return static_cast<std::uint64_t>(zv_now()); }
  // Unused: the window waits for animation frames itself.
  void sleep(std::uint64_t) override {}
};

struct Window {
  bool open = false;
  PageClock clock;
  std::unique_ptr<FramePacer> pacer;
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(ScreenWidth * ScreenHeight * 4);
  std::uint32_t padBefore = 0;  // the pad word at the last look
  std::uint64_t frameStarted = 0;  // when the last wait ended
  std::uint64_t showStarted = 0;   // when this frame's picture began to be shown
};

Window window;

// The pad word now, and the presses since the last look handed to the core
// (a tap between two game frames still counts).
std::uint32_t lookAtPad() {
  int connected = 0;
  int dpad = 0;
  PadReading reading;
  reading.buttons = zv_readPad(&connected, &dpad, &reading.stickX, &reading.stickY);
  if (!connected) {
    window.padBefore = 0;
    return 0;
  }
  reading.dpadDown = dpad & 1;
  reading.dpadLeft = dpad & 2;
  reading.dpadRight = dpad & 4;
  reading.dpadUp = dpad & 8;
  const std::uint32_t word = padWord(reading);
  internal::padPressed(word & ~window.padBefore);
  window.padBefore = word;
  return word;
}

void placeCanvas() {
  int width = 0;
  int height = 0;
  if (!zv_layout(&width, &height)) return;
  const PictureRect place = fullScreenPicture(width, height);
  zv_place(place.x, place.y, place.width, place.height);
}

// The game's idea of full screen follows the page's when the player left it
// another way (Escape, the browser's own controls).
void followPageDisplayMode() {
  const int state = zv_fullScreenState();
  if (state < 0) return;
  if ((state == 0) != windowedMode()) internal::toggleDisplayMode();
}

}  // namespace

namespace internal {

bool backendStart(Backend backend, const WindowSettings& settings, std::string& failure) {
  window.open = false;
  if (backend != Backend::Window) return true;
  if (!zv_open()) {
    failure = "the page has no canvas to draw on";
    return false;
  }
  window.open = true;
  for (const KeyCodeEntry& entry : keyCodeTable()) zv_defineKey(entry.codeName, entry.code);
  // Full screen needs a key press or a click first: the page starts as a page.
  if (!settings.windowed) toggleDisplayMode();
  useLivePad(true);
  resetInput();
  window.pacer = std::make_unique<FramePacer>(window.clock, TicksPerSecond);
  placeCanvas();
  return true;
}

void backendStop() {
  if (window.open) {
    useLivePad(false);
    resetInput();
    zv_close();
  }
  window.pacer.reset();
  window.open = false;
}

bool pumpEvents() {
  for (int event = zv_nextEvent(); event != NoEvent; event = zv_nextEvent()) {
    if (event == AllKeysUp) resetInput();
    else if (event == SwitchDisplay) toggleDisplayMode();
    else keyChanged(event & (KeyDown - 1), event >= KeyDown);
  }
  followPageDisplayMode();
  placeCanvas();
  // A hidden page stands still, clocks included, as an inactive window does.
  while (zv_hidden()) zv_waitVisible();
  return true;
}

void showFrame(const std::uint32_t* pixels, bool) {
  window.showStarted = window.clock.now();
  std::uint8_t* out = window.rgba.data();
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i, out += 4) {
    const std::uint32_t p = pixels[i];
    out[0] = static_cast<std::uint8_t>(p >> 16);
    out[1] = static_cast<std::uint8_t>(p >> 8);
    out[2] = static_cast<std::uint8_t>(p);
    out[3] = 255;
  }
  zv_show(window.rgba.data());
}

void waitForNextFrame() {
  // The frame's work: its messages, update and draw, then showing it.
  const std::uint64_t now = window.clock.now();
  if (window.frameStarted != 0 && window.showStarted >= window.frameStarted)
    zv_frameWork(static_cast<double>(window.showStarted - window.frameStarted),
                 static_cast<double>(now - window.showStarted));
  if (zv_unpaced()) {
    window.frameStarted = window.clock.now();
    return;
  }
  const std::uint64_t skippedBefore = window.pacer->skippedTicks();
  const std::uint64_t due = window.pacer->nextDeadline();
  if (window.pacer->skippedTicks() != skippedBefore)
    zv_stoodStill(static_cast<double>(window.pacer->skippedTicks() - skippedBefore));
  while (due != 0 && !animationFrameRuns(window.clock.now(), due, TicksPerSecond)) {
    zv_waitFrame();
    lookAtPad();
  }
  window.frameStarted = window.clock.now();
}

void setFullScreen(bool fullScreen) {
  if (window.open) zv_setFullScreen(fullScreen ? 1 : 0);
}

std::uint32_t livePadWord() { return lookAtPad(); }

bool imagesStart() { return true; }
void imagesStop() {}
// No screenshots in the browser: the page can read the canvas itself.
bool writePng(const char*, const std::uint32_t*, int, int) { return false; }

}  // namespace internal

// The program lives in the page's file system root.
std::string programFolder() { return "/"; }

}  // namespace platform
