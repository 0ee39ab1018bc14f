// Sounds: a handle table over SDL_mixer.
//
// A sound decoded into memory owns one mixer channel per playback copy and
// plays on the next copy in turn. A streamed sound is read from its file by
// the audio thread while it plays (through the mixer's music hook), so long
// music never sits in memory. Volumes are applied by scaling the samples
// ourselves: the mixer's 0-128 steps would silence the quiet end of the
// 0-255 range.
//
// Without a sound device (headless, or a machine with no audio) loads still
// read and check their files and give handles, so the game behaves the same;
// headless records plays and volume changes for the tests instead.
//
// Opening the device can take long (ALSA alone spends some 80 ms finding out
// that a machine has no sound card), so it runs on a thread of its own while
// start-up goes on. Sounds loaded meanwhile keep what their file held and
// are made ready for the device, and plays asked for meanwhile started, once
// the device is open: at the next sound call or message pump after that.
//
// The mixer library itself is loaded by that thread too, not linked: it
// brings some twenty decoder libraries of its own (MIDI, MOD, MP3, FLAC...)
// that the game never uses, and loading them all before main() came to a
// tenth of start-up. Without the library the game runs silent, as without a
// device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/backend.h"
#include "platform/driver.h"
#include "platform/file_gate.h"
#include "platform/internal.h"
#include "platform/load_limits.h"
#include "platform/platform.h"
#include "platform/sound_mix.h"
#include "platform/wav_reader.h"

namespace platform {

namespace {

constexpr int MaxCopies = 10;
constexpr int DeviceRate = 44100;             // frames per second
constexpr int DeviceChannels = 2;
constexpr int DeviceBufferFrames = 1024;      // about 23 ms
constexpr std::size_t StreamReadFrames = 2048;
// The headless log of plays and volume changes is read by tests a few
// frames at a time; a long headless run keeps only the latest events.
constexpr std::size_t MaxLoggedSoundEvents = 4096;

// The mixer's functions, found when the device is opened. Called only
// while sys.device is true (or by the opening thread), so never unset.
constexpr const char* MixerLibrary = "libSDL2_mixer-2.0.so.0";

struct Mixer {
  void* library = nullptr;
  decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&Mix_QuerySpec) querySpec = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_RegisterEffect) registerEffect = nullptr;
  decltype(&Mix_UnregisterAllEffects) unregisterAllEffects = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_HookMusic) hookMusic = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;

  // Loads the library and finds every function; false, with nothing held,
  // when any is missing.
  bool load() {
    if (library) return true;
    library = dlopen(MixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    bool all = true;
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      all = all && function != nullptr;
    };
    find(openAudioDevice, "Mix_OpenAudioDevice");
    find(querySpec, "Mix_QuerySpec");
    find(allocateChannels, "Mix_AllocateChannels");
    find(quickLoadRaw, "Mix_QuickLoad_RAW");
    find(volume, "Mix_Volume");
    find(registerEffect, "Mix_RegisterEffect");
    find(unregisterAllEffects, "Mix_UnregisterAllEffects");
    find(haltChannel, "Mix_HaltChannel");
    find(freeChunk, "Mix_FreeChunk");
    find(hookMusic, "Mix_HookMusic");
    find(closeAudio, "Mix_CloseAudio");
    find(playing, "Mix_Playing");
    find(playChannelTimed, "Mix_PlayChannelTimed");
    if (!all) unload();
    return all;
  }

  // Let go only when a function is missing: once in use the library stays
  // until the process ends, as the decoder libraries it brings are not all
  // safe to unload.
  void unload() {
    if (library) dlclose(library);
    *this = Mixer{};
  }
};

Mixer mixer;

struct StreamVoice {
  WavFile file;
  SDL_AudioStream* converter = nullptr;
  std::size_t pieceFrames = 0;  // frames handed to the converter at a time
  std::vector<std::uint8_t> readBuffer;
  std::vector<std::int16_t> mixBuffer;
  bool playing = false;
  bool loop = false;
  bool draining = false;  // the file has ended and the converter is being emptied

  ~StreamVoice() {
    if (converter) SDL_FreeAudioStream(converter);
  }
};

// The sample format of a file's frames as read.
struct SourceFormat {
  SDL_AudioFormat format = AUDIO_S16LSB;
  int channels = 1;
  int rate = DeviceRate;
  std::uint64_t frames = 0;
};

struct Sound {
  bool streamed = false;
  int copies = 1;
  int nextCopy = 0;
  std::atomic<float> gain{1.0f};  // read by the audio thread

