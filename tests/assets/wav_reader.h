// Reads the 16-bit PCM WAV files the generator writes, checking the RIFF
// structure on the way, so tests can measure the sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Result of parseWav. The fields are filled only as far as parsing got, so check valid before
// using channels, rate or samples.
struct WavFile {
  bool valid = false;  // RIFF/WAVE with a PCM 16-bit fmt chunk and a data chunk that fit the file
  int channels = 0;
  int rate = 0;
  std::vector<std::int16_t> samples;  // interleaved

  // Frames are sample counts divided by channels: 8 stereo samples make 4 frames. With zero
  // channels this returns 0 rather than dividing by zero.
  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
  // No bounds check: the sample index is frame * channels + channel.
  std::int16_t at(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

// Assembles size bytes little-endian, starting from the highest: bytes 0x10 0x27 read as 0x2710,
// which is 10000. The caller must keep at + size within bytes.
inline std::uint32_t readLe(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

inline WavFile parseWav(const std::string& bytes) {
  WavFile wav;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wav;
  // The RIFF size counts everything after its first 8 bytes, so any trailing bytes or any
  // truncation make the file invalid.
  if (readLe(bytes, 4, 4) + 8 != bytes.size()) return wav;
  bool haveFormat = false;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    std::string id = bytes.substr(pos, 4);
    std::size_t size = readLe(bytes, pos + 4, 4);
    std::size_t body = pos + 8;
    // Each chunk body must fit in the file before any of it is read.
    if (body + size > bytes.size()) return wav;
    if (id == "fmt " && size >= 16) {
      // Format code 1 (PCM) at 16 bits. Block align must be 2 * channels and byte rate 2 *
      // channels * rate: for mono 22050 Hz, that is 2 and 44100.
      if (readLe(bytes, body, 2) != 1 || readLe(bytes, body + 14, 2) != 16) return wav;
      wav.channels = static_cast<int>(readLe(bytes, body + 2, 2));
      wav.rate = static_cast<int>(readLe(bytes, body + 4, 4));
      haveFormat = wav.channels > 0 &&
                   readLe(bytes, body + 12, 2) == static_cast<std::uint32_t>(2 * wav.channels) &&
                   readLe(bytes, body + 8, 4) == static_cast<std::uint32_t>(2 * wav.channels * wav.rate);
    } else if (id == "data" && haveFormat) {
      // The data must hold whole frames. A data chunk seen before fmt falls through to the skip
      // below.
      if (size % (2 * wav.channels) != 0) return wav;
      wav.samples.resize(size / 2);
      const auto* data = reinterpret_cast<const unsigned char*>(bytes.data() + body);
      for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
      }
      wav.valid = true;
      return wav;
    }
    // A chunk with an odd size is followed by one pad byte.
    pos = body + size + (size & 1);
  }
  return wav;
}

}  // namespace test
