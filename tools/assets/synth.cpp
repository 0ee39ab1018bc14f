/*
 * Provides the sample-level tools behind the generated sounds, with sample values kept as doubles
 * until finishEffect. finishEffect fades, normalises and converts them to 16-bit PCM. Tables hold
 * TableSize+1 entries, so interpolation can read i+1 even in the last slot.
 */
#include "assets/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen::synth {

namespace {

constexpr int TableSize = 4096;

const std::array<double, TableSize + 1>& sineTable() {
  // The table is built once, on the first call, and shared by every sine() call after that.
  static const std::array<double, TableSize + 1> table = [] {
    std::array<double, TableSize + 1> t{};
    for (int i = 0; i <= TableSize; ++i) t[i] = std::sin(2 * Pi * i / TableSize);
    return t;
  }();
  return table;
}

}  // namespace

double sine(double phase) {
  const auto& table = sineTable();
  // floor wraps any phase into 0..1, including negative ones. For example, -0.25 becomes 0.75,
  // which reads table[3072]=-1. The clamp on i guards against rounding pushing p up to TableSize.
  double p = (phase - std::floor(phase)) * TableSize;
  int i = static_cast<int>(p);
  if (i >= TableSize) i = TableSize - 1;
  double f = p - i;
  return table[i] + (table[i + 1] - table[i]) * f;
}

Wavetable::Wavetable(std::vector<double> harmonics) : table_(TableSize + 1, 0.0) {
  for (int i = 0; i <= TableSize; ++i) {
    double sum = 0;
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
      // The sum is not normalised, so the peak of the waveform depends on the harmonic amplitudes
      // given.
      sum += harmonics[h] * std::sin(2 * Pi * static_cast<double>(h + 1) * i / TableSize);
    }
    table_[i] = sum;
  }
}

double Wavetable::operator()(double phase) const {
  double p = (phase - std::floor(phase)) * TableSize;
  int i = static_cast<int>(p);
  if (i >= TableSize) i = TableSize - 1;
  return table_[i] + (table_[i + 1] - table_[i]) * (p - i);
}

// For 0.5 seconds, next() reaches e^-1 after 22050 calls.
Decay::Decay(double seconds) : factor_(std::exp(-1.0 / (seconds * Rate))) {}

double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

// At 900 Hz this coefficient is about 0.12, so each sample moves 12% of the way toward the input.
LowPass::LowPass(double cutoffHz) : k_(1 - std::exp(-2 * Pi * cutoffHz / Rate)) {}

BandPass::BandPass(double centreHz, double q) : f_(2 * std::sin(Pi * centreHz / Rate)), damp_(1 / q) {}

double BandPass::operator()(double in) {
  // The order matters: band uses the fresh high, and low uses the fresh band.
  double high = in - low_ - damp_ * band_;
  band_ += f_ * high;
  low_ += f_ * band_;
  return band_;
}

double attackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  // A zero attack skips the rise and starts at 1, with no division by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

std::int16_t toPcm(double value) {
  // Clamping to ±32767 keeps the range symmetric, so -32768 is never produced.
  double scaled = std::round(value * 32767);
  return static_cast<std::int16_t>(std::clamp(scaled, -32767.0, 32767.0));
}

Sound finishEffect(std::vector<double> samples, double peakDb, double fadeSeconds) {
  // The fade covers the tail of the samples and is capped at the sample count.
  const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(fadeSeconds * Rate));
  for (std::size_t i = 0; i < fade; ++i) {
    // A raised-cosine fade that reaches exactly zero on the last sample.
    double x = static_cast<double>(i) / static_cast<double>(fade > 1 ? fade - 1 : 1);
    samples[samples.size() - fade + i] *= 0.5 * (1 + std::cos(Pi * x));
  }
  double peak = 0;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  // The gain is taken after the fade. For -3 dB and a peak of 2.0, it comes to 0.708/2, about
  // 0.354. All-silent input gets gain 0.
  const double gain = peak > 0 ? std::pow(10.0, peakDb / 20) / peak : 0;
  Sound sound;
  sound.rate = Rate;
  sound.channels = 1;
  sound.samples.reserve(samples.size());
  for (double s : samples) sound.samples.push_back(toPcm(s * gain));
  return sound;
}

}  // namespace assetgen::synth
