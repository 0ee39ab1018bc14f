// A reader of RIFF/WAVE files that keeps the file open and hands out the
// sample data piece by piece, so a long piece of music can be played while it
// is read. Plain C++: the sound code converts what it reads for the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace platform {

struct WavFormat {
  enum class Encoding { Int, Float };
  Encoding encoding = Encoding::Int;
  int channels = 0;       // 1-8
  int sampleRate = 0;     // frames per second
  int bitsPerSample = 0;  // as stored: 8, 16, 24 or 32
  int blockAlign = 0;     // bytes per stored frame
};

// Reads the body of a "fmt " chunk. False for an encoding this game cannot
// play (compressed formats, 64-bit floats, odd sizes); out is then untouched.
bool parseWavFormat(const std::uint8_t* chunk, std::size_t size, WavFormat& out);

class WavFile {
 public:
  WavFile() = default;
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Opens the file and finds its format and its sample data. False when the
  // file is missing, is no regular file of at most maxBytes, or is not a WAV
  // file this game can play; failure() then says why, or is null for a file
  // that does not exist. A data chunk that claims more bytes than the file
  // holds (as streaming recorders write it) is cut to the whole frames present.
  bool open(const char* path, std::uint64_t maxBytes);
  const char* failure() const { return failure_; }
  void close();

  const WavFormat& format() const { return format_; }

  // Frames come out as little-endian samples of this width: 24-bit data is
  // widened to 32 bits, everything else is as stored.
  int outputBitsPerSample() const;
  int outputFrameBytes() const { return outputBitsPerSample() / 8 * format_.channels; }

  std::uint64_t dataFrames() const { return dataBytes_ / static_cast<std::uint64_t>(format_.blockAlign); }

  // Reads up to maxFrames frames from the current position into buffer
  // (maxFrames * outputFrameBytes() bytes). Returns the frames read; 0 at the
  // end of the data or on a read error.
  std::size_t readFrames(void* buffer, std::size_t maxFrames);

  // Back to the first frame. False on a seek error.
  bool rewind();

 private:
  std::FILE* file_ = nullptr;
  WavFormat format_;
  long dataOffset_ = 0;
  std::uint64_t dataBytes_ = 0;
  std::uint64_t position_ = 0;  // bytes of data consumed
  const char* failure_ = nullptr;
};

}  // namespace platform
