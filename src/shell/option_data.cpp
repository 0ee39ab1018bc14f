/*
 * Keeps the player's settings in two forms: the OptionData record that option.dat stores as eight
 * little-endian 32-bit values, and module-wide copies that the rest of the game reads.
 * readOptionFile fills a record from the file or with the defaults. applyOptions copies a record
 * to the module-wide values, and writeOptionFile stores one. The Fields table fixes the byte order
 * for both encoding and decoding.
 */
#include "shell/option_data.h"

#include "platform/file_gate.h"
#include "shell/game_folders.h"
#include "shell/player_files.h"

// All zero until applyOptions runs; resetModuleSettings returns them to zero.
std::int32_t bgmVolume = 0;
std::int32_t seVolume = 0;
std::int32_t keyCodeA = 0;
std::int32_t keyCodeB = 0;
std::int32_t keyCodeC = 0;
std::int32_t padMaskA = 0;
std::int32_t padMaskB = 0;
std::int32_t padMaskC = 0;

namespace {

// The record's fields in file order.
std::int32_t OptionData::*const Fields[] = {
    &OptionData::bgmVolume, &OptionData::seVolume, &OptionData::keyCodeA, &OptionData::keyCodeB,
    &OptionData::keyCodeC,  &OptionData::padMaskA, &OptionData::padMaskB, &OptionData::padMaskC,
};
// Eight fields of four bytes must fill the 32-byte record exactly, so a field added to the table
// without resizing the record fails to compile.
static_assert(sizeof(Fields) / sizeof(Fields[0]) * 4 == OptionDataSize);

}  // namespace

void encodeOptionData(const OptionData& options, std::uint8_t out[OptionDataSize]) {
  for (std::int32_t OptionData::*field : Fields) {
    auto value = static_cast<std::uint32_t>(options.*field);
    // Low byte first: 128 is written as 0x80 0x00 0x00 0x00, and a negative value is written in
    // its unsigned two's-complement form.
    for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<std::uint8_t>(value >> shift);
  }
}

bool decodeOptionData(const std::uint8_t* bytes, std::size_t count, OptionData& options) {
  if (count != OptionDataSize) return false;
  for (std::int32_t OptionData::*field : Fields) {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(*bytes++) << shift;
    options.*field = static_cast<std::int32_t>(value);
  }
  return true;
}

void readOptionFile(OptionData& options) {
  std::uint8_t bytes[OptionDataSize];
  // Reads at most 32 bytes, so a longer file decodes from its first 32 bytes and the rest is
  // ignored.
  long got = readPlayerFile(OptionFileName, bytes, sizeof bytes);
  // A missing file and a short one alike give the defaults: the fields a short
  // file lacks would otherwise be garbage.
  if (got >= 0 && got < static_cast<long>(OptionDataSize)) {
    platform::reportUnreadableFile(playerFile(OptionFileName).c_str(), "shorter than the 32 bytes of the settings");
  }
  if (got < 0 || !decodeOptionData(bytes, static_cast<std::size_t>(got), options)) options = OptionData{};
}

void applyOptions(const OptionData& options) {
  // A volume of 256 or more leaves the module-wide value as it was, which is 0 at process start.
  if (options.bgmVolume < 256) bgmVolume = options.bgmVolume;
  if (options.seVolume < 256) seVolume = options.seVolume;
  keyCodeA = options.keyCodeA;
  keyCodeB = options.keyCodeB;
  keyCodeC = options.keyCodeC;
  padMaskA = options.padMaskA;
  padMaskB = options.padMaskB;
  padMaskC = options.padMaskC;
}

bool writeOptionFile(const OptionData& options) {
  std::uint8_t bytes[OptionDataSize];
  encodeOptionData(options, bytes);
  return writePlayerFile(OptionFileName, bytes, sizeof bytes);
}

void resetModuleSettings() {
  bgmVolume = seVolume = 0;
  keyCodeA = keyCodeB = keyCodeC = 0;
  padMaskA = padMaskB = padMaskC = 0;
}
