#include "platform/sound_mix.h"

#include <cmath>
#include <numeric>

namespace platform {

namespace {
std::int16_t clamp16(float value) {
  if (value >= 32767.0f) return 32767;
  if (value <= -32768.0f) return -32768;
  return static_cast<std::int16_t>(std::lround(value));
}
}  // namespace

double volumeGain(int volume) {
  if (volume >= 255) return 1.0;
  if (volume <= 0) return 0.0;
  return std::pow(volume / 255.0, 2.5);
}

void scaleSamples(std::int16_t* samples, std::size_t count, float gain) {
  for (std::size_t i = 0; i < count; ++i) samples[i] = clamp16(samples[i] * gain);
}

void mixSamples(std::int16_t* mix, const std::int16_t* samples, std::size_t count, float gain) {
  for (std::size_t i = 0; i < count; ++i) mix[i] = clamp16(mix[i] + samples[i] * gain);
}

std::size_t streamPieceFrames(int sourceRate, int deviceRate, std::size_t minFrames) {
  constexpr std::size_t LargestPiece = 65536;
  if (sourceRate <= 0 || deviceRate <= 0 || minFrames == 0) return minFrames;
  auto whole = static_cast<std::size_t>(sourceRate / std::gcd(sourceRate, deviceRate));
  if (whole > LargestPiece) return minFrames;
  return (minFrames + whole - 1) / whole * whole;
}

}  // namespace platform
