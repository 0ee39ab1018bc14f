// Shared state and hooks between the parts of the platform layer. Not for
// game code: only src/platform/*.cpp include this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform::internal {

// The backend chosen by initialise(); Headless before it.
Backend backend();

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

// The window backend's keyboard and pads feed these (input_state.cpp).
// A key with this DirectInput code went down (not an auto-repeat) or up;
// codes outside 0-255 are ignored. A display chord toggles the mode.
void keyChanged(int code, bool down);
// Bits of pad 1's word that went down: read as held once even if they are
// off again by the next read.
void padPressed(std::uint32_t bits);
// Every key up, nothing pending (the devices start or stop).
void resetInput();
// The next readPadState() asks the backend for the live pad word (true) or
// reads the word the driver set (false).
void useLivePad(bool live);

// The draw screen: 640 x 480 pixels 0x00RRGGBB, row by row.
std::uint32_t* screenPixels();

}  // namespace platform::internal
