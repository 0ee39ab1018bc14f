// A sound file: loaded as an effect (decoded whole) and as the music
// (streamed), as start-up loads them, then played.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/driver.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::startOnce();
  if (!fuzz::writeFile("data/se.wav", data, size)) return 0;
  platform::deleteAllSounds();
  platform::setSoundLoadMode(platform::SoundLoadMode::Memory);
  const platform::SoundHandle effect = platform::loadSound("data/se.wav", 3);
  platform::setSoundLoadMode(platform::SoundLoadMode::Stream);
  const platform::SoundHandle music = platform::loadSound("data/se.wav", 10);
  platform::setSoundLoadMode(platform::SoundLoadMode::Memory);
  if ((effect == -1) != (music == -1)) __builtin_trap();  // the same file is good or bad for both
  platform::setSoundVolume(128, effect);
  platform::playSound(effect, platform::PlayType::Once, true);
  platform::playSound(music, platform::PlayType::Loop, true);
  platform::driver::clearSoundEvents();
  return 0;
}
