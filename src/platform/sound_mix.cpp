/*
 * Scales or mixes signed 16-bit samples by a float gain; each result is rounded to nearest and
 * saturated at the 16-bit limits by clamp16.
 */
#include "platform/sound_mix.h"

#include <cmath>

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
  // Example: volume 128 gives (128 / 255)^2.5, about 0.18.
  return std::pow(volume / 255.0, 2.5);
}

void scaleSamples(std::int16_t* samples, std::size_t count, float gain) {
  for (std::size_t i = 0; i < count; ++i) samples[i] = clamp16(samples[i] * gain);
}

void mixSamples(std::int16_t* mix, const std::int16_t* samples, std::size_t count, float gain) {
  for (std::size_t i = 0; i < count; ++i) mix[i] = clamp16(mix[i] + samples[i] * gain);
}

}  // namespace platform
