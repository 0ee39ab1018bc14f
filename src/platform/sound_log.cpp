// What the headless sound was asked to do, for tests (driver.h).
#include <vector>

#include "platform/driver.h"
#include "platform/internal.h"

namespace platform {

namespace {

// The log is read by tests a few frames at a time; a long headless run
// keeps only the latest events.
constexpr std::size_t MaxLoggedSoundEvents = 4096;

std::vector<driver::SoundEvent> events;

}  // namespace

namespace internal {

void logSoundEvent(const driver::SoundEvent& event) {
  if (events.size() >= MaxLoggedSoundEvents) {
    events.erase(events.begin(), events.begin() + MaxLoggedSoundEvents / 2);
  }
  events.push_back(event);
}

}  // namespace internal

namespace driver {
const std::vector<SoundEvent>& soundEvents() { return events; }
void clearSoundEvents() { events.clear(); }
}  // namespace driver

}  // namespace platform