  // In memory, with a device: samples in the device format, one chunk over
  // them, and copies channels from firstChannel on.
  std::vector<std::uint8_t> samples;
  Mix_Chunk* chunk = nullptr;
  int firstChannel = -1;

  // Streamed, with a device.
  std::unique_ptr<StreamVoice> voice;

  // Loaded while the device was still opening: the file (streamed) or its
  // frames as read (in memory), made ready once the device is open, and the
  // last play asked for meanwhile.
  bool awaitingDevice = false;
  std::string path;
  std::vector<std::uint8_t> raw;
  SourceFormat source;
  bool playPending = false;
  PlayType pendingType = PlayType::Once;
};

// The device being opened on a thread of its own. The thread writes the
// results before it sets finished; they are read only after it is joined.
struct DeviceOpening {
  std::thread worker;
  std::atomic<bool> finished{false};
  bool opened = false;
  int rate = DeviceRate;
  int channelsAllocated = 0;
};

struct SoundSystem {
  Backend backend = Backend::Headless;
  bool device = false;
  int deviceRate = DeviceRate;
  SoundLoadMode loadMode = SoundLoadMode::Memory;
  // Handles are firstHandle + index; deleting all sounds moves firstHandle on,
  // so an old handle never names a new sound.
  std::vector<std::unique_ptr<Sound>> sounds;
  int firstHandle = 0;
  int channelsUsed = 0;
  int channelsAllocated = 0;
  // Guards the table and the stream voices against the audio thread. Never
  // held while calling into the mixer, which takes the device lock first.
  std::mutex mutex;
  std::vector<driver::SoundEvent> events;
  void* alsa = nullptr;  // held while the device is open, see quietAlsa()
  bool opening = false;  // the opening thread runs or has not been joined yet
  DeviceOpening opener;
};

SoundSystem sys;

Sound* findSound(SoundHandle handle) {
  if (handle < sys.firstHandle) return nullptr;
  std::size_t index = static_cast<std::size_t>(handle - sys.firstHandle);
  return index < sys.sounds.size() ? sys.sounds[index].get() : nullptr;
}

SourceFormat sourceOf(const WavFile& file) {
  SourceFormat source;
  if (file.format().encoding == WavFormat::Encoding::Float) {
    source.format = AUDIO_F32LSB;
  } else {
    switch (file.outputBitsPerSample()) {
      case 8: source.format = AUDIO_U8; break;
      case 16: source.format = AUDIO_S16LSB; break;
      default: source.format = AUDIO_S32LSB; break;
    }
  }
  source.channels = file.format().channels;
  source.rate = file.format().sampleRate;
  source.frames = file.dataFrames();
  return source;
}

SDL_AudioStream* newConverter(const SourceFormat& source) {
  return SDL_NewAudioStream(source.format, static_cast<Uint8>(source.channels), source.rate, AUDIO_S16SYS,
                            DeviceChannels, sys.deviceRate);
}

// Mixer effect on every channel of a sound in memory: its volume.
void applyGain(int, void* stream, int length, void* gain) {
  float g = static_cast<std::atomic<float>*>(gain)->load(std::memory_order_relaxed);
  if (g >= 1.0f) return;
  scaleSamples(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2, g);
}

// Adds length bytes of one streamed sound to the device buffer.
void mixVoice(Sound& sound, std::int16_t* out, int length) {
  StreamVoice& voice = *sound.voice;
  if (voice.mixBuffer.size() * 2 < static_cast<std::size_t>(length)) voice.mixBuffer.resize(static_cast<std::size_t>(length) / 2);
  auto* buffer = reinterpret_cast<std::uint8_t*>(voice.mixBuffer.data());
  int got = 0;
  bool readSinceRewind = true;
  while (got < length) {
    int n = SDL_AudioStreamGet(voice.converter, buffer + got, length - got);
    if (n < 0) {
      voice.playing = false;
      break;
    }
    if (n > 0) {
      got += n;
      continue;
    }
    if (voice.draining) {
      voice.playing = false;
      break;
    }
    // Hand the converter one whole piece, across the loop point if need be:
    // the converter keeps its state, so the loop is seamless.
    std::size_t frameBytes = static_cast<std::size_t>(voice.file.outputFrameBytes());
    std::size_t filled = 0;
    while (filled < voice.pieceFrames) {
      std::size_t frames = voice.file.readFrames(voice.readBuffer.data() + filled * frameBytes, voice.pieceFrames - filled);
      if (frames > 0) {
        filled += frames;
        readSinceRewind = true;
      } else if (voice.loop && readSinceRewind && voice.file.rewind()) {
        readSinceRewind = false;  // an empty file must not loop forever
      } else {
        break;
      }
    }
    if (filled > 0) SDL_AudioStreamPut(voice.converter, voice.readBuffer.data(), static_cast<int>(filled * frameBytes));
    if (filled < voice.pieceFrames) {
      SDL_AudioStreamFlush(voice.converter);
      voice.draining = true;
    }
  }
  mixSamples(out, voice.mixBuffer.data(), static_cast<std::size_t>(got) / 2,
             sound.gain.load(std::memory_order_relaxed));
}

