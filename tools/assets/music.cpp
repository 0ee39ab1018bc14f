// The background music: 32 bars at 80 beats a minute (96 seconds) in F
// major, for soft pad, electric piano, bass, a flute-like tune and quiet
// percussion, with reverb. Everything is rendered on a circle: a note or an
// echo that runs past the last bar sounds on at the start, so the file loops
// without a seam.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "assets/sound_parts.h"
#include "assets/synth.h"

namespace assetgen {

namespace {

using namespace synth;

constexpr int BeatSamples = Rate * 60 / 80;  // 80 beats a minute: 33075 samples
constexpr int BeatsPerBar = 4;
constexpr int Bars = 32;
constexpr std::size_t LoopSamples = static_cast<std::size_t>(Bars) * BeatsPerBar * BeatSamples;
constexpr double BeatSeconds = 60.0 / 80;
constexpr double MusicPeakDb = -3;  // dBFS

// ---------------------------------------------------------------------------
// The score.

struct Chord {
  int bass;     // MIDI note of the bass root
  int pad[4];   // MIDI notes of the pad voicing, low to high
};

constexpr Chord Fmaj7{41, {53, 57, 60, 64}};
constexpr Chord Am7{45, {55, 60, 64, 69}};
constexpr Chord Bbmaj7{46, {58, 62, 65, 69}};
constexpr Chord C7sus4{48, {55, 58, 60, 65}};
constexpr Chord C7{48, {55, 58, 60, 64}};
constexpr Chord Dm7{50, {57, 60, 62, 65}};
constexpr Chord Gm7{43, {55, 58, 62, 65}};
constexpr Chord Cadd9{48, {55, 60, 62, 64}};

// One chord a bar: A, B, A again, then a bridge that leads home.
const Chord Progression[Bars] = {
    Fmaj7,  Am7, Bbmaj7, C7sus4, Fmaj7, Dm7,    Gm7, C7,      // A
    Bbmaj7, Am7, Gm7,    Fmaj7,  Bbmaj7, Am7,   Gm7, C7,      // B
    Fmaj7,  Am7, Bbmaj7, C7sus4, Fmaj7, Dm7,    Gm7, C7,      // A'
    Dm7,    Bbmaj7, Fmaj7, Cadd9, Dm7,  Bbmaj7, Gm7, C7sus4,  // bridge
};

// The tune, one string a bar: note:beats, with r for a rest.
const char* const Tune[Bars] = {
    "E5:1.5 F5:0.5 A5:1 G5:1", "E5:3 r:1",                 "D5:1.5 E5:0.5 F5:1 A5:1", "G5:3 r:1",
    "A5:1.5 G5:0.5 F5:1 E5:1", "F5:1.5 E5:0.5 D5:1 C5:1",  "D5:1 F5:1 A5:1 G5:1",     "G5:2 r:2",
    "r:1 D5:1 F5:1 A5:1",      "G5:1.5 E5:0.5 C5:2",       "r:1 Bb4:1 D5:1 F5:1",     "E5:1.5 C5:0.5 A4:2",
    "r:1 D5:1 F5:1 Bb5:1",     "A5:1.5 G5:0.5 E5:2",       "F5:1 G5:1 A5:1 Bb5:1",    "C6:2 Bb5:1 G5:1",
    "C6:1.5 A5:0.5 G5:1 F5:1", "E5:2 C5:1 E5:1",           "F5:1.5 D5:0.5 F5:1 A5:1", "G5:2 F5:1 G5:1",
    "A5:1.5 C6:0.5 A5:1 G5:1", "F5:1.5 E5:0.5 D5:1 F5:1",  "E5:1 D5:1 C5:1 D5:1",     "C5:2 r:2",
    "A5:3 G5:1",               "F5:3 D5:1",                "E5:2 F5:1 G5:1",          "E5:3 r:1",
    "A5:2 C6:1 A5:1",          "Bb5:2 A5:1 F5:1",          "G5:2 F5:1 D5:1",          "C5:2 r:2",
};

struct Note {
  double beat;   // from the start of the loop
  double beats;  // length
  int midi;
};

// MIDI number of a name such as "Bb4" or "C#5".
int parsePitch(const std::string& name) {
  static const int Steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int pitch = Steps[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == 'b') {
    --pitch;
    ++i;
  } else if (name[i] == '#') {
    ++pitch;
    ++i;
  }
  return 12 * (std::atoi(name.c_str() + i) + 1) + pitch;
}

std::vector<Note> tuneNotes() {
  std::vector<Note> notes;
  for (int bar = 0; bar < Bars; ++bar) {
    double beat = bar * BeatsPerBar;
    std::string line = Tune[bar];
    std::size_t pos = 0;
    while (pos < line.size()) {
      std::size_t end = line.find(' ', pos);
      if (end == std::string::npos) end = line.size();
      std::string token = line.substr(pos, end - pos);
      std::size_t colon = token.find(':');
      double beats = std::atof(token.c_str() + colon + 1);
      if (token[0] != 'r') notes.push_back({beat, beats, parsePitch(token.substr(0, colon))});
      beat += beats;
      pos = end + 1;
    }
  }
  return notes;
}

// ---------------------------------------------------------------------------
// Instruments: each renders one note, mono, from its onset, at full level.

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(seconds * Rate); }

// Warm pad: a few soft harmonics, a slow swell and a long release that
// fades to nothing before the rendered tail ends.
void padVoice(std::vector<double>& out, double hz, double seconds) {
  static const Wavetable wave({1, 0.3, 0.12, 0.05});
  const double attack = 0.7, tail = 3.2;
  out.resize(samplesFor(seconds + tail));
  Decay release(0.9);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double swell = std::min(1.0, t / attack);
    swell = swell * swell * (3 - 2 * swell);
    double level = swell;
    if (t >= seconds) level *= release.next() * std::min(1.0, (seconds + tail - t) / 0.6);
    out[i] = wave(hz * t) * level;
  }
}

