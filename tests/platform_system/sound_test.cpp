// The sound table headless: which files load, which playback copy each play
// takes, what is recorded; the WAV reader; the volume curve and sample mixing.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/platform.h"
#include "platform/sound_mix.h"
#include "platform/wav_reader.h"
#include "support/test_support.h"

namespace {

using platform::PlayType;
using platform::SoundLoadMode;
using platform::driver::SoundEvent;

// Little-endian bytes, lowest first: le(0x0102, 2) yields "\x02\x01".
std::string le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// The size field counts only the body, and an odd body gets one pad byte so the next chunk starts
// at an even offset: "INFOabc" is recorded as 7 and takes 8 bytes.
std::string chunk(const std::string& id, const std::string& body) {
  std::string out = id + le(static_cast<std::uint32_t>(body.size()), 4) + body;
  if (body.size() % 2) out += '\0';
  return out;
}

// The defaults make a 16-bit mono PCM file at 22050 Hz whose 8 zero data bytes are four sample
// frames.
struct WavSpec {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::string data = std::string(8, '\0');
  std::string before;       // chunks placed before "fmt "
  bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE wrapping tag
  bool dataAfterEnd = false;  // the data chunk claims 1000 bytes more than the file holds
};

std::string makeWav(const WavSpec& s) {
  // Block align is bytes per frame, e.g. 2 channels of 8 bits give 2, and the byte rate after it
  // is rate times align.
  std::uint16_t align = static_cast<std::uint16_t>(s.channels * s.bits / 8);
  std::string fmt = le(s.extensible ? 0xFFFE : s.tag, 2) + le(s.channels, 2) + le(s.rate, 4) +
                    le(s.rate * align, 4) + le(align, 2) + le(s.bits, 2);
  // The extension holds a size of 22, the valid bits, a channel mask of 0, then the real tag, and
  // 14 filler bytes complete the 16-byte sub-format, while the outer tag becomes 0xFFFE.
  if (s.extensible) fmt += le(22, 2) + le(s.bits, 2) + le(0, 4) + le(s.tag, 2) + std::string(14, '\x01');
  // The over-long data chunk is built by hand, so its size is 1000 past the bytes written and no
  // pad byte follows.
  std::string data = s.dataAfterEnd ? "data" + le(static_cast<std::uint32_t>(s.data.size() + 1000), 4) + s.data
                                    : chunk("data", s.data);
  std::string body = "WAVE" + s.before + chunk("fmt ", fmt) + data;
  // The RIFF size counts everything after its own field: "WAVE" and all the chunks.
  return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

class SoundTest : public test::HeadlessTest {
 protected:
  // A valid sound file in the working folder.
  std::string goodWav(const std::string& name = "good.wav") {
    EXPECT_TRUE(test::writeFile(name, makeWav({})));
    return name;
  }

  // Only Play events are kept, in the order recorded, so Volume events do not shift the expected
  // copy lists.
  static std::vector<int> playedCopies() {
    std::vector<int> copies;
    for (const SoundEvent& e : platform::driver::soundEvents())
      if (e.kind == SoundEvent::Kind::Play) copies.push_back(e.copy);
    return copies;
  }
};

TEST_F(SoundTest, EachPlayTakesTheNextOfAtMostTenCopies) {
  struct Case {
    int simultaneousPlays;
    int plays;
    std::vector<int> copies;
  };
  // Copies cycle from 0 up to the copy count minus one, where the count is simultaneousPlays held
  // within 1 to 10; 3 copies and 4 plays give 0, 1, 2, 0.
  const Case cases[] = {
      {1, 3, {0, 0, 0}},
      {2, 5, {0, 1, 0, 1, 0}},
      {3, 4, {0, 1, 2, 0}},
      {10, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
      {11, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},  // capped at 10
      {0, 2, {0, 0}},                               // a sound always has one copy
      {-3, 2, {0, 0}},
  };
  std::string path = goodWav();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.simultaneousPlays);
    // Events are cleared for each case but sounds are not deleted, so every case loads a new
    // handle and sees only its own plays.
    platform::driver::clearSoundEvents();
    platform::SoundHandle sound = platform::loadSound(path.c_str(), c.simultaneousPlays);
    ASSERT_NE(sound, -1);
    for (int i = 0; i < c.plays; ++i) platform::playSound(sound, PlayType::Once, true);
    EXPECT_EQ(playedCopies(), c.copies);
  }
}

TEST_F(SoundTest, RecordsPlaysAndVolumesAndIgnoresBadHandles) {
  std::string path = goodWav();
  platform::SoundHandle effect = platform::loadSound(path.c_str(), 2);
  // Memory mode is restored right after the streamed load so that later loads in the fixture are
  // not streamed.
  platform::setSoundLoadMode(SoundLoadMode::Stream);
  platform::SoundHandle music = platform::loadSound(path.c_str(), 10);
  platform::setSoundLoadMode(SoundLoadMode::Memory);
  ASSERT_NE(effect, -1);
  ASSERT_NE(music, -1);
  ASSERT_NE(effect, music);

  platform::setSoundVolume(77, effect);
  platform::playSound(music, PlayType::Loop, true);
  platform::playSound(music, PlayType::Once, false);  // a streamed sound has one voice
  platform::playSound(effect, PlayType::Once, true);
  // None of these handles belongs to a loaded sound; the count of four events below shows that
  // none of them recorded anything.
  for (platform::SoundHandle bad : {-1, music + effect + 1, 12345}) {
    platform::playSound(bad, PlayType::Once, true);
    platform::setSoundVolume(10, bad);
  }

  const auto& events = platform::driver::soundEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, SoundEvent::Kind::Volume);
  EXPECT_EQ(events[0].sound, effect);
  EXPECT_EQ(events[0].volume, 77);
  EXPECT_EQ(events[1].kind, SoundEvent::Kind::Play);
  EXPECT_EQ(events[1].sound, music);
  EXPECT_EQ(events[1].type, PlayType::Loop);
  EXPECT_TRUE(events[1].fromStart);
  // The second music play still takes copy 0, and fromStart is recorded as passed.
  EXPECT_EQ(events[2].copy, 0);
  EXPECT_EQ(events[2].type, PlayType::Once);
  EXPECT_FALSE(events[2].fromStart);
  EXPECT_EQ(events[3].sound, effect);

