// The music: a calm menu theme and five play tracks, composed here from a few rules and
// rendered at 22050 Hz mono (the bank plays the music slots at their own rate).
//
// Each track is a loop of whole 4/4 bars over an eight-bar chord progression, played by
// four parts: a melody, a harmony (pad chords, with an arpeggio in the livelier tracks),
// a bass line and light percussion. The melody is written per eight-bar section from
// one-bar rhythm cells and step-wise contours; cells repeat inside a section (A B A C
// A B D cadence), each time starting from the chord tone nearest the previous note, so a
// motif comes back as a sequence over the changing chords. Sections follow each other as
// A B A' (the menu theme: A B), and the last bar's chord leads back to the first.
//
// Seamless loop: every note, drum hit and echo is written with wrap-around into a buffer
// exactly one loop long, and the filters run over it as over one turn of a loop, so the
// sample after the last is the first, with whatever rings over the end already in it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "assetgen.h"
#include "synth.h"

namespace fizz::gen {

namespace {

constexpr int kMusicRate = 22050;
constexpr int kStepsPerBar = 16;  // sixteenth notes
constexpr int kSectionBars = 8;

using Scale = std::array<int, 7>;
constexpr Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian = {0, 2, 3, 5, 7, 9, 10};

enum class Lead : uint8_t { Flute, Pluck, EPiano, Square, Bell };
enum class Groove : uint8_t { Calm, Pop, Shuffle, Drive, Light };

struct Track {
  const char* file;
  double bpm;
  int bars;                    // the loop's length, a multiple of 8
  int tonic;                   // MIDI note of the key's tonic, in the melody's octave
  Scale scale;
  std::array<int, 8> chords;   // chord roots as scale degrees (0 = tonic), one per bar
  Lead lead;
  Groove groove;
  uint64_t seed;
};

const Track kTracks[] = {
    {"menu.wav", 72, 16, 65, kMajor, {0, 5, 3, 4, 0, 5, 1, 4}, Lead::Flute, Groove::Calm, 1001},
    {"p8.wav", 100, 24, 72, kMajor, {0, 4, 5, 3, 0, 4, 3, 4}, Lead::Pluck, Groove::Pop, 1008},
    {"p9.wav", 92, 24, 69, kMinor, {0, 5, 2, 6, 0, 5, 3, 4}, Lead::Square, Groove::Light, 1009},
    {"p10.wav", 104, 24, 62, kDorian, {0, 3, 0, 3, 2, 6, 0, 4}, Lead::EPiano, Groove::Shuffle, 1010},
    {"p11.wav", 96, 24, 70, kMajor, {0, 3, 1, 4, 0, 3, 5, 4}, Lead::Bell, Groove::Pop, 1011},
    {"p12.wav", 112, 24, 64, kMinor, {0, 3, 6, 2, 5, 3, 4, 4}, Lead::Square, Groove::Drive, 1012},
};

// A note of a part: when (in sixteenths from the loop's start), how long, which pitch.
struct Note {
  int step;
  int len;
  int degree;  // scale degree from the tonic; 7 is the octave above
};

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// MIDI note of a scale degree, relative to the tonic.
double midiOf(const Track& t, int degree) {
  const int octave = floorDiv(degree, 7);
  return t.tonic + 12 * octave + t.scale[degree - 7 * octave];
}

// The chord tone (root, third or fifth in any octave) nearest to degree.
int nearestChordTone(int root, int degree) {
  int best = root, bestDist = 1000;
  for (int octave = -2; octave <= 3; ++octave)
    for (int k : {0, 2, 4}) {
      const int d = root + k + 7 * octave;
      const int dist = std::abs(d - degree);
      if (dist < bestDist) best = d, bestDist = dist;
    }
  return best;
}

// ---- the melody ----

using Rhythm = std::vector<std::pair<int, int>>;  // (step in the bar, length) per note
const Rhythm kCells[] = {
    {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
    {{0, 6}, {6, 2}, {8, 8}},
    {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
    {{0, 4}, {4, 4}, {8, 6}, {14, 2}},
    {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
    {{2, 2}, {4, 4}, {8, 4}, {12, 4}},
    {{0, 4}, {6, 2}, {8, 2}, {10, 6}},
};
const Rhythm kCadences[] = {{{0, 4}, {4, 4}, {8, 8}}, {{0, 12}}, {{0, 6}, {6, 2}, {8, 8}}};

// The step-wise moves of a cell, mostly seconds and thirds.
std::vector<int> contourFor(const Rhythm& cell, Noise& rng) {
  static constexpr int kMoves[] = {-2, -1, -1, -1, 1, 1, 1, 2, 0, 3, -3, 2};
  std::vector<int> c;
  for (size_t k = 0; k < cell.size(); ++k) c.push_back(kMoves[static_cast<int>(rng.uniform() * 12)]);
  return c;
}

std::vector<Note> composeSection(const Track& t, int firstBar, int lift, uint64_t seed, int& prev) {
  Noise rng(seed);
  auto pickCell = [&] { return static_cast<int>(rng.uniform() * std::size(kCells)); };
  const int a = pickCell(), b = pickCell(), c = pickCell(), d = pickCell();
  const std::vector<int> ca = contourFor(kCells[a], rng), cb = contourFor(kCells[b], rng),
                         cc = contourFor(kCells[c], rng), cd = contourFor(kCells[d], rng);
  const Rhythm& cadence = kCadences[static_cast<int>(rng.uniform() * std::size(kCadences))];
  const std::vector<int> ccad = contourFor(cadence, rng);
  struct BarPlan {
    const Rhythm* rhythm;
    const std::vector<int>* contour;
  };
  const BarPlan plan[kSectionBars] = {{&kCells[a], &ca}, {&kCells[b], &cb}, {&kCells[a], &ca}, {&kCells[c], &cc},
                                      {&kCells[a], &ca}, {&kCells[b], &cb}, {&kCells[d], &cd}, {&cadence, &ccad}};
  const int lo = -3 + lift, hi = 10 + lift;
  std::vector<Note> notes;
  for (int bar = 0; bar < kSectionBars; ++bar) {
    const int root = t.chords[bar];
    const Rhythm& rhythm = *plan[bar].rhythm;
    const std::vector<int>& contour = *plan[bar].contour;
    for (size_t k = 0; k < rhythm.size(); ++k) {
      const auto [step, len] = rhythm[k];
      int deg = prev + contour[k];
      // Strong beats (and the start of every cell) land on the chord.
      if (k == 0 || step % 8 == 0) deg = nearestChordTone(root, deg);
      if (deg > hi) deg -= 4;
      if (deg < lo) deg += 4;
      // The cadence's last note rests on the chord's root or fifth.
      if (bar == kSectionBars - 1 && k + 1 == rhythm.size()) deg = nearestChordTone(root, deg);
      notes.push_back({(firstBar + bar) * kStepsPerBar + step, len, deg});
      prev = deg;
    }
  }
  return notes;
}

std::vector<Note> composeMelody(const Track& t) {
  std::vector<Note> melody;
  int prev = 4 + (t.seed % 3);
  const int sections = t.bars / kSectionBars;
  for (int s = 0; s < sections; ++s) {
    // A, B, A': sections of the same letter share a seed, so A' replays A's cells and
    // contours from wherever the previous section left the melody; B sits higher.
    const bool bSection = s % 2 == 1;
    const uint64_t seed = t.seed * 17 + (bSection ? 2 : 1);
    const int lift = bSection ? 2 : 0;
    std::vector<Note> part = composeSection(t, s * kSectionBars, lift, seed, prev);
    melody.insert(melody.end(), part.begin(), part.end());
  }
  return melody;
}

// ---- rendering ----

struct Timing {
  double step;       // seconds per sixteenth
  double swing;      // delay of the off-beat sixteenth pairs, s
  double at(int s) const { return s * step + ((s % 4) == 2 ? swing : 0.0); }
};

void playLead(Signal& out, const Track& t, const Timing& tm, const Note& n, uint64_t seed) {
  const double f = midiHz(midiOf(t, n.degree));
  const double at = tm.at(n.step);
  const double dur = n.len * tm.step;
  switch (t.lead) {
    case Lead::Flute:
      addTone(out, at, dur * 0.95 + 0.05,
              Tone{.freq = f, .amp = 0.32, .attack = 0.06, .release = 0.12, .vibratoHz = 5, .vibratoDepth = 0.15,
                   .vibratoDelay = 0.25},
              true);
      addTone(out, at, dur * 0.95 + 0.05, Tone{.freq = f * 2, .wave = Wave::Triangle, .amp = 0.04, .attack = 0.08, .release = 0.12},
              true);
      break;
    case Lead::Pluck:
      addPluck(out, at, f, 0.45, dur + 0.35, 0.997, seed, true);
      break;
    case Lead::EPiano:
      addTone(out, at, dur + 0.25, Tone{.freq = f, .amp = 0.35, .attack = 0.003, .decay = 0.7, .release = 0.2, .fm = 1.3, .fmRatio = 1, .fmDecay = 0.25},
              true);
      break;
    case Lead::Square:
      addTone(out, at, dur * 0.9,
              Tone{.freq = f, .wave = Wave::Square, .amp = 0.12, .attack = 0.012, .decay = 1.2, .release = 0.06,
                   .vibratoHz = 5.5, .vibratoDepth = 0.1, .vibratoDelay = 0.2},
              true);
      break;
    case Lead::Bell:
      addBell(out, at, f, 0.28, 0.45, true);
      addTone(out, at, dur, Tone{.freq = f, .wave = Wave::Triangle, .amp = 0.08, .attack = 0.02, .release = 0.1}, true);
      break;
  }
}

// The chord of a bar as MIDI notes in one octave below the melody's tonic, close together.
std::array<double, 3> chordNotes(const Track& t, int root) {
  std::array<double, 3> n{};
  for (int k = 0; k < 3; ++k) {
    double m = midiOf(t, root + 2 * k) - 12;
    while (m >= t.tonic - 3) m -= 12;
    while (m < t.tonic - 15) m += 12;
    n[k] = m;
  }
  return n;
}

void playHarmony(Signal& out, const Track& t, const Timing& tm) {
  const double bar = kStepsPerBar * tm.step;
  for (int b = 0; b < t.bars; ++b) {
    const int root = t.chords[b % kSectionBars];
    const std::array<double, 3> chord = chordNotes(t, root);
    // The pad: two slightly detuned soft voices per chord tone, held over the bar.
    for (double m : chord)
      for (double detune : {-0.06, 0.06})
        addTone(out, b * bar, bar + 0.3,
                Tone{.freq = midiHz(m + detune), .wave = Wave::Triangle, .amp = 0.07, .attack = 0.3, .release = 0.45}, true);
    if (t.groove == Groove::Calm) {
      // Soft electric-piano chords on the first beat and the "and" of the third.
      for (int step : {0, 10})
        for (double m : chord)
          addTone(out, tm.at(b * kStepsPerBar + step), 1.0,
                  Tone{.freq = midiHz(m + 12), .amp = 0.07, .attack = 0.004, .decay = 0.5, .release = 0.2, .fm = 0.8, .fmDecay = 0.2},
                  true);
    } else {
      // An arpeggio in eighths over the chord and its octave.
      static constexpr int kOrder[] = {0, 1, 2, 3, 2, 1, 2, 3};
      for (int k = 0; k < 8; ++k) {
        const int i = kOrder[k];
        const double m = (i == 3 ? chord[0] + 12 : chord[i]) + 12;
        const double at = tm.at(b * kStepsPerBar + 2 * k);
        if (t.groove == Groove::Drive)
          addPluck(out, at, midiHz(m), 0.16, 0.3, 0.994, 500 + static_cast<uint64_t>(b * 8 + k), true);
        else
          addTone(out, at, 0.35, Tone{.freq = midiHz(m), .amp = 0.06, .attack = 0.003, .decay = 0.18, .release = 0.05, .fm = 0.6, .fmDecay = 0.1},
                  true);
      }
    }
  }
}

void playBass(Signal& out, const Track& t, const Timing& tm) {
  struct Hit {
    int step, len, offset;  // offset in scale degrees from the root (7 = octave)
  };
  static const std::vector<Hit> kCalm = {{0, 16, 0}};
  static const std::vector<Hit> kPop = {{0, 6, 0}, {6, 2, 0}, {8, 4, 4}, {12, 2, 0}, {14, 2, 7}};
  static const std::vector<Hit> kShuffle = {{0, 4, 0}, {4, 4, 2}, {8, 4, 4}, {12, 4, 5}};
  static const std::vector<Hit> kDrive = {{0, 2, 0}, {2, 2, 0}, {4, 2, 7}, {6, 2, 0}, {8, 2, 0}, {10, 2, 0}, {12, 2, 7}, {14, 2, 4}};
  static const std::vector<Hit> kLight = {{0, 8, 0}, {8, 6, 4}, {14, 2, 0}};
  const std::vector<Hit>& pattern = t.groove == Groove::Calm      ? kCalm
                                    : t.groove == Groove::Pop     ? kPop
                                    : t.groove == Groove::Shuffle ? kShuffle
                                    : t.groove == Groove::Drive   ? kDrive
                                                                  : kLight;
  for (int b = 0; b < t.bars; ++b) {
    const int root = t.chords[b % kSectionBars];
    for (const Hit& h : pattern) {
      double m = midiOf(t, root + h.offset) - 24;
      while (m > t.tonic - 17) m -= 12;  // keep the bass between about E1 and E2..A2
      const double f = midiHz(m);
      const double at = tm.at(b * kStepsPerBar + h.step);
      const double dur = h.len * tm.step * 0.92;
      addTone(out, at, dur, Tone{.freq = f, .amp = 0.45, .attack = 0.008, .decay = 0.9, .release = 0.05}, true);
      addTone(out, at, dur, Tone{.freq = f * 2, .wave = Wave::Triangle, .amp = 0.1, .attack = 0.008, .decay = 0.25, .release = 0.05}, true);
    }
  }
}

void playDrums(Signal& out, const Track& t, const Timing& tm) {
  for (int b = 0; b < t.bars; ++b) {
    const bool sectionEnd = b % kSectionBars == kSectionBars - 1;
    const bool firstSection = b < kSectionBars;
    for (int s = 0; s < kStepsPerBar; ++s) {
      const int step = b * kStepsPerBar + s;
      const double at = tm.at(step);
      const uint64_t seed = 7000 + static_cast<uint64_t>(step);
      switch (t.groove) {
        case Groove::Calm:
          if (s % 2 == 0) addShaker(out, at, s % 4 == 2 ? 0.07 : 0.045, seed, true);
          if (s == 0) addKick(out, at, 0.28, true);
          break;
        case Groove::Pop:
          if (s == 0 || s == 8 || (s == 10 && b % 2 == 1)) addKick(out, at, 0.5, true);
          if ((s == 4 || s == 12) && !firstSection) addSnare(out, at, 0.2, seed, true);
          if (s == 12 && firstSection) addSnare(out, at, 0.1, seed, true);
          if (s % 2 == 0) addHat(out, at, s % 4 == 2 ? 0.09 : 0.06, s % 4 == 2 ? 0.05 : 0.02, seed, true);
          break;
        case Groove::Shuffle:
          if (s == 0 || s == 10) addKick(out, at, 0.45, true);
          if (s == 4 || s == 12) addSnare(out, at, 0.13, seed, true);
          if (s % 2 == 0) addHat(out, at, 0.07, 0.025, seed, true);
          break;
        case Groove::Drive:
          if (s % 4 == 0) addKick(out, at, 0.45, true);
          if (s == 4 || s == 12) addSnare(out, at, 0.18, seed, true);
          addHat(out, at, s % 2 == 1 ? 0.06 : 0.035, 0.02, seed, true);
          break;
        case Groove::Light:
          if (s == 0 || s == 8) addKick(out, at, 0.4, true);
          if (s == 12) addSnare(out, at, 0.12, seed, true);
          if (s % 4 == 2) addHat(out, at, 0.07, 0.03, seed, true);
          if (s % 2 == 1) addShaker(out, at, 0.025, seed, true);
          break;
      }
      // A small fill into the next section.
      if (sectionEnd && t.groove != Groove::Calm && (s == 13 || s == 14 || s == 15)) addSnare(out, at, 0.07 + 0.03 * (s - 13), seed + 1, true);
    }
  }
}

Signal renderTrack(const Track& t) {
  Timing tm{60.0 / t.bpm / 4.0, 0.0};
  if (t.groove == Groove::Shuffle) tm.swing = tm.step / 3.0;
  const double seconds = t.bars * kStepsPerBar * tm.step;

  Signal lead(kMusicRate, seconds);
  uint64_t serial = 0;
  for (const Note& n : composeMelody(t)) playLead(lead, t, tm, n, 100 + serial++);
  if (t.lead == Lead::Square) lowpass(lead, 2800, true);
  echo(lead, 3 * tm.step, 0.3, 0.25, true);

  Signal harmony(kMusicRate, seconds);
  playHarmony(harmony, t, tm);
  lowpass(harmony, 2500, true);

  Signal bass(kMusicRate, seconds);
  playBass(bass, t, tm);
  lowpass(bass, 900, true);

  Signal drums(kMusicRate, seconds);
  playDrums(drums, t, tm);

  normalize(lead, 0.5);
  normalize(harmony, 0.35);
  normalize(bass, 0.45);
  normalize(drums, t.groove == Groove::Calm ? 0.25 : 0.4);
  Signal mix(kMusicRate, seconds);
  add(mix, lead);
  add(mix, harmony);
  add(mix, bass);
  add(mix, drums);
  normalize(mix, 0.9);
  softClip(mix);
  normalize(mix, 0.55);
  return mix;
}

}  // namespace

int musicTrackCount() { return static_cast<int>(std::size(kTracks)); }

bool writeMusicTrack(const std::filesystem::path& folder, int track) {
  const Track& t = kTracks[track];
  if (writeWave(folder / t.file, renderTrack(t))) return true;
  std::fprintf(stderr, "assetgen: cannot write %s\n", (folder / t.file).c_str());
  return false;
}

}  // namespace fizz::gen
