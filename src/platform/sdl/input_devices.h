// The window backend's input devices. window.cpp starts and stops them and
// hands them the events of the message pump (pads plugged in and out).
#pragma once

#include <SDL_events.h>

namespace platform::internal {

// Opens the first pad already plugged in, if any (window backend only).
void inputStart();
void inputStop();
void inputHandleEvent(const SDL_Event& event);

}  // namespace platform::internal