// Electric piano: a gentle two-operator FM tone that rings out.
void pianoVoice(std::vector<double>& out, double hz) {
  out.resize(samplesFor(2.2));
  Decay brightness(0.25);
  Decay ring(0.55);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double p = hz * t;
    double index = 0.9 * brightness.next() + 0.12;
    double tone = sine(p + index / (2 * Pi) * sine(p));
    double level = std::min(1.0, t / 0.004) * ring.next() * std::min(1.0, (2.2 - t) / 0.5);
    out[i] = tone * level;
  }
}

// Round bass: a sine with a little of its octave and twelfth.
void bassVoice(std::vector<double>& out, double hz, double seconds) {
  static const Wavetable wave({1, 0.28, 0.07});
  out.resize(samplesFor(seconds + 0.5));
  Decay pluck(0.35);
  Decay release(0.07);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double level = std::min(1.0, t / 0.012) * (0.6 + 0.4 * pluck.next());
    if (t > seconds) level *= release.next();
    out[i] = wave(hz * t) * level;
  }
}

// The tune: a soft, flute-like tone with a late, slight vibrato.
void fluteVoice(std::vector<double>& out, double hz, double seconds) {
  static const Wavetable wave({1, 0.12, 0.04});
  out.resize(samplesFor(seconds + 0.8));
  Decay breath(0.3);
  Decay release(0.12);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double depth = 0.003 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0);
    phase += hz * (1 + depth * sine(5.0 * t)) / Rate;
    double level = std::min(1.0, t / 0.045) * (0.85 + 0.15 * breath.next());
    if (t > seconds) level *= release.next();
    out[i] = wave(phase) * level;
  }
}

// Soft kick: a short low sine that drops in pitch.
void kickVoice(std::vector<double>& out) {
  out.resize(samplesFor(0.35));
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    phase += (48 + 60 * std::exp(-t / 0.03)) / Rate;
    out[i] = sine(phase) * attackDecay(t, 0.003, 0.09);
  }
}

// Shaker: a brief puff of band-limited noise.
void shakerVoice(std::vector<double>& out, Random& random) {
  out.resize(samplesFor(0.12));
  BandPass band(5200, 0.9);
  LowPass soften(7000);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    out[i] = soften(band(random.noise())) * attackDecay(t, 0.006, 0.025);
  }
}

// ---------------------------------------------------------------------------
// Mixing on the circle.

