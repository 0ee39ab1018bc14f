// The sample arithmetic of the sound layer, kept apart so it can be checked
// without a sound device. Samples are signed 16-bit, the device's format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Amplitude factor for a sound volume: 255 or more is 1, 0 or less is 0, in
// between a gain of 50 * log10(volume / 255) dB, i.e. (volume / 255)^2.5.
double volumeGain(int volume);

// samples[i] *= gain, rounded to nearest. gain is 0-1.
void scaleSamples(std::int16_t* samples, std::size_t count, float gain);

// mix[i] += samples[i] * gain, saturating at the 16-bit limits.
void mixSamples(std::int16_t* mix, const std::int16_t* samples, std::size_t count, float gain);

}  // namespace platform