  // After deleting all sounds the old handles name nothing, even once new
  // sounds are loaded.
  platform::deleteAllSounds();
  // Events are cleared after the delete so that only plays made after the new load are checked;
  // the empty list requires that the fresh sound took neither old handle.
  platform::driver::clearSoundEvents();
  platform::SoundHandle fresh = platform::loadSound(path.c_str(), 1);
  ASSERT_NE(fresh, -1);
  platform::playSound(effect, PlayType::Once, true);
  platform::playSound(music, PlayType::Once, true);
  EXPECT_TRUE(platform::driver::soundEvents().empty());
}

// Every case is loaded in both Memory and Stream mode, so the two loaders must agree on which
// files are accepted.
TEST_F(SoundTest, LoadsPlayableWavFilesAndRefusesTheRest) {
  struct Case {
    const char* name;
    std::string bytes;  // empty with exists false: no file at all
    bool exists;
    bool loads;
  };
  WavSpec adpcm;
  adpcm.tag = 2;
  adpcm.bits = 4;
  WavSpec floats;
  floats.tag = 3;
  floats.bits = 32;
  WavSpec doubles = floats;
  doubles.bits = 64;
  WavSpec stereo8;
  stereo8.channels = 2;
  stereo8.bits = 8;
  WavSpec deep;
  deep.bits = 24;
  deep.data = std::string(6, '\x10');
  WavSpec wrapped;
  wrapped.extensible = true;
  WavSpec listFirst;
  listFirst.before = chunk("LIST", "INFOabc");  // odd size, padded
  WavSpec recorder;
  recorder.dataAfterEnd = true;
  WavSpec silent;
  silent.data.clear();
  // Offset 20 is past the 12-byte RIFF header and the 8-byte fmt chunk header, so this file has
  // the same 16-byte format and no data chunk.
  std::string noData = "RIFF" + le(16, 4) + "WAVE" + chunk("fmt ", makeWav({}).substr(20, 16));

  const Case cases[] = {
      {"16-bit mono", makeWav({}), true, true},
      {"8-bit stereo", makeWav(stereo8), true, true},
      {"24-bit", makeWav(deep), true, true},
      {"float", makeWav(floats), true, true},
      {"extensible PCM", makeWav(wrapped), true, true},
      {"chunk before fmt", makeWav(listFirst), true, true},
      {"data longer than the file", makeWav(recorder), true, true},
      {"no samples", makeWav(silent), true, true},
      {"missing", "", false, false},
      {"empty", "", true, false},
      {"text", "this is not a sound", true, false},
      {"no data chunk", noData, true, false},
      {"ADPCM", makeWav(adpcm), true, false},
      {"64-bit float", makeWav(doubles), true, false},
      {"truncated header", makeWav({}).substr(0, 30), true, false},
  };
  for (SoundLoadMode mode : {SoundLoadMode::Memory, SoundLoadMode::Stream}) {
    platform::setSoundLoadMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::string path = std::string("case.wav");
      // Removing first keeps a file from an earlier case from satisfying the "missing" case.
      std::remove(path.c_str());
      if (c.exists) {
        ASSERT_TRUE(test::writeFile(path, c.bytes));
      }
      // Only -1 counts as a failed load; any other handle counts as loaded.
      EXPECT_EQ(platform::loadSound(path.c_str(), 1) != -1, c.loads);
    }
  }
  platform::setSoundLoadMode(SoundLoadMode::Memory);
  EXPECT_EQ(platform::loadSound(nullptr, 1), -1);
}