void musicHook(void*, Uint8* stream, int length) {
  std::lock_guard<std::mutex> lock(sys.mutex);
  for (auto& sound : sys.sounds) {
    if (sound && sound->voice && sound->voice->playing) mixVoice(*sound, reinterpret_cast<std::int16_t*>(stream), length);
  }
}

// Every frame of the file as read; false on a read error.
bool readAllFrames(WavFile& file, std::vector<std::uint8_t>& raw) {
  raw.resize(static_cast<std::size_t>(file.dataFrames()) * static_cast<std::size_t>(file.outputFrameBytes()));
  return file.readFrames(raw.data(), static_cast<std::size_t>(file.dataFrames())) == file.dataFrames();
}

// The frames converted to the device format. An empty sound converts to nothing.
bool convertToDevice(const std::vector<std::uint8_t>& raw, const SourceFormat& source,
                     std::vector<std::uint8_t>& out) {
  out.clear();
  if (!sys.device || raw.empty()) return true;
  SDL_AudioStream* converter = newConverter(source);
  if (!converter) return false;
  bool ok = SDL_AudioStreamPut(converter, raw.data(), static_cast<int>(raw.size())) == 0 &&
            SDL_AudioStreamFlush(converter) == 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(converter)));
    ok = SDL_AudioStreamGet(converter, out.data(), static_cast<int>(out.size())) == static_cast<int>(out.size());
  }
  SDL_FreeAudioStream(converter);
  return ok;
}

// Bytes a sound takes once converted for the device: a long sound at a low
// rate in few channels grows several times over.
std::uint64_t deviceBytesOf(const SourceFormat& source) {
  const auto rate = static_cast<std::uint64_t>(source.rate);
  return (source.frames / rate + 1) * static_cast<std::uint64_t>(sys.deviceRate) * DeviceChannels * 2;
}

bool prepareMemorySound(Sound& sound, const std::vector<std::uint8_t>& raw, const SourceFormat& source) {
  if (sys.device && deviceBytesOf(source) > limits::MaxMemorySoundDeviceBytes) return false;
  if (!convertToDevice(raw, source, sound.samples)) return false;
  if (!sys.device || sound.samples.empty()) return true;
  sound.chunk = mixer.quickLoadRaw(sound.samples.data(), static_cast<Uint32>(sound.samples.size()));
  if (!sound.chunk) return false;
  sound.firstChannel = sys.channelsUsed;
  sys.channelsUsed += sound.copies;
  if (sys.channelsUsed > sys.channelsAllocated) sys.channelsAllocated = mixer.allocateChannels(sys.channelsUsed);
  for (int c = 0; c < sound.copies; ++c) {
    mixer.volume(sound.firstChannel + c, MIX_MAX_VOLUME);
    mixer.registerEffect(sound.firstChannel + c, applyGain, nullptr, &sound.gain);
  }
  return true;
}

bool prepareStreamSound(Sound& sound, const char* path) {
  if (!sys.device) return true;
  auto voice = std::make_unique<StreamVoice>();
  if (!voice->file.open(path, limits::MaxStreamedSoundFileBytes)) return false;
  voice->converter = newConverter(sourceOf(voice->file));
  if (!voice->converter) return false;
  voice->pieceFrames = streamPieceFrames(voice->file.format().sampleRate, sys.deviceRate, StreamReadFrames);
  voice->readBuffer.resize(voice->pieceFrames * static_cast<std::size_t>(voice->file.outputFrameBytes()));
  voice->mixBuffer.resize(DeviceBufferFrames * DeviceChannels * 2);
  sound.voice = std::move(voice);
  return true;
}

