// Building blocks for the generated sounds and music: a mono float signal, oscillators,
// envelopes, noise, filters and a few ready-made voices (bell, pluck, drum hits).
//
// Everything is deterministic (our own noise generator, fixed seeds), so every build
// writes the same files. A Signal knows its rate; times are in seconds, pitches in hertz
// or MIDI note numbers. Writers that wrap around the end of the signal (the `wrap` flag)
// are how the loops are made seamless: a note or an echo that rings past the loop's end
// continues at its start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace fizz::gen {

struct Signal {
  int rate = 44100;
  std::vector<float> s;

  Signal() = default;
  Signal(int r, double seconds);
  size_t size() const { return s.size(); }
  double seconds() const { return static_cast<double>(s.size()) / rate; }
  int index(double t) const;  // sample index of time t (rounded)
};

// ---- pitch and the sine table ----
double midiHz(double note);
// sin(2 pi phase) for phase in cycles, from a table (fast and exact enough for audio).
float sine(double phase);

// ---- noise ----
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float white();            // uniform in [-1, 1)
  double uniform();         // uniform in [0, 1)

 private:
  uint64_t state_;
};

// ---- oscillators with an envelope: one note written into a signal ----
enum class Wave : uint8_t { Sine, Triangle, Saw, Square };

struct Tone {
  double freq = 440;        // Hz at the start
  double freqEnd = 0;       // Hz at the end of the glide (0: no glide)
  double glide = 0;         // glide time, s (0: the whole note)
  Wave wave = Wave::Sine;
  double amp = 0.5;
  double attack = 0.005;    // s
  double decay = 0;         // time constant of the fall after the attack, s (0: none)
  double release = 0.01;    // fade-out at the end of the note, s
  double vibratoHz = 0;
  double vibratoDepth = 0;  // semitones
  double vibratoDelay = 0;  // s before the vibrato starts
  double vibratoDecay = 0;  // time constant of the vibrato's fading, s (0: it does not fade)
  double fm = 0;            // index of a sine modulator at fmRatio x freq, decaying with fmDecay
  double fmRatio = 1;
  double fmDecay = 0.2;
};

// Adds the note from time at for dur seconds.
void addTone(Signal& out, double at, double dur, const Tone& tone, bool wrap = false);

// A struck bar or bell: inharmonic partials, each decaying faster the higher it is.
void addBell(Signal& out, double at, double freq, double amp, double decay, bool wrap = false);
// A plucked string (Karplus-Strong): bright, short, natural decay.
void addPluck(Signal& out, double at, double freq, double amp, double dur, double damping, uint64_t seed,
              bool wrap = false);

// A noise burst: attack, exponential decay (time constant), shaped by a band-pass whose
// centre glides from hzStart to hzEnd with the given resonance (q ~ 0.5 wide .. 8 narrow).
struct Burst {
  double amp = 0.5;
  double attack = 0.002;
  double decay = 0.05;
  double dur = 0.2;
  double hzStart = 2000, hzEnd = 0;  // hzEnd 0: no glide
  double q = 1;
  uint64_t seed = 1;
};
void addBurst(Signal& out, double at, const Burst& burst, bool wrap = false);

// Drum hits for the music.
void addKick(Signal& out, double at, double amp, bool wrap = false);
void addSnare(Signal& out, double at, double amp, uint64_t seed, bool wrap = false);
void addHat(Signal& out, double at, double amp, double decay, uint64_t seed, bool wrap = false);
void addShaker(Signal& out, double at, double amp, uint64_t seed, bool wrap = false);

// ---- filters (in place); the circular forms treat the signal as one turn of a loop ----
void lowpass(Signal& x, double hz, bool circular = false);
void highpass(Signal& x, double hz, bool circular = false);
// Echo: y[n] = x[n] + feedback x y[n - delay], mixed back at the wet level.
void echo(Signal& x, double delay, double feedback, double wet, bool circular = false);

// ---- shaping ----
void add(Signal& to, const Signal& from, double gain = 1.0);  // same rate, to's length
void scale(Signal& x, double gain);
void normalize(Signal& x, double peak);
void fadeIn(Signal& x, double seconds);
void fadeOut(Signal& x, double seconds);
// Gentle saturation: linear near 0, never beyond +-1.
void softClip(Signal& x);

// ---- output ----
std::vector<int16_t> toPcm16(const Signal& x);
bool writeWave(const std::filesystem::path& file, const Signal& x);

}  // namespace fizz::gen
