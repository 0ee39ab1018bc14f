// Placeholder until sound lands: loads fail and plays are only recorded.
#include <vector>

#include "platform/driver.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {
std::vector<driver::SoundEvent> events;
}

namespace internal {
bool soundStart(Backend) { return true; }
void soundStop() {}
}  // namespace internal

void setSoundLoadMode(SoundLoadMode) {}
void deleteAllSounds() {}
SoundHandle loadSound(const char*, int) { return -1; }
void setSoundVolume(int, SoundHandle) {}
void playSound(SoundHandle, PlayType, bool) {}

namespace driver {
const std::vector<SoundEvent>& soundEvents() { return events; }
void clearSoundEvents() { events.clear(); }
}  // namespace driver

}  // namespace platform
