// The game's generated pictures and sounds. Every file comes out the same,
// byte for byte, on every run: no clock and no unseeded randomness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/bmp.h"

namespace assetgen {

// Pure black is the transparent colour of every picture; lines are white or
// a light grey so a room's tint can darken them without losing them.
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Grey = 0xB0B0B0;

struct PictureAsset {
  std::string file;  // name inside the data folder, e.g. "shock.bmp"
  toolkit::Picture picture;
};

// 16-bit PCM; samples interleaved by channel.
struct Sound {
  int rate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;
};

struct SoundAsset {
  std::string file;  // e.g. "se_shock.wav"
  Sound sound;
};

// The twelve pictures: the eleven the game loads and the window icon.
std::vector<PictureAsset> makePictures();

// A desktop icon: the window icon at size x size pixels.
struct IconAsset {
  int size = 0;
  toolkit::Picture picture;
  std::vector<std::uint8_t> alpha;  // per pixel; the rounded corners are clear
};
// The window icon scaled by whole pixels to 32, 64, 128 and 256 pixels.
std::vector<IconAsset> makeIcons();
// The four effect sounds and the background music.
std::vector<SoundAsset> makeSounds();

// The bytes of a RIFF WAVE file holding the sound as 16-bit PCM.
std::string encodeWav(const Sound& sound);

// Writes every picture (BMP) and sound (WAV) into the folder, which must
// exist. Stops with false at the first file that cannot be written.
bool writeAll(const std::string& folder);
// Writes the desktop icons as icon-SIZE.png into the folder, which must exist.
bool writeIcons(const std::string& folder);

}  // namespace assetgen
