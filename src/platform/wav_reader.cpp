/*
 * Opens a RIFF/WAVE file through openRegularFile, finds its first "fmt " and "data" chunks, and
 * then streams whole frames from the data. parseWavFormat decides which encodings are accepted.
 * readFrames advances position_ and widens 24-bit samples to 32 bits, and rewind seeks back to
 * dataOffset_. close resets every member, so the same WavFile can be opened again.
 */
#include "platform/wav_reader.h"

#include <unistd.h>

#include <cstring>

#include "platform/file_gate.h"
#include "platform/load_limits.h"

namespace platform {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
constexpr std::uint32_t MaxFormatChunk = 1024;  // real ones are 16-40 bytes

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

bool parseWavFormat(const std::uint8_t* chunk, std::size_t size, WavFormat& out) {
  // The last field read below, bits per sample, ends at byte 16.
  if (size < 16) return false;
  std::uint16_t tag = le16(chunk);
  int channels = le16(chunk + 2);
  std::uint32_t rate = le32(chunk + 4);
  int blockAlign = le16(chunk + 12);
  int bits = le16(chunk + 14);
  if (tag == FormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (size < 40) return false;
    tag = le16(chunk + 24);
  }
  WavFormat format;
  if (tag == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
    format.encoding = WavFormat::Encoding::Int;
  } else if (tag == FormatFloat && bits == 32) {
    format.encoding = WavFormat::Encoding::Float;
  } else {
    return false;
  }
  if (channels < 1 || channels > 8) return false;
  if (rate < 1 || rate > 384000) return false;
  // Example: 16-bit stereo needs blockAlign 2 * 16 / 8 = 4, and 24-bit stereo needs 6.
  if (blockAlign != channels * bits / 8) return false;
  format.channels = channels;
  format.sampleRate = static_cast<int>(rate);
  format.bitsPerSample = bits;
  format.blockAlign = blockAlign;
  out = format;
  return true;
}

WavFile::~WavFile() { close(); }

void WavFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  format_ = WavFormat();
  dataOffset_ = 0;
  dataBytes_ = 0;
  position_ = 0;
  failure_ = nullptr;
}

bool WavFile::open(const char* path, std::uint64_t maxBytes) {
  close();
  int fd = -1;
  std::uint64_t size = 0;
  const FileStatus status = openRegularFile(path, maxBytes, fd, size);
  if (status != FileStatus::Read) {
    // A missing file leaves failure_ null, so callers report nothing; any other status gets a
    // message.
    failure_ = status == FileStatus::Missing ? nullptr : describeFileStatus(status);
    return false;
  }
  // From here the FILE owns fd, and close() releases it through fclose.
  file_ = ::fdopen(fd, "rb");
  if (!file_) {
    ::close(fd);
    failure_ = describeFileStatus(FileStatus::Unreadable);
    return false;
  }
  failure_ = "not a WAV sound the game can play";

  std::uint8_t header[12];
  bool ok = std::fread(header, 1, sizeof header, file_) == sizeof header && std::memcmp(header, "RIFF", 4) == 0 &&
            std::memcmp(header + 8, "WAVE", 4) == 0;
  // close() clears failure_, so each refusal keeps a copy of the message and restores it
  // afterwards.
  const char* refusal = failure_;
  if (!ok || std::fseek(file_, 0, SEEK_END) != 0) {
    close();
    failure_ = refusal;
    return false;
  }
  long fileSize = std::ftell(file_);
  std::fseek(file_, 12, SEEK_SET);

  // Walk the chunks; the RIFF size is not trusted (recorders leave it wrong).
  // A real file has a handful; thousands of empty ones only slow the start.
  bool haveFormat = false;
  bool haveData = false;
  long offset = 12;
  for (int chunks = 0; !(haveFormat && haveData) && offset + 8 <= fileSize && chunks < limits::MaxWavChunks;
       ++chunks) {
    std::uint8_t chunk[8];
    if (std::fseek(file_, offset, SEEK_SET) != 0 || std::fread(chunk, 1, 8, file_) != 8) break;
    std::uint32_t size = le32(chunk + 4);
    long body = offset + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
      // The walk stops before the stack buffer below could overflow; with no format found, the
      // file is refused.
      if (size > MaxFormatChunk) break;
      std::uint8_t bytes[MaxFormatChunk];
      if (std::fread(bytes, 1, size, file_) != size || !parseWavFormat(bytes, size, format_)) break;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      dataOffset_ = body;
      std::uint64_t present = static_cast<std::uint64_t>(fileSize - body);
      // Example: a data chunk at body 44 that claims 1000000 bytes in a 5044-byte file keeps 5000.
      dataBytes_ = size < present ? size : present;
      haveData = true;
    }
    // Chunk bodies are padded to an even length, so a 7-byte chunk at body 20 puts the next header
    // at 28.
    std::uint64_t next = static_cast<std::uint64_t>(body) + size + (size & 1);
    // The sum is taken in 64 bits so a huge size cannot wrap. A chunk that ends past the file
    // stops the walk, keeping what was already found.
    if (next > static_cast<std::uint64_t>(fileSize)) break;
    offset = static_cast<long>(next);
  }
  if (!haveFormat || !haveData) {
    close();
    failure_ = refusal;
    return false;
  }
  // Example: 1003 data bytes at blockAlign 4 become 1000, so readFrames never meets a partial
  // frame.
  dataBytes_ -= dataBytes_ % static_cast<std::uint64_t>(format_.blockAlign);
  if (!rewind()) {
    close();
    failure_ = describeFileStatus(FileStatus::Unreadable);
    return false;
  }
  failure_ = nullptr;
  return true;
}

int WavFile::outputBitsPerSample() const { return format_.bitsPerSample == 24 ? 32 : format_.bitsPerSample; }

std::size_t WavFile::readFrames(void* buffer, std::size_t maxFrames) {
  if (!file_ || maxFrames == 0) return 0;
  std::uint64_t frameBytes = static_cast<std::uint64_t>(format_.blockAlign);
  // Both values are whole multiples of frameBytes, so this division is exact.
  std::uint64_t framesLeft = (dataBytes_ - position_) / frameBytes;
  std::size_t frames = maxFrames < framesLeft ? maxFrames : static_cast<std::size_t>(framesLeft);
  if (frames == 0) return 0;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  // The caller's buffer must be sized by outputFrameBytes(); for 24-bit data that is 4/3 of the
  // bytes read here.
  std::size_t got = std::fread(bytes, static_cast<std::size_t>(frameBytes), frames, file_);
  position_ += got * frameBytes;
  if (format_.bitsPerSample == 24) {
    // Widen in place from the back, so no sample is overwritten before it is read.
    std::size_t samples = got * static_cast<std::size_t>(format_.channels);
    // Example: stored bytes 01 02 03 become 00 01 02 03, the value shifted up eight bits with its
    // sign in the top byte.
    for (std::size_t i = samples; i-- > 0;) {
      std::uint8_t b0 = bytes[i * 3], b1 = bytes[i * 3 + 1], b2 = bytes[i * 3 + 2];
      bytes[i * 4] = 0;
      bytes[i * 4 + 1] = b0;
      bytes[i * 4 + 2] = b1;
      bytes[i * 4 + 3] = b2;
    }
  }
  return got;
}

bool WavFile::rewind() {
  if (!file_ || std::fseek(file_, dataOffset_, SEEK_SET) != 0) return false;
  position_ = 0;
  return true;
}

}  // namespace platform
