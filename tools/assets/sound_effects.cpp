// The four effect sounds: short, each with its own character, starting from
// silence and fading to silence.
#include <cmath>
#include <vector>

#include "assets/sound_parts.h"
#include "assets/synth.h"

namespace assetgen {

namespace {

using namespace synth;

constexpr double EffectPeakDb = -3;  // dBFS, clear of clipping after resampling

std::vector<double> silence(double seconds) { return std::vector<double>(static_cast<std::size_t>(seconds * Rate), 0.0); }

// A dash meets a wall: a low thump whose pitch falls, with a short muffled
// knock at its front.
Sound shockSound() {
  std::vector<double> out = silence(0.34);
  Random random(0x5E0C);
  LowPass knockFilter(900);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double hz = 48 + 120 * std::exp(-t / 0.035);
    phase += hz / Rate;
    double body = sine(phase) + 0.35 * sine(2 * phase);
    double knock = knockFilter(random.noise());
    out[i] = body * attackDecay(t, 0.002, 0.085) + 1.6 * knock * attackDecay(t, 0.001, 0.018);
  }
  return finishEffect(out, EffectPeakDb, 0.06);
}

// A block shatters: a crack, then a scatter of small noisy fragments, over a
// low crunch.
Sound breakSound() {
  std::vector<double> out = silence(0.42);
  Random random(0xB4EA);
  // The first crack and the crunch under it.
  LowPass crunchFilter(500);
  BandPass crackFilter(2600, 1.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double n = random.noise();
    out[i] += 1.4 * crunchFilter(n) * attackDecay(t, 0.002, 0.07);
    out[i] += 0.9 * crackFilter(n) * attackDecay(t, 0.001, 0.03);
  }
  // Fragments: short band-passed bursts at scattered times and pitches.
  for (int k = 0; k < 9; ++k) {
    double start = 0.015 + 0.26 * random.unit() * random.unit();
    double centre = 900 + 3200 * random.unit();
    double decay = 0.008 + 0.02 * random.unit();
    double level = 0.5 + 0.5 * random.unit();
    BandPass filter(centre, 4);
    std::size_t first = static_cast<std::size_t>(start * Rate);
    for (std::size_t i = first; i < out.size(); ++i) {
      double t = static_cast<double>(i - first) / Rate;
      if (t > decay * 8) break;
      out[i] += level * 2.2 * filter(random.noise()) * attackDecay(t, 0.0015, decay);
    }
  }
  return finishEffect(out, EffectPeakDb, 0.08);
}

// An item is taken: a quick rising arpeggio of soft bells, the last note
// left to ring.
Sound itemGetSound() {
  std::vector<double> out = silence(0.56);
  const double notes[] = {79, 84, 88, 91, 96};  // G5 C6 E6 G6 C7
  const double step = 0.055;                    // s between notes
  for (int k = 0; k < 5; ++k) {
    double hz = noteHz(notes[k]);
    double decay = k == 4 ? 0.16 : 0.07;
    std::size_t first = static_cast<std::size_t>(k * step * Rate);
    for (std::size_t i = first; i < out.size(); ++i) {
      double t = static_cast<double>(i - first) / Rate;
      double phase = hz * t;
      // A little frequency modulation gives the bell its shimmer.
      double tone = sine(phase + 0.25 * std::exp(-t / 0.05) * sine(2 * phase)) + 0.2 * sine(2 * phase);
      out[i] += 0.5 * tone * attackDecay(t, 0.003, decay);
    }
  }
  return finishEffect(out, EffectPeakDb, 0.12);
}

// A menu choice: one short, soft blip that glides up a little.
Sound selectSound() {
  std::vector<double> out = silence(0.1);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double hz = 880 + 220 * (1 - std::exp(-t / 0.02));
    phase += hz / Rate;
    out[i] = (sine(phase) + 0.15 * sine(2 * phase)) * attackDecay(t, 0.004, 0.03);
  }
  return finishEffect(out, EffectPeakDb, 0.03);
}

}  // namespace

std::vector<SoundAsset> makeSounds() {
  return {
      {"se_shock.wav", shockSound()},
      {"se_break.wav", breakSound()},
      {"se_itemget.wav", itemGetSound()},
      {"se_select.wav", selectSound()},
      {"bgm.wav", makeMusic()},
  };
}

}  // namespace assetgen