// Each distinct note is rendered once: the tune and the chords repeat, so
// most notes are copies of one already made.
class VoiceCache {
 public:
  template <typename Render>
  const std::vector<double>& get(int instrument, double hz, double seconds, Render render) {
    auto key = std::make_tuple(instrument, hz, seconds);
    auto found = voices_.find(key);
    if (found == voices_.end()) {
      found = voices_.emplace(key, std::vector<double>()).first;
      render(found->second);
    }
    return found->second;
  }

 private:
  std::map<std::tuple<int, double, double>, std::vector<double>> voices_;
};

struct Stereo {
  std::vector<double> left = std::vector<double>(LoopSamples, 0.0);
  std::vector<double> right = std::vector<double>(LoopSamples, 0.0);

  // Adds a mono voice from sample `start` on, wrapping past the loop's end;
  // pan -1 (left) to 1 (right), equal power.
  void add(std::size_t start, const std::vector<double>& voice, double gain, double pan) {
    double angle = (pan + 1) * Pi / 4;
    double gl = gain * std::cos(angle), gr = gain * std::sin(angle);
    std::size_t at = start % LoopSamples;
    for (double v : voice) {
      left[at] += v * gl;
      right[at] += v * gr;
      if (++at == LoopSamples) at = 0;
    }
  }
};

std::size_t beatSample(double beat) { return static_cast<std::size_t>(std::llround(beat * BeatSamples)) % LoopSamples; }

// Freeverb-style room: eight damped combs into four all-passes per side.
class Reverb {
 public:
  explicit Reverb(int spread) {
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpasses[] = {556, 441, 341, 225};
    for (int length : combs) combs_.push_back({std::vector<double>(length + spread, 0.0), 0, 0.0});
    for (int length : allpasses) allpasses_.push_back({std::vector<double>(length + spread, 0.0), 0, 0.0});
  }

  double operator()(double in) {
    double out = 0;
    for (Line& comb : combs_) {
      double delayed = comb.buffer[comb.pos];
      comb.filter = delayed * (1 - Damping) + comb.filter * Damping;
      comb.buffer[comb.pos] = in * 0.015 + comb.filter * Feedback;
      if (++comb.pos == comb.buffer.size()) comb.pos = 0;
      out += delayed;
    }
    for (Line& pass : allpasses_) {
      double delayed = pass.buffer[pass.pos];
      pass.buffer[pass.pos] = out + delayed * 0.5;
      if (++pass.pos == pass.buffer.size()) pass.pos = 0;
      out = delayed - out;
    }
    return out;
  }

 private:
  static constexpr double Feedback = 0.86;
  static constexpr double Damping = 0.35;
  struct Line {
    std::vector<double> buffer;
    std::size_t pos;
    double filter;
  };
  std::vector<Line> combs_;
  std::vector<Line> allpasses_;
};

// Runs a stateful effect over the loop with its state already warmed up by
// the loop's last seconds, so the tail of the end rings on at the start.
template <typename Effect>
std::vector<double> circular(const std::vector<double>& in, Effect effect) {
  const std::size_t warmUp = std::min(in.size(), static_cast<std::size_t>(12 * Rate));  // longer than any tail
  for (std::size_t i = in.size() - warmUp; i < in.size(); ++i) effect(in[i]);
  std::vector<double> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = effect(in[i]);
  return out;
}

}  // namespace

