/*
 * Renders mono float signals sample by sample. Each note or drum writer works out a phase, an
 * envelope and a waveform value per sample, then adds the result through put, which either stops
 * at the signal's end or wraps to its start. The drum voices only fill in Tone and Burst settings
 * and hand them to addTone and addBurst. The filter, echo, gain, fade and clip passes then rewrite
 * the samples in place, and writeWave converts to 16-bit PCM. The sine table is built once, on
 * first use; each Noise keeps its own state, so equal seeds give equal noise.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/wave.h"

namespace fizz::gen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSineTableSize = 4096;

// The table holds one more entry than a cycle, so sine() can read t[i + 1] at the top index
// without wrapping; the extra entry is sin(2 pi), about 0.
const std::array<float, kSineTableSize + 1>& sineTable() {
  static const std::array<float, kSineTableSize + 1> table = [] {
    std::array<float, kSineTableSize + 1> t{};
    for (int k = 0; k <= kSineTableSize; ++k) t[k] = static_cast<float>(std::sin(kTwoPi * k / kSineTableSize));
    return t;
  }();
  return table;
}

// Fractional part toward minus infinity, so negative phases land in the same cycle position:
// frac(-0.25) is 0.75.
double frac(double x) { return x - std::floor(x); }

// The correction that takes the step out of a naive saw or square (polynomial band-limited
// step): t is the phase in cycles, dt the phase advance per sample.
double polyBlep(double t, double dt) {
  // Within one sample after the wrap, t/dt runs 0..1 and the correction rises from -1 (at t = 0)
  // to 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Within one sample before the wrap, t maps to -1..0 and the correction rises from 0 to +1, so
  // the step is smoothed over two samples.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The saw subtracts one correction at its falling edge at phase 0. The square adds one at its
// rising edge at 0 and subtracts one shifted by half a cycle for its falling edge. The triangle is
// 0 at phase 0, +1 at 0.25 and -1 at 0.75.
double waveAt(Wave w, double phase, double dt) {
  const double t = frac(phase);
  switch (w) {
    case Wave::Sine: return sine(t);
    case Wave::Triangle: return 1.0 - 4.0 * std::fabs(frac(t + 0.25) - 0.5);
    case Wave::Saw: return 2.0 * t - 1.0 - polyBlep(t, dt);
    case Wave::Square: return (t < 0.5 ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(frac(t + 0.5), dt);
  }
  // Reached only for a value outside the four Wave enumerators.
  return 0.0;
}

// Adds v at sample i of the note starting at start; false when past the end (no wrap).
inline bool put(Signal& out, size_t start, size_t i, float v, bool wrap) {
  // With wrap, one modulo folds any overrun back: size 1000, start 900, i 150 gives 1050, then 50.
  // An empty signal returns false even when wrapping, which avoids a modulo by zero.
  size_t at = start + i;
  if (at >= out.s.size()) {
    if (!wrap || out.s.empty()) return false;
    at %= out.s.size();
  }
  out.s[at] += v;
  return true;
}

// A state-variable filter (trapezoidal form) giving the band-pass output.
struct BandPass {
  // ic1 and ic2 are the two integrator states. g is the pre-warped tangent of the centre, and k =
  // 1/q is the damping. a1..a3 are cached by tune for step.
  double ic1 = 0, ic2 = 0, g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
  void tune(double hz, double q, int rate) {
    // The upper clamp keeps tan below its pole at half the rate.
    hz = std::clamp(hz, 20.0, rate * 0.45);
    g = std::tan(3.141592653589793 * hz / rate);
    // q is floored at 0.1, so the damping never exceeds 10.
    k = 1.0 / std::max(q, 0.1);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Solves both integrator outputs from the stored states, then advances the states by the
  // trapezoidal rule (2v - ic). The returned v1 is the band-pass output.
  double step(double x) {
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return v1;
  }
};

}  // namespace

// Negative seconds give an empty signal. 1.5 s at 44100 gives 66150 zero samples.
Signal::Signal(int r, double seconds) : rate(r), s(static_cast<size_t>(std::lround(std::max(seconds, 0.0) * r)), 0.0f) {}

// Negative times give negative indices; the writers clamp these to 0.
int Signal::index(double t) const { return static_cast<int>(std::lround(t * rate)); }

// Note 69 is 440 Hz and every 12 notes double it: note 81 is 880 Hz, note 60 about 261.6 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Interpolates linearly between neighbouring table entries. Phase 0.3 gives p = 1228.8, i = 1228
// and f = 0.8.
float sine(double phase) {
  const double p = frac(phase) * kSineTableSize;
  const int i = static_cast<int>(p);
  const float f = static_cast<float>(p - i);
  const auto& t = sineTable();
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Xorshift with shifts 13, 7 and 17. The top 53 bits are scaled by 2^-53, so the result lies in
// [0, 1).
double Noise::uniform() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
}

float Noise::white() { return static_cast<float>(uniform() * 2.0 - 1.0); }

// For each sample it works out the frequency (glide, then vibrato), the envelope (attack, decay,
// release) and an optional FM offset to the phase, then writes the waveform. A negative start time
// is clamped to sample 0.
void addTone(Signal& out, double at, double dur, const Tone& t, bool wrap) {
  const size_t start = static_cast<size_t>(std::max(0, out.index(at)));
  const size_t n = static_cast<size_t>(std::lround(dur * out.rate));
  // With glide 0, the pitch glides across the whole note.
  const double glideT = t.glide > 0 ? t.glide : dur;
  // With freqEnd 0, the pitch stays fixed.
  const double ratio = t.freqEnd > 0 ? t.freqEnd / t.freq : 1.0;
  const double releaseN = t.release * out.rate;  // 0: no fade at the end
  const double attackN = t.attack * out.rate;    // 0: full from the first sample
  // This per-sample factor brings the decay envelope to 1/e after decay seconds. With decay 0, the
  // factor is 1 and the level holds.
  const double decayMul = t.decay > 0 ? std::exp(-1.0 / (t.decay * out.rate)) : 1.0;
  // fmDecay is floored at 1e-4 to avoid a division by zero.
  const double fmMul = std::exp(-1.0 / (std::max(t.fmDecay, 1e-4) * out.rate));
  double phase = 0, modPhase = 0, decayEnv = 1, fmEnv = 1;
  for (size_t i = 0; i < n; ++i) {
    const double time = static_cast<double>(i) / out.rate;
    // The glide is exponential and then holds at freqEnd. For example, 140 to 44 Hz over 0.09 s is
    // about 78.5 Hz at 0.045 s.
    double f = t.freq * (ratio == 1.0 ? 1.0 : std::pow(ratio, std::min(time / glideT, 1.0)));
    if (t.vibratoDepth > 0 && time > t.vibratoDelay) {
      // With vibratoDecay set, the vibrato starts at full depth and fades out. Without it, the
      // vibrato ramps in over 0.25 s.
      double ramp = t.vibratoDecay > 0 ? std::exp(-(time - t.vibratoDelay) / t.vibratoDecay)
                                       : std::min((time - t.vibratoDelay) / 0.25, 1.0);
      f *= std::pow(2.0, ramp * t.vibratoDepth / 12.0 * sine(t.vibratoHz * (time - t.vibratoDelay)));
    }
    const double dt = f / out.rate;
    // The decay envelope only starts moving once the attack ends, so it falls from 1. With attackN
    // 0, the first sample is already at full level.
    double env = i < attackN ? i / attackN : decayEnv;
    if (i >= attackN) decayEnv *= decayMul;
    const double left = static_cast<double>(n - i);
    // The release fades linearly, reaching 1/releaseN on the last sample.
    if (left < releaseN) env *= left / releaseN;
    double ph = phase;
    // FM offsets only the phase passed to waveAt, not the carrier's running phase, so modulation
    // never drifts the pitch. The modulator tracks fmRatio times the current, glided frequency.
    if (t.fm > 0) {
      ph += t.fm * fmEnv * sine(modPhase);
      modPhase += dt * t.fmRatio;
      fmEnv *= fmMul;
    }
    if (!put(out, start, i, static_cast<float>(t.amp * env * waveAt(t.wave, ph, dt)), wrap)) break;
    phase += dt;
  }
}

// Five fixed partials. Each partial's time constant is divided by its ratio to the power 0.8, so
// the 4.07x partial dies about 3.07 times faster than the fundamental.
void addBell(Signal& out, double at, double freq, double amp, double decay, bool wrap) {
  static constexpr double kRatio[] = {1.0, 2.0, 2.76, 4.07, 5.40};
  static constexpr double kAmp[] = {1.0, 0.30, 0.42, 0.18, 0.10};
  const size_t start = static_cast<size_t>(std::max(0, out.index(at)));
  // The bell lasts seven time constants of the fundamental, about e^-7, or 0.09% of its start
  // level.
  const size_t n = static_cast<size_t>(decay * 7.0 * out.rate);
  const size_t attackN = std::max<size_t>(1, static_cast<size_t>(0.002 * out.rate));
  for (int p = 0; p < 5; ++p) {
    const double f = freq * kRatio[p];
    // Partials above 0.45 of the rate are skipped, since they would fold back to wrong pitches.
    if (f > out.rate * 0.45) continue;
    const double dt = f / out.rate;
    const double mul = std::exp(-1.0 / (decay / std::pow(kRatio[p], 0.8) * out.rate));
    double env = amp * kAmp[p], phase = 0;
    // A partial stops early once its level falls below 1e-5.
    for (size_t i = 0; i < n && env > 1e-5; ++i) {
      const double a = i < attackN ? static_cast<double>(i) / attackN : 1.0;
      if (!put(out, start, i, static_cast<float>(env * a * sine(phase)), wrap)) break;
      phase += dt;
      env *= mul;
    }
  }
}

void addPluck(Signal& out, double at, double freq, double amp, double dur, double damping, uint64_t seed, bool wrap) {
  // The period in samples may be fractional: 44100 / 220 is 200.45, giving len 202 and a buffer of
  // 408.
  const double period = out.rate / freq;
  const size_t len = static_cast<size_t>(period) + 2;
  std::vector<float> line(len * 2 + 4, 0.0f);
  Noise noise(seed);
  // A softened burst of noise one period long sets the string going.
  float lp = 0;
  for (size_t k = 0; k < static_cast<size_t>(period); ++k) {
    // A one-pole low-pass of white noise fills the first whole period.
    lp += 0.5f * (noise.white() - lp);
    line[k] = lp;
  }
  const size_t start = static_cast<size_t>(std::max(0, out.index(at)));
  const size_t n = static_cast<size_t>(dur * out.rate);
  const size_t size = line.size();
  const size_t releaseN = static_cast<size_t>(0.01 * out.rate);
  // The string is a delay line one period long: each new sample is the damped average of
  // the sample one period back and the one before it.
  size_t write = static_cast<size_t>(period);
  float last = 0;
  for (size_t i = 0; i < n; ++i, ++write) {
    // The read point is fractional and interpolated between r0 and r1, so non-integer periods stay
    // in tune.
    const double readPos = static_cast<double>(write) - period;
    const size_t r0 = static_cast<size_t>(readPos) % size, r1 = (r0 + 1) % size;
    const float fr = static_cast<float>(readPos - std::floor(readPos));
    const float y = line[r0] + (line[r1] - line[r0]) * fr;
    // A damping below 1 makes the string lose energy on every pass around the line.
    line[write % size] = static_cast<float>(damping) * 0.5f * (y + last);
    last = y;
    float env = 1.0f;
    // The last 10 ms fade linearly to avoid a click at the cut.
    if (n - i < releaseN) env = static_cast<float>(n - i) / static_cast<float>(releaseN);
    if (!put(out, start, i, static_cast<float>(amp) * y * env, wrap)) break;
  }
}

// Band-passed noise with an attack, exponential decay and a short end fade. It has the same
// envelope shape as addTone, with the attack at least one sample.
void addBurst(Signal& out, double at, const Burst& b, bool wrap) {
  const size_t start = static_cast<size_t>(std::max(0, out.index(at)));
  const size_t n = static_cast<size_t>(b.dur * out.rate);
  const double attackN = std::max(1.0, b.attack * out.rate);
  const double mul = std::exp(-1.0 / (std::max(b.decay, 1e-4) * out.rate));
  const double ratio = b.hzEnd > 0 ? b.hzEnd / b.hzStart : 1.0;
  // The end fade is at least one sample, so the division below never divides by zero.
  const size_t releaseN = std::max<size_t>(1, static_cast<size_t>(0.004 * out.rate));
  Noise noise(b.seed);
  BandPass bp;
  double env = 1;
  // Louder for narrow filters, which pass less of the noise.
  const double makeUp = std::sqrt(std::max(b.q, 0.5));
  for (size_t i = 0; i < n; ++i) {
    // The filter is retuned every 16 samples, including sample 0, so it is tuned before the first
    // step. The centre glides exponentially: the snare's 2200 to 1600 Hz is about 1876 Hz halfway.
    if (i % 16 == 0) bp.tune(b.hzStart * std::pow(ratio, static_cast<double>(i) / n), b.q, out.rate);
    double e = i < attackN ? i / attackN : env;
    if (i >= attackN) env *= mul;
    if (n - i < releaseN) e *= static_cast<double>(n - i) / releaseN;
    const double v = bp.step(noise.white()) * makeUp;
    if (!put(out, start, i, static_cast<float>(b.amp * e * v), wrap)) break;
  }
}

// A pitched body sweeping from 140 to 44 Hz in 90 ms, plus a 15 ms noise click near 3 kHz. The
// fixed seed makes every kick's click identical.
void addKick(Signal& out, double at, double amp, bool wrap) {
  Tone body;
  body.freq = 140;
  body.freqEnd = 44;
  body.glide = 0.09;
  body.amp = amp;
  body.attack = 0.002;
  body.decay = 0.14;
  body.release = 0.03;
  addTone(out, at, 0.4, body, wrap);
  Burst click;
  click.amp = amp * 0.25;
  click.decay = 0.004;
  click.dur = 0.015;
  click.hzStart = 3000;
  click.q = 0.7;
  click.seed = 77;
  addBurst(out, at, click, wrap);
}

// A noise band gliding from 2200 to 1600 Hz under a half-level tone falling from 200 to 160 Hz
// over the whole 0.15 s note.
void addSnare(Signal& out, double at, double amp, uint64_t seed, bool wrap) {
  Burst noise;
  noise.amp = amp;
  noise.attack = 0.001;
  noise.decay = 0.055;
  noise.dur = 0.22;
  noise.hzStart = 2200;
  noise.hzEnd = 1600;
  noise.q = 0.6;
  noise.seed = seed;
  addBurst(out, at, noise, wrap);
  Tone body;
  body.freq = 200;
  body.freqEnd = 160;
  body.amp = amp * 0.5;
  body.attack = 0.001;
  body.decay = 0.035;
  addTone(out, at, 0.15, body, wrap);
}

void addHat(Signal& out, double at, double amp, double decay, uint64_t seed, bool wrap) {
  Burst b;
  b.amp = amp;
  b.attack = 0.0008;
  b.decay = decay;
  // The burst is cut after five time constants plus 10 ms, when the level is near e^-5 (under 1%).
  b.dur = decay * 5 + 0.01;
  b.hzStart = 8000;
  b.q = 1.2;
  b.seed = seed;
  addBurst(out, at, b, wrap);
}

void addShaker(Signal& out, double at, double amp, uint64_t seed, bool wrap) {
  Burst b;
  b.amp = amp;
  b.attack = 0.012;
  b.decay = 0.025;
  b.dur = 0.12;
  b.hzStart = 6000;
  b.q = 0.9;
  b.seed = seed;
  addBurst(out, at, b, wrap);
}

void lowpass(Signal& x, double hz, bool circular) {
  // This is a one-pole coefficient: 1000 Hz at 44100 gives a of about 0.133.
  const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / x.rate));
  float y = 0;
  // The circular form primes the filter state with one pass over the whole signal, so the start
  // continues from what the end leaves and the loop seam has no jump.
  if (circular)
    for (float v : x.s) y += a * (v - y);
  for (float& v : x.s) {
    y += a * (v - y);
    v = y;
  }
}

void highpass(Signal& x, double hz, bool circular) {
  // Works on a copy, then subtracts the low part, leaving the high part.
  Signal low = x;
  lowpass(low, hz, circular);
  for (size_t k = 0; k < x.s.size(); ++k) x.s[k] -= low.s[k];
}

void echo(Signal& x, double delay, double feedback, double wet, bool circular) {
  const size_t n = x.s.size();
  // The delay is rounded to whole samples. A delay that rounds to 0, or an empty signal, leaves x
  // unchanged.
  const size_t d = static_cast<size_t>(std::lround(delay * x.rate));
  if (n == 0 || d == 0) return;
  // The echo line: e[i] = x[i - d] + feedback x e[i - d]. For a loop it runs two turns
  // and keeps the second, so echoes from the loop's end sound at its start.
  const size_t turns = circular ? 2 : 1;
  std::vector<float> e(n * turns, 0.0f);
  // The modulo wraps the input index in the second turn. With n 1000 and d 300, e[1100] = x[800] +
  // feedback x e[800], so position 100 of the kept turn hears the echo of 800.
  for (size_t i = d; i < n * turns; ++i) e[i] = x.s[(i - d) % n] + static_cast<float>(feedback) * e[i - d];
  const size_t from = n * (turns - 1);
  // Only the echo is added at the wet level; the dry signal stays at full level. Without circular,
  // a delay of n or more adds nothing.
  for (size_t i = 0; i < n; ++i) x.s[i] += static_cast<float>(wet) * e[from + i];
}

void add(Signal& to, const Signal& from, double gain) {
  // Only the overlap is mixed; rates are not compared.
  const size_t n = std::min(to.s.size(), from.s.size());
  for (size_t k = 0; k < n; ++k) to.s[k] += static_cast<float>(gain) * from.s[k];
}

void scale(Signal& x, double gain) {
  for (float& v : x.s) v *= static_cast<float>(gain);
}

void normalize(Signal& x, double peak) {
  float m = 0;
  for (float v : x.s) m = std::max(m, std::fabs(v));
  // A silent signal is left as it is.
  if (m > 0) scale(x, peak / m);
}

void fadeIn(Signal& x, double seconds) {
  const size_t n = std::min(x.s.size(), static_cast<size_t>(seconds * x.rate));
  // The ramp runs from 0 at the first sample to (n-1)/n.
  for (size_t k = 0; k < n; ++k) x.s[k] *= static_cast<float>(k) / static_cast<float>(n);
}

void fadeOut(Signal& x, double seconds) {
  const size_t size = x.s.size();
  const size_t n = std::min(size, static_cast<size_t>(seconds * x.rate));
  // The last sample is multiplied by 0, and the ramp rises toward the inside.
  for (size_t k = 0; k < n; ++k) x.s[size - 1 - k] *= static_cast<float>(k) / static_cast<float>(n);
}

void softClip(Signal& x) {
  constexpr float kKnee = 0.8f;
  for (float& v : x.s) {
    const float a = std::fabs(v);
    // Below the knee, samples pass unchanged. Above it, tanh squeezes the rest into the last 0.2:
    // an input of 1.0 becomes about 0.952. The curve is continuous at 0.8.
    if (a <= kKnee) continue;
    const float over = (a - kKnee) / (1.0f - kKnee);
    v = std::copysign(kKnee + (1.0f - kKnee) * std::tanh(over), v);
  }
}

std::vector<int16_t> toPcm16(const Signal& x) {
  std::vector<int16_t> out(x.s.size());
  for (size_t k = 0; k < x.s.size(); ++k)
    out[k] = static_cast<int16_t>(std::lrint(std::clamp(x.s[k], -1.0f, 1.0f) * 32767.0f));
  return out;
}

bool writeWave(const std::filesystem::path& file, const Signal& x) {
  const std::vector<int16_t> pcm = toPcm16(x);
  // Writes one channel at the signal's rate and returns the writer's result.
  return fizz::writeWaveFile(file, fizz::pcm16Format(static_cast<uint32_t>(x.rate), 1), pcm);
}

}  // namespace fizz::gen