TEST_F(SoundTest, WavReaderGivesWholeFramesAndWidens24Bit) {
  WavSpec deep;
  deep.bits = 24;
  deep.channels = 2;
  // Each stereo 24-bit frame is 6 bytes, so these 12 bytes are two frames, and the 2 bytes added
  // below are a partial third.
  deep.data = std::string("\x01\x02\x03\xFD\xFE\xFF\x11\x22\x33\x44\x55\x66", 12);
  deep.dataAfterEnd = true;  // and a half frame left over must not be read
  deep.data += std::string("\x77\x88", 2);
  ASSERT_TRUE(test::writeFile("deep.wav", makeWav(deep)));

  platform::WavFile file;
  ASSERT_TRUE(file.open("deep.wav", 1 << 20));
  EXPECT_EQ(file.format().channels, 2);
  EXPECT_EQ(file.outputBitsPerSample(), 32);
  // 14 data bytes divided by 6 bytes per frame gives 2 whole frames; the 1000 bytes the header
  // claims beyond the file are not counted.
  ASSERT_EQ(file.dataFrames(), 2u);

  std::int32_t samples[8] = {};
  // Asking for 4 frames returns just the 2 available, and the 8-int buffer has room for 4 stereo
  // frames.
  ASSERT_EQ(file.readFrames(samples, 4), 2u);
  // Widening puts the three little-endian bytes in the top of a 32-bit sample with a zero low
  // byte: 01 02 03 becomes 0x03020100.
  EXPECT_EQ(samples[0], 0x03020100);
  EXPECT_EQ(samples[1], static_cast<std::int32_t>(0xFFFEFD00u));  // negative stays negative
  EXPECT_EQ(samples[2], 0x33221100);
  EXPECT_EQ(samples[3], 0x66554400);
  EXPECT_EQ(file.readFrames(samples, 4), 0u);

  // Rewinding starts over, as a looping stream needs.
  ASSERT_TRUE(file.rewind());
  EXPECT_EQ(file.readFrames(samples, 1), 1u);
  EXPECT_EQ(samples[0], 0x03020100);
}

