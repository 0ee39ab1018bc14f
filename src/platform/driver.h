// What tests and tools use to drive the headless platform: the key state and
// pad word the game will read, the picture it drew, the sounds it played and
// the random seed. The game's own code never includes this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform::driver {

// Presses or releases a key, as the window's key events do: a key pressed
// and released before the game reads the keys still reads as held once, and
// F11 or Alt+Return toggles the display mode. Codes outside 0-255 are ignored.
void setKey(int code, bool held);
// Every key up, with no press pending and nothing held back; pad presses
// not yet read are dropped too.
void releaseAllKeys();
// The pad 1 word from now on (0: no pad). Bits that came on since the last
// read are read as held once even if they are off again by then.
void setPad(std::uint32_t bits);

// The draw screen as 0x00RRGGBB pixels, row by row, 640 x 480.
const std::uint32_t* screenPixels();
// One pixel of the draw screen; 0 outside.
std::uint32_t screenPixel(int x, int y);
// Writes the draw screen as a PNG file; false on failure.
bool saveScreenPng(const char* path);
// Writes any picture of 0x00RRGGBB pixels, row by row, as a PNG file (for
// tools that make pictures larger than the screen); false on failure.
bool savePixelsPng(const char* path, const std::uint32_t* pixels, int width, int height);

// What the sound operations were asked to do, in order (headless only). A
// long run keeps at least the latest 2048 events, so tests that clear the
// log and then look at a few frames see every event of those frames.
struct SoundEvent {
  enum class Kind { Play, Volume };
  Kind kind;
  SoundHandle sound;
  int copy;        // Play: the playback copy used (0-based)
  PlayType type;   // Play
  bool fromStart;  // Play
  int volume;      // Volume
};
const std::vector<SoundEvent>& soundEvents();
void clearSoundEvents();

// Re-seeds the random integers (the clock seeds them at initialise).
void seedRandom(std::uint32_t seed);

// The next processMessages() reports the end, as if the window were closed.
void requestQuit();
// Withdraws requestQuit(), so one process can run several scene chains.
void cancelQuit();

// Lets every unreadable file be reported again (see reportUnreadableFile).
void forgetReportedFiles();

// Where the text face is looked for from the next text on: a fontconfig
// configuration file (empty: the system's) and the file taken when it
// offers none (empty: none). Fonts already open are closed, and a missing
// face is reported again.
void setFontSources(const char* fontconfigFile, const char* fallbackPath);
// The usual sources again (the system's configuration, the unifont file).
void resetFontSources();

// Frames presented since initialise().
long presentedFrames();

// Faults in, here and now, the heap pages a play scene is built on, as the
// window backend does on a thread while the title is up (headless it does
// not), so a benchmark of the first scene of a session sees what a player
// gets after the title.
void warmHeapNow();

}  // namespace platform::driver