Sound makeMusic() {
  Stereo dry;   // straight to the output
  Stereo send;  // into the reverb as well
  Random random(0x2A17E);
  VoiceCache cache;
  enum Instrument { Pad, Bass, Piano, Flute, Kick };
  std::vector<double> shaker;  // noise: a new one every time
  auto jitter = [&](double beats) { return beats + 0.012 * random.noise(); };
  auto place = [&](const std::vector<double>& voice, double beat, double dryGain, double sendGain, double pan) {
    std::size_t at = beatSample(beat);
    dry.add(at, voice, dryGain, pan);
    if (sendGain > 0) send.add(at, voice, sendGain, pan);
  };
  auto pad = [&](double hz, double seconds) -> const std::vector<double>& {
    return cache.get(Pad, hz, seconds, [&](std::vector<double>& out) { padVoice(out, hz, seconds); });
  };
  auto bass = [&](double hz, double seconds) -> const std::vector<double>& {
    return cache.get(Bass, hz, seconds, [&](std::vector<double>& out) { bassVoice(out, hz, seconds); });
  };

  for (int bar = 0; bar < Bars; ++bar) {
    const Chord& chord = Progression[bar];
    const double barBeat = bar * BeatsPerBar;
    const int section = bar / 8;  // 0 A, 1 B, 2 A', 3 bridge

    // Pad: each chord tone twice, a few cents apart, spread left and right.
    for (int k = 0; k < 4; ++k) {
      const double hz = noteHz(chord.pad[k]);
      const double spread = 0.25 + 0.15 * k;
      place(pad(hz * 0.9974, BeatsPerBar * BeatSeconds), barBeat, 0.030, 0.020, -spread);
      place(pad(hz * 1.0026, BeatsPerBar * BeatSeconds), barBeat, 0.030, 0.020, spread);
    }

    // Bass: long roots at first, then root, fifth and root.
    const double root = noteHz(chord.bass);
    if (section == 0 && bar < 4) {
      place(bass(root, 3.6 * BeatSeconds), barBeat, 0.16, 0, 0);
    } else {
      place(bass(root, 1.35 * BeatSeconds), barBeat, 0.16, 0, 0);
      place(bass(root * 1.4983, 0.4 * BeatSeconds), barBeat + 1.5, 0.11, 0, 0);
      place(bass(root, 1.8 * BeatSeconds), barBeat + 2, 0.15, 0, 0);
    }

    // Electric piano: eighth-note arpeggios from the second section on,
    // rising in B and the bridge, weaving in A'.
    if (section >= 1) {
      static const int Rising[8] = {0, 1, 2, 3, 4, 3, 2, 1};
      static const int Weave[8] = {0, 2, 1, 3, 2, 4, 3, 1};
      const int* pattern = section == 2 ? Weave : Rising;
      for (int step = 0; step < 8; ++step) {
        const int index = pattern[step];
        const double hz = noteHz(index < 4 ? chord.pad[index] + 12 : chord.pad[0] + 24);
        const double velocity = (step % 2 == 0 ? 1.0 : 0.75) * (0.9 + 0.1 * random.unit());
        const auto& voice = cache.get(Piano, hz, 0, [&](std::vector<double>& out) { pianoVoice(out, hz); });
        place(voice, jitter(barBeat + step * 0.5), 0.040 * velocity, 0.035 * velocity, step % 2 == 0 ? -0.35 : 0.35);
      }
    }

    // Percussion: a shaker on the eighths (off-beats stronger) in B and A',
    // a soft kick on beats 1 and 3 in A' and the bridge.
    if (section == 1 || section == 2) {
      for (int step = 0; step < 8; ++step) {
        shakerVoice(shaker, random);
        place(shaker, jitter(barBeat + step * 0.5), step % 2 == 1 ? 0.05 : 0.025, 0, 0.3);
      }
    }
    if (section >= 2) {
      const auto& kick = cache.get(Kick, 0, 0, [](std::vector<double>& out) { kickVoice(out); });
      place(kick, barBeat, 0.16, 0, 0);
      place(kick, barBeat + 2, 0.12, 0, 0);
    }
  }

  // The tune, slightly left, with a generous share in the reverb.
  for (const Note& note : tuneNotes()) {
    const double hz = noteHz(note.midi);
    const double seconds = note.beats * BeatSeconds * 0.95;
    const auto& voice = cache.get(Flute, hz, seconds, [&](std::vector<double>& out) { fluteVoice(out, hz, seconds); });
    place(voice, note.beat, 0.085, 0.07, -0.1);
  }

  std::vector<double> wetLeft = circular(send.left, Reverb(0));
  std::vector<double> wetRight = circular(send.right, Reverb(23));

  std::vector<double> left(LoopSamples), right(LoopSamples);
  double peak = 0;
  for (std::size_t i = 0; i < LoopSamples; ++i) {
    left[i] = dry.left[i] + wetLeft[i];
    right[i] = dry.right[i] + wetRight[i];
    peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  }
  const double gain = std::pow(10.0, MusicPeakDb / 20) / peak;
  Sound sound;
  sound.rate = Rate;
  sound.channels = 2;
  sound.samples.reserve(2 * LoopSamples);
  for (std::size_t i = 0; i < LoopSamples; ++i) {
    sound.samples.push_back(toPcm(left[i] * gain));
    sound.samples.push_back(toPcm(right[i] * gain));
  }
  return sound;
}

}  // namespace assetgen