void releaseMemorySound(Sound& sound) {
  if (!sound.chunk) return;
  for (int c = 0; c < sound.copies; ++c) {
    mixer.haltChannel(sound.firstChannel + c);
    mixer.unregisterAllEffects(sound.firstChannel + c);
  }
  mixer.freeChunk(sound.chunk);
  sound.chunk = nullptr;
}

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card the ALSA library prints its complaints
// to stderr while SDL looks for a device; the game keeps the console quiet.
void quietAlsa() {
  if (!sys.alsa) sys.alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!sys.alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (void* set = dlsym(sys.alsa, "snd_lib_error_set_handler")) reinterpret_cast<SetHandler>(set)(ignoreAlsaError);
}

// On the opening thread: SDL's audio and the mixer, nothing else. The main
// thread sets no SDL hint and makes no audio or mixer call meanwhile.
void openDevice(DeviceOpening& opening) {
  opening.opened = false;
  if (!mixer.load()) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (mixer.openAudioDevice(DeviceRate, AUDIO_S16SYS, DeviceChannels, DeviceBufferFrames, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int rate = DeviceRate;
  Uint16 format = 0;
  int channels = 0;
  mixer.querySpec(&rate, &format, &channels);
  opening.rate = rate;
  opening.channelsAllocated = mixer.allocateChannels(-1);
  opening.opened = true;
}

void playNow(SoundHandle handle, Sound& sound, PlayType type, bool fromStart, int copy);

// Once the device is open (or at once, with wait): takes the opening
// thread's results and makes the sounds loaded meanwhile ready for the
// device, then starts the plays asked for meanwhile.
void finishOpening(bool wait) {
  if (!sys.opening) return;
  if (!wait && !sys.opener.finished.load(std::memory_order_acquire)) return;
  sys.opener.worker.join();
  sys.opening = false;
  if (sys.opener.opened) {
    sys.deviceRate = sys.opener.rate;
    sys.channelsAllocated = sys.opener.channelsAllocated;
    mixer.hookMusic(musicHook, nullptr);
    sys.device = true;
  }
  for (std::size_t i = 0; i < sys.sounds.size(); ++i) {
    Sound& sound = *sys.sounds[i];
    if (!sound.awaitingDevice) continue;
    sound.awaitingDevice = false;
    // A sound the device cannot take stays silent.
    bool ready = false;
    if (sound.streamed) {
      Sound prepared;
      ready = prepareStreamSound(prepared, sound.path.c_str());
      std::lock_guard<std::mutex> lock(sys.mutex);
      sound.voice = std::move(prepared.voice);
    } else {
      ready = prepareMemorySound(sound, sound.raw, sound.source);
      if (!ready) releaseMemorySound(sound);
    }
    if (!ready) reportUnreadableFile(sound.path.c_str(), "a sound the game cannot prepare");
    sound.raw.clear();
    sound.raw.shrink_to_fit();
    if (sound.playPending) {
      sound.playPending = false;
      playNow(sys.firstHandle + static_cast<int>(i), sound, sound.pendingType, true, 0);
    }
  }
}

}  // namespace

namespace internal {

bool soundStart(Backend backend) {
  sys.backend = backend;
  sys.device = false;
  sys.loadMode = SoundLoadMode::Memory;
  if (backend != Backend::Window) return true;
  // No sound device is no reason not to play: the game then runs silent.
  quietAlsa();
  sys.opener.finished.store(false);
  try {
    sys.opener.worker = std::thread([] {
      openDevice(sys.opener);
      sys.opener.finished.store(true, std::memory_order_release);
    });
    sys.opening = true;
  } catch (const std::system_error&) {
    // No thread to spare: open it here, and wait.
    openDevice(sys.opener);
    sys.opener.finished.store(true);
    sys.opening = true;
    finishOpening(true);
  }
  return true;
}

void soundPoll() { finishOpening(false); }

void soundStop() {
  finishOpening(true);
  deleteAllSounds();
  if (sys.device) {
    mixer.hookMusic(nullptr, nullptr);
    mixer.closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  sys.device = false;
  sys.channelsAllocated = 0;
  if (sys.alsa) dlclose(sys.alsa);
  sys.alsa = nullptr;
}

}  // namespace internal

void setSoundLoadMode(SoundLoadMode mode) { sys.loadMode = mode; }

void deleteAllSounds() {
  finishOpening(false);
  if (sys.device) {
    for (auto& sound : sys.sounds) releaseMemorySound(*sound);
  }
  std::lock_guard<std::mutex> lock(sys.mutex);
  sys.firstHandle += static_cast<int>(sys.sounds.size());
  sys.sounds.clear();
  sys.channelsUsed = 0;
}

namespace {

SoundHandle loadCheckedSound(const char* path, int simultaneousPlays) {
  finishOpening(false);
  auto sound = std::make_unique<Sound>();
  sound->streamed = sys.loadMode == SoundLoadMode::Stream;
  sound->copies = std::clamp(simultaneousPlays, 1, MaxCopies);

  // Reading the whole file checks it, device or not.
  WavFile file;
  const std::uint64_t maxBytes =
      sound->streamed ? limits::MaxStreamedSoundFileBytes : limits::MaxMemorySoundFileBytes;
  if (!file.open(path, maxBytes)) {
    if (file.failure()) reportUnreadableFile(path, file.failure());
    return -1;
  }
  bool ready = false;
  if (sys.opening) {
    // Made ready for the device once it is open; checked against the rate
    // it was asked for meanwhile.
    sound->path = path;
    sound->awaitingDevice = true;
    sound->source = sourceOf(file);
    ready = sound->streamed ||
            (deviceBytesOf(sound->source) <= limits::MaxMemorySoundDeviceBytes && readAllFrames(file, sound->raw));
  } else if (sound->streamed) {
    ready = prepareStreamSound(*sound, path);
  } else {
    std::vector<std::uint8_t> raw;
    ready = readAllFrames(file, raw) && prepareMemorySound(*sound, raw, sourceOf(file));
    if (!ready) releaseMemorySound(*sound);
  }
  if (!ready) {
    reportUnreadableFile(path, "a sound the game cannot prepare");
    return -1;
  }

  std::lock_guard<std::mutex> lock(sys.mutex);
  sys.sounds.push_back(std::move(sound));
  return sys.firstHandle + static_cast<int>(sys.sounds.size()) - 1;
}

// Only in headless runs: keeps the log to the latest events.
void logSoundEvent(const driver::SoundEvent& event) {
  if (sys.events.size() >= MaxLoggedSoundEvents) {
    sys.events.erase(sys.events.begin(), sys.events.begin() + MaxLoggedSoundEvents / 2);
  }
  sys.events.push_back(event);
}

}  // namespace

SoundHandle loadSound(const char* path, int simultaneousPlays) {
  try {
    return loadCheckedSound(path, simultaneousPlays);
  } catch (const std::bad_alloc&) {
    if (path) reportUnreadableFile(path, "not enough memory for the sound");
    return -1;
  }
}

void setSoundVolume(int volume, SoundHandle handle) {
  Sound* sound = findSound(handle);
  if (!sound) return;
  sound->gain.store(static_cast<float>(volumeGain(volume)), std::memory_order_relaxed);
  if (sys.backend == Backend::Headless) {
    logSoundEvent({driver::SoundEvent::Kind::Volume, handle, 0, PlayType::Once, false, volume});
  }
}

void playSound(SoundHandle handle, PlayType type, bool fromStart) {
  finishOpening(false);
  Sound* sound = findSound(handle);
  if (!sound) return;
  int copy = 0;
  if (!sound->streamed) {
    copy = sound->nextCopy;
    sound->nextCopy = (sound->nextCopy + 1) % sound->copies;
  }
  if (sound->awaitingDevice) {
    // Played once the device is open, from the start: it is the music that
    // the title starts before its first frame.
    sound->playPending = true;
    sound->pendingType = type == PlayType::Loop ? PlayType::Loop : PlayType::Once;
    return;
  }
  playNow(handle, *sound, type, fromStart, copy);
}

namespace {

void playNow(SoundHandle handle, Sound& sound, PlayType type, bool fromStart, int copy) {
  const bool loop = type == PlayType::Loop;
  if (sys.backend == Backend::Headless) {
    logSoundEvent({driver::SoundEvent::Kind::Play, handle, copy, loop ? PlayType::Loop : PlayType::Once, fromStart, 0});
    return;
  }
  if (!sys.device) return;

  if (sound.voice) {
    std::lock_guard<std::mutex> lock(sys.mutex);
    StreamVoice& voice = *sound.voice;
    if (fromStart || !voice.playing) {
      voice.file.rewind();
      SDL_AudioStreamClear(voice.converter);
      voice.draining = false;
    }
    voice.loop = loop;
    voice.playing = true;
  } else if (sound.chunk) {
    int channel = sound.firstChannel + copy;
    if (!fromStart && mixer.playing(channel)) return;
    mixer.playChannelTimed(channel, sound.chunk, loop ? -1 : 0, -1);
  }
}

}  // namespace

namespace driver {
const std::vector<SoundEvent>& soundEvents() { return sys.events; }
void clearSoundEvents() { sys.events.clear(); }
}  // namespace driver

}  // namespace platform
