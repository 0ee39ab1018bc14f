// Sounds in the browser: a handle table over Web Audio (library.js).
//
// A sound in memory is read and checked from its WAV file as on the
// desktop, its samples handed to the page as floats, and played on
// min(n, 10) copies in turn. A streamed sound (the music) is the page's
// compressed copy of the file, made at build time: the page fetches it once
// the first picture is up and plays it when it is decoded. Volumes follow
// the desktop's curve (sound_mix.h). Browsers start sound only after a key
// press; plays asked for before that start then, from the start.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/backend.h"
#include "platform/driver.h"
#include "platform/file_gate.h"
#include "platform/internal.h"
#include "platform/load_limits.h"
#include "platform/platform.h"
#include "platform/sound_mix.h"
#include "platform/wav_reader.h"

extern "C" {
// library.js
int zv_soundMemory(int handle, int copies, const float* samples, int channels, int frames, int rate);
int zv_soundStream(int handle, const char* path);
void zv_soundVolume(int handle, float gain);
void zv_soundPlay(int handle, int copy, int loop, int fromStart);
void zv_soundDeleteAll();
}

namespace platform {

namespace {

constexpr int MaxCopies = 10;

struct Sound {
  bool streamed = false;
  int copies = 1;
  int nextCopy = 0;
};

struct SoundSystem {
  bool page = false;  // the page plays the sounds (the window backend); headless they are logged
  SoundLoadMode loadMode = SoundLoadMode::Memory;
  // Handles are firstHandle + index; deleting all sounds moves firstHandle on,
  // so an old handle never names a new sound.
  std::vector<Sound> sounds;
  int firstHandle = 0;
};

SoundSystem sys;

Sound* findSound(SoundHandle handle) {
  if (handle < sys.firstHandle) return nullptr;
  const std::size_t index = static_cast<std::size_t>(handle - sys.firstHandle);
  return index < sys.sounds.size() ? &sys.sounds[index] : nullptr;
}

// One sample of the file's frames as a float in -1..1.
float sampleAt(const std::uint8_t* at, int bits, bool isFloat) {
  if (isFloat) {
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  switch (bits) {
    case 8: return (static_cast<int>(at[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(at[0] | (at[1] << 8)) / 32768.0f;
    default: {
      const std::uint32_t u = static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                              (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
      return static_cast<float>(static_cast<std::int32_t>(u) / 2147483648.0);
    }
  }
}

// Reads the whole file and hands its samples to the page; false when it
// cannot be read or the page cannot take it.
bool prepareMemorySound(WavFile& file, SoundHandle handle, int copies) {
  const std::uint64_t frames = file.dataFrames();
  const int channels = file.format().channels;
  const int bits = file.outputBitsPerSample();
  const bool isFloat = file.format().encoding == WavFormat::Encoding::Float;
  if (frames * static_cast<std::uint64_t>(channels) * sizeof(float) > limits::MaxMemorySoundDeviceBytes) return false;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(frames) * static_cast<std::size_t>(file.outputFrameBytes()));
  if (file.readFrames(raw.data(), static_cast<std::size_t>(frames)) != frames) return false;
  if (!sys.page) return true;
  // Channel after channel, as Web Audio keeps them.
  std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  const std::size_t sampleBytes = static_cast<std::size_t>(bits / 8);
  for (std::size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const std::uint8_t* at = raw.data() + (f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * sampleBytes;
      samples[static_cast<std::size_t>(c) * frames + f] = sampleAt(at, bits, isFloat);
    }
  }
  return zv_soundMemory(handle, copies, samples.data(), channels, static_cast<int>(frames),
                        static_cast<int>(file.format().sampleRate)) != 0;
}

SoundHandle loadCheckedSound(const char* path, int simultaneousPlays) {
  if (path == nullptr) return -1;
  Sound sound;
  sound.streamed = sys.loadMode == SoundLoadMode::Stream;
  sound.copies = sound.streamed ? 1 : std::clamp(simultaneousPlays, 1, MaxCopies);
  const SoundHandle handle = sys.firstHandle + static_cast<int>(sys.sounds.size());
  if (sound.streamed) {
    // The page holds the music; a page without a copy of it plays none,
    // as a missing file does. Headless it is checked as on the desktop.
    if (sys.page) {
      if (!zv_soundStream(handle, path)) return -1;
    } else {
      WavFile file;
      if (!file.open(path, limits::MaxStreamedSoundFileBytes)) {
        if (file.failure()) reportUnreadableFile(path, file.failure());
        return -1;
      }
    }
  } else {
    WavFile file;
    if (!file.open(path, limits::MaxMemorySoundFileBytes)) {
      if (file.failure()) reportUnreadableFile(path, file.failure());
      return -1;
    }
    if (!prepareMemorySound(file, handle, sound.copies)) {
      reportUnreadableFile(path, "a sound the game cannot prepare");
      return -1;
    }
  }
  sys.sounds.push_back(sound);
  return handle;
}

}  // namespace

namespace internal {

bool soundStart(Backend backend) {
  sys.page = backend == Backend::Window;
  sys.loadMode = SoundLoadMode::Memory;
  return true;
}

void soundStop() {
  deleteAllSounds();
  sys.page = false;
}

void soundPoll() {}

}  // namespace internal

void setSoundLoadMode(SoundLoadMode mode) { sys.loadMode = mode; }

void deleteAllSounds() {
  if (sys.page) zv_soundDeleteAll();
  sys.firstHandle += static_cast<int>(sys.sounds.size());
  sys.sounds.clear();
}

SoundHandle loadSound(const char* path, int simultaneousPlays) {
  try {
    return loadCheckedSound(path, simultaneousPlays);
  } catch (const std::bad_alloc&) {
    if (path) reportUnreadableFile(path, "not enough memory for the sound");
    return -1;
  }
}

void setSoundVolume(int volume, SoundHandle handle) {
  if (findSound(handle) == nullptr) return;
  if (sys.page) zv_soundVolume(handle, static_cast<float>(volumeGain(volume)));
  else internal::logSoundEvent({driver::SoundEvent::Kind::Volume, handle, 0, PlayType::Once, false, volume});
}

void playSound(SoundHandle handle, PlayType type, bool fromStart) {
  Sound* sound = findSound(handle);
  if (sound == nullptr) return;
  const int copy = sound->nextCopy;
  sound->nextCopy = (sound->nextCopy + 1) % sound->copies;
  const bool loop = type == PlayType::Loop;
  if (sys.page) zv_soundPlay(handle, copy, loop ? 1 : 0, fromStart ? 1 : 0);
  else internal::logSoundEvent({driver::SoundEvent::Kind::Play, handle, copy, loop ? PlayType::Loop : PlayType::Once, fromStart, 0});
}

}  // namespace platform
