/*
 * Writes every generated asset into a folder: pictures as BMP, sounds as WAV with a 44-byte
 * header, and icons as PNG. Each writer stops at the first failed file and returns false.
 */
#include "assets/assetgen.h"
#include "common/bytes.h"
#include "common/png.h"

namespace assetgen {

std::string encodeWav(const Sound& sound) {
  const auto channels = static_cast<std::uint32_t>(sound.channels);
  const auto rate = static_cast<std::uint32_t>(sound.rate);
  // Counts two bytes for each 16-bit value in samples.
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out the first 8 bytes. It is 4 for "WAVE", plus 24 for the fmt chunk,
  // plus 8 for the data header, plus the data.
  toolkit::putLe32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  toolkit::putLe32(out, 16);
  toolkit::putLe16(out, 1);  // PCM
  toolkit::putLe16(out, channels);
  toolkit::putLe32(out, rate);
  toolkit::putLe32(out, rate * channels * 2);  // bytes per second
  toolkit::putLe16(out, channels * 2);         // bytes per frame
  toolkit::putLe16(out, 16);                   // bits per sample
  out += "data";
  toolkit::putLe32(out, dataBytes);
  // The cast keeps the two's-complement bit pattern, and putLe16 writes it low byte first.
  for (std::int16_t s : sound.samples) toolkit::putLe16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool writeAll(const std::string& folder) {
  // Pictures first: they are quick, so a folder that cannot be written
  // fails before the music is made.
  for (const PictureAsset& asset : makePictures()) {
    if (!toolkit::writeBmp(folder + "/" + asset.file, asset.picture)) return false;
  }
  for (const SoundAsset& asset : makeSounds()) {
    if (!toolkit::writeFileBytes(folder + "/" + asset.file, encodeWav(asset.sound))) return false;
  }
  return true;
}

bool writeIcons(const std::string& folder) {
  for (const IconAsset& icon : makeIcons()) {
    std::string png = toolkit::encodePng(icon.picture, icon.alpha);
    // The file is named by size, for example icon-32.png.
    std::string path = folder + "/icon-" + std::to_string(icon.size) + ".png";
    // An empty encoding counts as a failure, the same as a failed write.
    if (png.empty() || !toolkit::writeFileBytes(path, png)) return false;
  }
  return true;
}

}  // namespace assetgen