TEST(SoundVolume, GainFollowsFiftyLogTenOfTheVolume) {
  struct Case {
    int volume;
    double decibels;  // -1000 for silence
  };
  // The decibels equal 50 * log10(volume / 255): 128 gives 50 * log10(0.502) = -14.97, volumes
  // above 255 give 0 dB, and 0 or below gives a gain of exactly 0.
  const Case cases[] = {
      {255, 0.0},      {1000, 0.0},   {128, -14.97}, {64, -30.01},
      {28, -47.97},    {1, -120.33},  {0, -1000},    {-20, -1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    double gain = platform::volumeGain(c.volume);
    if (c.decibels == -1000) {
      EXPECT_EQ(gain, 0.0);
    } else {
      EXPECT_NEAR(20 * std::log10(gain), c.decibels, 0.01);
    }
  }
  double previous = 0.0;
  // Gain must rise strictly at every step from 1 to 255, so no two volumes sound the same.
  for (int v = 1; v <= 255; ++v) {
    EXPECT_GT(platform::volumeGain(v), previous) << v;
    previous = platform::volumeGain(v);
  }
}

TEST(SoundVolume, QuietVolumesStayAudibleAndMixingSaturates) {
  // The mixer's own 0-128 volume would round 28 of 255 down to nothing.
  std::int16_t loud[2] = {32767, -32768};
  // The gain for 28 is about 0.0040, so 32767 scales to 131 and -32768 to -131.
  platform::scaleSamples(loud, 2, static_cast<float>(platform::volumeGain(28)));
  EXPECT_EQ(loud[0], 131);
  EXPECT_EQ(loud[1], -131);

  std::int16_t mix[4] = {30000, -30000, 100, 0};
  const std::int16_t add[4] = {30000, -30000, -50, 7};
  // Sums are clamped to the int16 range: 30000 + 30000 becomes 32767, while 100 - 50 stays 50.
  platform::mixSamples(mix, add, 4, 1.0f);
  EXPECT_EQ(mix[0], 32767);
  EXPECT_EQ(mix[1], -32768);
  EXPECT_EQ(mix[2], 50);
  EXPECT_EQ(mix[3], 7);
  platform::mixSamples(mix + 3, add + 3, 1, 0.5f);
  EXPECT_EQ(mix[3], 11);  // 7 + 3.5 rounds to 11 (half away from zero)
}

// The piece is the smallest multiple of source / gcd(source, 44100) that is not below 2048: for
// 32000 the gcd is 100, the step is 320, and 7 steps give 2240 frames, or 3087 at the device rate.
TEST(SoundStream, PiecesConvertToWholeDeviceFrames) {
  struct Case {
    int sourceRate;
    std::size_t frames;
  };
  const Case cases[] = {
      {44100, 2048},  // no resampling
      {22050, 2048},
      {48000, 2080},  // 13 x 160 frames, each 147 at 44100
      {32000, 2240},
      {11025, 2048},
      {44101, 44101},  // the smallest whole piece
      {96001, 2048},   // none small enough
  };
  for (const Case& c : cases) {
    std::size_t frames = platform::streamPieceFrames(c.sourceRate, 44100, 2048);
    EXPECT_EQ(frames, c.frames) << c.sourceRate;
    // 96001 falls back to 2048, which is not a whole number of device frames, so its divisibility
    // check is skipped.
    if (c.sourceRate < 96000) {
      EXPECT_EQ(frames * 44100 % static_cast<std::size_t>(c.sourceRate), 0u) << c.sourceRate;
    }
  }
  // A source rate of 0 also falls back to the requested 2048.
  EXPECT_EQ(platform::streamPieceFrames(0, 44100, 2048), 2048u);
}

}  // namespace
