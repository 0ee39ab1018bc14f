// Shared state and hooks between the parts of the platform layer. Not for
// game code: only src/platform/*.cpp include this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform::internal {

// The backend chosen by initialise(); Headless before it.
Backend backend();

// Subsystem start and stop, called by initialise() and shutdown() in this
// order: images, text, sound (stop in reverse). false makes initialise fail.
bool imagesStart();
void imagesStop();
bool textStart();
void textStop();
bool soundStart(Backend backend);
void soundStop();
// Picks up a sound device that has finished opening since the last call
// (once a frame, from the message pump).
void soundPoll();

// Lets freed large blocks stay with the process for the next allocation of
// the same size (initialise, before anything is loaded).
void keepLargeBlocksInHeap();
// With a window: has a thread fault in the pages the first play scene will
// be built on, while the title is up (initialise, after the above).
void warmHeapForScenes();
// Hands those pages to the heap once the thread is done (from the message
// pump), or at once with wait (shutdown).
void finishWarmingHeap(bool wait);

// Seeds the random integers from the clock (initialise).
void seedRandomFromClock();

// Switches between a window and full screen (F11, Alt+Return). Headless it
// only flips the mode that windowedMode() reports.
void toggleDisplayMode();

// The draw screen: 640 x 480 pixels 0x00RRGGBB, row by row.
std::uint32_t* screenPixels();

}  // namespace platform::internal
