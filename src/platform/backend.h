// What a backend of the platform layer provides. The portable core (the
// files of src/platform/ itself) draws, decodes, mixes, reads files, keeps
// the input words and paces; a backend adds the machine's side: the window
// and its events, showing a frame, the live keyboard and pads, sound output,
// text rendering and where the program is. The desktop has one from SDL2
// (sdl/), the browser one from emscripten (web/); a build links exactly one.
// Only src/platform/ includes this.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/platform.h"

namespace platform::internal {

// How the game set the window up before initialise().
struct WindowSettings {
  std::string title;
  int iconResource = 0;
  bool resizable = false;
  bool windowed = true;
  std::string dataFolder;
  std::string playerFolder;
};

// ---------------------------------------------------------------------------
// Start and stop, called by initialise() and shutdown().

// For the window backend: opens the window, its presentation and its
// keyboard and pads. Headless: whatever the backend needs without a window.
// false with failure set to a short phrase when it cannot.
bool backendStart(Backend backend, const WindowSettings& settings, std::string& failure);
// Releases what backendStart() acquired, after the subsystems below stopped.
void backendStop();

// ---------------------------------------------------------------------------
// With a window only.

// Handles the window's pending events, the keys and pads among them (they go
// to the core's input words through internal.h). false once the window has been
// closed, from then on. Does not return while the window is inactive.
bool pumpEvents();
// Shows the draw screen (640x480 pixels 0x00RRGGBB). firstFrame: the first
// picture since the window opened (work it need not wait for may start then).
void showFrame(const std::uint32_t* pixels, bool firstFrame);
// Returns when the next frame is due: exactly 60 frames per second whatever
// the display does, a late frame caught up, a long stall not (pacer.h).
void waitForNextFrame();
// Shows the picture on the whole screen (fitted 4:3 with black bars) or in
// the window, after the player switched (F11, Alt+Return).
void setFullScreen(bool fullScreen);
// Pad 1's word now (pad_map.h), 0 without a pad.
std::uint32_t livePadWord();

// ---------------------------------------------------------------------------
// Subsystems, in this start order (stopped in reverse). A false start makes
// initialise() fail.

// Picture support beyond the core's decoders (screenshots).
bool imagesStart();
void imagesStop();
// Writes 0x00RRGGBB pixels as a PNG file; false on failure or where the
// backend has no files to write them to.
bool writePng(const char* path, const std::uint32_t* pixels, int width, int height);

// The game's face.
bool textStart();
void textStop();
// renderText() of canvas_hooks.h comes from the backend too.

// Sound output: the sound operations of platform.h and the sound log of
// driver.h come from the backend.
bool soundStart(Backend backend);
void soundStop();
// Picks up a sound device that has finished opening since the last call
// (once a frame, from the message pump).
void soundPoll();

// programFolder() of platform.h comes from the backend too.

}  // namespace platform::internal
