#include <fstream>

#include "assets/assetgen.h"

namespace assetgen {

namespace {

void put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 255));
  out.push_back(static_cast<char>((value >> 8) & 255));
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

std::string encodeWav(const Sound& sound) {
  const auto channels = static_cast<std::uint32_t>(sound.channels);
  const auto rate = static_cast<std::uint32_t>(sound.rate);
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  put32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * channels * 2);  // bytes per second
  put16(out, channels * 2);         // bytes per frame
  put16(out, 16);                   // bits per sample
  out += "data";
  put32(out, dataBytes);
  for (std::int16_t s : sound.samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool writeAll(const std::string& folder) {
  // Pictures first: they are quick, so a folder that cannot be written
  // fails before the music is made.
  for (const PictureAsset& asset : makePictures()) {
    if (!toolkit::writeBmp(folder + "/" + asset.file, asset.picture)) return false;
  }
  for (const SoundAsset& asset : makeSounds()) {
    if (!writeFile(folder + "/" + asset.file, encodeWav(asset.sound))) return false;
  }
  return true;
}

}  // namespace assetgen
