// Small building blocks for the generated sounds: a seeded noise source, a
// sine table, envelopes, simple filters and the conversion to 16-bit PCM.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/assetgen.h"

namespace assetgen::synth {

constexpr int Rate = 44100;  // samples per second
constexpr double Pi = 3.14159265358979323846;

// A fixed-seed generator (xorshift64*), the same sequence everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [-1, 1).
  double noise() { return unit() * 2 - 1; }

 private:
  std::uint64_t state_;
};

// sin(2 pi phase) from a table, phase in cycles (any real value).
double sine(double phase);

// A single-cycle waveform made of harmonics (amplitude of the 1st, 2nd, ...
// harmonic), read with linear interpolation: one lookup per sample however
// many harmonics it holds.
class Wavetable {
 public:
  explicit Wavetable(std::vector<double> harmonics);
  // The waveform at `phase` cycles (any real value).
  double operator()(double phase) const;

 private:
  std::vector<double> table_;
};

// An exponential decay computed by one multiplication a sample:
// exp(-t / seconds) at the n-th call, t = n / Rate.
class Decay {
 public:
  explicit Decay(double seconds);
  double next() {
    double value = value_;
    value_ *= factor_;
    return value;
  }

 private:
  double factor_;
  double value_ = 1;
};

// Frequency of a MIDI note number in Hz (69 = A4 = 440 Hz).
double noteHz(double midi);

// One-pole low-pass filter with a cut-off in Hz.
class LowPass {
 public:
  explicit LowPass(double cutoffHz);
  double operator()(double in) {
    state_ += k_ * (in - state_);
    return state_;
  }

 private:
  double k_;
  double state_ = 0;
};

// Two-pole resonant band-pass (state-variable filter).
class BandPass {
 public:
  BandPass(double centreHz, double q);
  double operator()(double in);

 private:
  double f_, damp_;
  double low_ = 0, band_ = 0;
};

// Attack-decay envelope value at time t seconds: a linear rise over attack,
// then exp(-(t - attack) / decay).
double attackDecay(double t, double attack, double decay);

// Scales the samples so their peak is `peakDb` dBFS, fades the last
// `fadeSeconds` to zero and returns 16-bit mono PCM.
Sound finishEffect(std::vector<double> samples, double peakDb, double fadeSeconds);

// Converts samples already in -1..1 to 16-bit values (rounded, clamped).
std::int16_t toPcm(double value);

}  // namespace assetgen::synth
