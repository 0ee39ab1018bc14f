// The player's settings and the file "option.dat" that keeps them.
#pragma once

#include <cstddef>
#include <cstdint>

// Stored whole in "option.dat": eight 32-bit little-endian integers.
struct OptionData {
  std::int32_t bgmVolume = 128;  // 0-255
  std::int32_t seVolume = 128;   // 0-255
  std::int32_t keyCodeA = 44;    // DirectInput scan code: Z
  std::int32_t keyCodeB = 45;    // X
  std::int32_t keyCodeC = 1;     // Escape
  std::int32_t padMaskA = 16;
  std::int32_t padMaskB = 32;
  std::int32_t padMaskC = 64;
};
constexpr std::size_t OptionDataSize = 32;

// The module-wide settings the input sampler and the sound set-up read.
// All 0 when the process starts.
extern std::int32_t bgmVolume;
extern std::int32_t seVolume;
extern std::int32_t keyCodeA;
extern std::int32_t keyCodeB;
extern std::int32_t keyCodeC;
extern std::int32_t padMaskA;
extern std::int32_t padMaskB;
extern std::int32_t padMaskC;

// Bytes of the file in, record out.
void encodeOptionData(const OptionData& options, std::uint8_t out[OptionDataSize]);
// false (record untouched) unless exactly OptionDataSize bytes are given.
bool decodeOptionData(const std::uint8_t* bytes, std::size_t count, OptionData& options);

// Reads "option.dat" from the player's folder; the defaults when it cannot be
// opened or holds fewer than 32 bytes.
void readOptionFile(OptionData& options);
// Copies each volume below 256 and all key codes and pad masks to the
// module-wide values.
void applyOptions(const OptionData& options);
// Writes "option.dat" whole; false when it cannot be written.
bool writeOptionFile(const OptionData& options);
// Puts the module-wide settings back to their process-start values (tests).
void resetModuleSettings();
