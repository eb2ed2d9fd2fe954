// The game's sounds, one small function each, all at 44100 Hz mono: the sound bank plays
// the world sounds (slots below 45) at 44100 +- 750 Hz, so that is the rate they are made
// at. The loops ("fan", "conveyor_2", "magn") are exactly one second long and built from
// whole-hertz tones, whole-hertz modulations and circularly filtered noise, so their last
// sample runs into their first without a seam.
#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "assetgen.h"
#include "audio/sound_bank.h"
#include "synth.h"

namespace fizz::gen {

namespace {

// The one rate every signal here is built at; `blank` passes it to each new signal, and `fan` and
// `magnetHum` divide sample indices by it to get seconds.
constexpr int kRate = 44100;

// Silence of the given length at `kRate`, the start of every sound, so the parts that `add` mixes
// share one rate.
Signal blank(double seconds) { return Signal(kRate, seconds); }

// A one-second loop of noise, filtered as one turn of a loop.
Signal loopNoise(uint64_t seed, double lowHz, double highHz) {
  // Always one second long, whatever the sound; a fixed seed gives the same noise each run.
  // `highHz` of 0 or less skips the high-pass, and only these loop helpers pass the trailing true
  // to the filters. For example, `fan` asks for 60..900 Hz.
  Signal x = blank(1.0);
  Noise noise(seed);
  for (float& v : x.s) v = noise.white();
  lowpass(x, lowHz, true);
  if (highHz > 0) highpass(x, highHz, true);
  return x;
}

// Multiplies x by depth-limited slow waves: 1 - depth/2 + depth/2 x sin(2 pi hz t).
void wobble(Signal& x, double hz, double depth, double phase = 0) {
  // The gain swings between 1 - depth and 1. Depth 0.5 gives 0.5..1, and depth 0.6 gives 0.4..1.
  // The phase is added to hz times t before the sine, so 0.25 shifts a wave by a quarter of its
  // turn. A whole-hertz `hz` over a one-second signal ends where it began, which keeps the loops
  // seamless.
  for (size_t k = 0; k < x.size(); ++k)
    x.s[k] *= static_cast<float>(1.0 - depth / 2 + depth / 2 * sine(hz * static_cast<double>(k) / x.rate + phase));
}

// Scales the sound to the given peak, then fades its last 4 ms. The one-second loops skip this and
// only normalize, since a fade at their end would break the join to their first sample.
Signal finish(Signal x, double peak) {
  normalize(x, peak);
  fadeOut(x, 0.004);
  return x;
}

// ---- impacts ----

// A soft knock: a falling sine body, a wooden overtone and a click.
Signal knock(double from, double to, double overtone, double decay, uint64_t seed) {
  // Each hit differs only in pitch, overtone, decay and the click's seed. The short triangle
  // overtone decays at 0.3 of the body's rate, so the wood fades first.
  Signal x = blank(0.2);
  Tone body{.freq = from, .freqEnd = to, .glide = 0.03, .amp = 0.8, .attack = 0.001, .decay = decay};
  addTone(x, 0, 0.2, body);
  Tone wood{.freq = overtone, .wave = Wave::Triangle, .amp = 0.22, .attack = 0.001, .decay = decay * 0.3};
  addTone(x, 0, 0.08, wood);
  addBurst(x, 0, Burst{.amp = 0.35, .attack = 0.0005, .decay = 0.005, .dur = 0.03, .hzStart = 2600, .q = 0.8, .seed = seed});
  return finish(x, 0.6);
}

// Three knocks: `hit2` is the lowest and longest; `hit3` is the highest and shortest.
Signal hit1() { return knock(320, 180, 820, 0.05, 11); }
Signal hit2() { return knock(250, 140, 610, 0.06, 12); }
Signal hit3() { return knock(420, 260, 1050, 0.04, 13); }

Signal squish() {
  // A falling filtered burst and a sagging, vibrating tone form the squelch; short rising bubbles
  // go on top.
  Signal x = blank(0.32);
  addBurst(x, 0, Burst{.amp = 0.8, .attack = 0.01, .decay = 0.09, .dur = 0.3, .hzStart = 1400, .hzEnd = 300, .q = 3, .seed = 21});
  Tone blob{.freq = 260, .freqEnd = 90, .glide = 0.2, .amp = 0.5, .attack = 0.008, .decay = 0.08,
            .vibratoHz = 28, .vibratoDepth = 1.5};
  addTone(x, 0, 0.3, blob);
  Noise pick(22);
  // Bubble k starts at 0.03 + 0.05k plus up to 0.02 of seeded jitter. The last one starts by 0.20
  // s and, at 0.03 s long, ends well inside the 0.32 s signal; seed 22 makes the same bubbles each
  // run.
  for (int k = 0; k < 4; ++k) {
    const double at = 0.03 + 0.05 * k + 0.02 * pick.uniform();
    Tone bubble{.freq = 600 + 300 * pick.uniform(), .freqEnd = 1300, .amp = 0.18, .attack = 0.002, .decay = 0.01};
    addTone(x, at, 0.03, bubble);
  }
  return finish(x, 0.65);
}

// A sine rising a quarter above `pitch`, with a triangle twang an octave up sharing its vibrato;
// `trampoline1` uses 220 Hz and `trampoline2` uses 262 Hz.
Signal trampoline(double pitch) {
  Signal x = blank(0.5);
  Tone boing{.freq = pitch, .freqEnd = pitch * 1.25, .glide = 0.35, .amp = 0.7, .attack = 0.003, .decay = 0.16,
             .vibratoHz = 11, .vibratoDepth = 3, .vibratoDecay = 0.18};
  addTone(x, 0, 0.48, boing);
  Tone twang{.freq = pitch * 2, .wave = Wave::Triangle, .amp = 0.18, .attack = 0.002, .decay = 0.07,
             .vibratoHz = 11, .vibratoDepth = 3, .vibratoDecay = 0.18};
  addTone(x, 0, 0.3, twang);
  return finish(x, 0.55);
}
Signal trampoline1() { return trampoline(220); }
Signal trampoline2() { return trampoline(262); }

// A single 90 ms chirp from 500 to 1300 Hz.
Signal newBall() {
  Signal x = blank(0.1);
  addTone(x, 0, 0.09, Tone{.freq = 500, .freqEnd = 1300, .glide = 0.05, .amp = 0.6, .attack = 0.002, .decay = 0.03});
  return finish(x, 0.45);
}

// ---- machines ----

Signal hydraulicHiss() {
  // Three layers: a 30 ms click at the start, a long hiss sliding down from 5200 Hz starting 10 ms
  // later, and a lower body around 900..700 Hz.
  Signal x = blank(0.65);
  addBurst(x, 0, Burst{.amp = 0.5, .attack = 0.0005, .decay = 0.008, .dur = 0.03, .hzStart = 1500, .q = 1, .seed = 31});
  addBurst(x, 0.01, Burst{.amp = 0.6, .attack = 0.03, .decay = 0.22, .dur = 0.62, .hzStart = 5200, .hzEnd = 2800, .q = 0.7, .seed = 32});
  addBurst(x, 0.01, Burst{.amp = 0.3, .attack = 0.02, .decay = 0.14, .dur = 0.5, .hzStart = 900, .hzEnd = 700, .q = 2, .seed = 33});
  return finish(x, 0.5);
}

// Two strikes 70 ms apart: a deep thud falling from 110 to 55 Hz with a bell and a click, then a
// quieter, higher bell and click.
Signal hydraulicClunk() {
  Signal x = blank(0.4);
  addTone(x, 0, 0.38, Tone{.freq = 110, .freqEnd = 55, .glide = 0.05, .amp = 1, .attack = 0.001, .decay = 0.09});
  addBell(x, 0, 420, 0.3, 0.06);
  addBurst(x, 0, Burst{.amp = 0.6, .attack = 0.0005, .decay = 0.004, .dur = 0.02, .hzStart = 2500, .q = 0.9, .seed = 41});
  addBell(x, 0.07, 630, 0.15, 0.04);
  addBurst(x, 0.07, Burst{.amp = 0.3, .attack = 0.0005, .decay = 0.003, .dur = 0.015, .hzStart = 3200, .q = 1, .seed = 42});
  return finish(x, 0.65);
}

// A one-second whoosh: low-passed noise pulsing with the blades, over a soft motor hum.
Signal fan() {
  // The body is 60..900 Hz noise pulsing 8 times a second. The air layer is 700..2500 Hz, twice a
  // second, a quarter turn apart. The hum is whole-hertz 48 and 96 Hz sines. Normalizing to 0.4
  // before adding the hum fixes the noise's level against the hum; the sum is then brought to
  // 0.45.
  Signal x = loopNoise(51, 900, 60);
  wobble(x, 8, 0.5);
  Signal air = loopNoise(52, 2500, 700);
  wobble(air, 2, 0.6, 0.25);
  add(x, air, 0.35);
  Signal hum = blank(1.0);
  for (size_t k = 0; k < hum.size(); ++k) {
    const double t = static_cast<double>(k) / kRate;
    hum.s[k] = static_cast<float>(0.05 * sine(48 * t) + 0.025 * sine(96 * t));
  }
  normalize(x, 0.4);
  add(x, hum);
  normalize(x, 0.45);
  return x;
}

// The belt's motor spinning up, its links clattering faster and faster.
Signal conveyorStart() {
  // A low-passed saw glides from 35 Hz up to 95 Hz, the pitch `conveyorRun` holds.
  Signal x = blank(0.9);
  Signal motor = blank(0.9);
  addTone(motor, 0, 0.9, Tone{.freq = 35, .freqEnd = 95, .glide = 0.7, .wave = Wave::Saw, .amp = 0.5, .attack = 0.05, .release = 0.12});
  lowpass(motor, 600);
  add(x, motor);
  // Each click comes one gap after the last, and the gap then shrinks by a tenth. Clicks land at
  // 0.05, 0.17, 0.278 and so on. The gap never drops below 0.0625 s, one sixteenth of a second,
  // the running belt's click spacing. No click starts at or after 0.82 s.
  double t = 0.05, gap = 0.12;
  for (uint64_t k = 0; t < 0.82; ++k, t += gap, gap = std::max(0.0625, gap * 0.9))
    addBurst(x, t, Burst{.amp = 0.22, .attack = 0.0005, .decay = 0.006, .dur = 0.03, .hzStart = 2500, .q = 2, .seed = 60 + k});
  return finish(x, 0.5);
}

// The belt running: 95 Hz motor, a rumble and sixteen link clicks a second.
Signal conveyorRun() {
  // The attack and release of 0 keep the tones at full level at both ends of the loop, so nothing
  // fades at the seam.
  Signal x = blank(1.0);
  addTone(x, 0, 1.0, Tone{.freq = 95, .wave = Wave::Saw, .amp = 0.5, .attack = 0, .release = 0});
  lowpass(x, 500, true);
  addTone(x, 0, 1.0, Tone{.freq = 190, .amp = 0.08, .attack = 0, .release = 0});
  Signal rumble = loopNoise(71, 200, 30);
  normalize(rumble, 0.12);
  add(x, rumble);
  // Sixteen clicks at k/16 s, alternating louder (even k) and softer (odd k), each with its own
  // seed.
  for (int k = 0; k < 16; ++k)
    addBurst(x, k / 16.0, Burst{.amp = k % 2 ? 0.15 : 0.22, .attack = 0.0005, .decay = 0.006, .dur = 0.03,
                                .hzStart = 2500, .q = 2, .seed = 72 + static_cast<uint64_t>(k)}, true);
  normalize(x, 0.45);
  return x;
}

// The magnet's field: a 100 Hz hum with its harmonics, slowly beating, and a faint crackle.
Signal magnetHum() {
  // The beat swings the hum between 0.7 and 1.0 three times a second. Every partial (100, 200,
  // 300, 500 Hz) is whole-hertz, so the second closes on itself.
  Signal x = blank(1.0);
  for (size_t k = 0; k < x.size(); ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double beat = 0.85 + 0.15 * sine(3 * t);
    x.s[k] = static_cast<float>(beat * (0.5 * sine(100 * t) + 0.25 * sine(200 * t) + 0.12 * sine(300 * t) +
                                        0.05 * sine(500 * t)));
  }
  // A 3000..9000 Hz hiss held to 0.03 before mixing, so it stays far under the hum.
  Signal crackle = loopNoise(81, 9000, 3000);
  normalize(crackle, 0.03);
  add(x, crackle);
  normalize(x, 0.4);
  return x;
}

// A low-passed saw and a sine an octave above it both rise fourfold (180 to 720 and 360 to 1440
// Hz); `magnetPush` mirrors this with a fourfold fall.
Signal magnetGrab() {
  Signal x = blank(0.2);
  Signal zip = blank(0.2);
  addTone(zip, 0, 0.16, Tone{.freq = 180, .freqEnd = 720, .glide = 0.12, .wave = Wave::Saw, .amp = 0.4, .attack = 0.004, .decay = 0.1});
  lowpass(zip, 3000);
  add(x, zip);
  addTone(x, 0, 0.16, Tone{.freq = 360, .freqEnd = 1440, .glide = 0.12, .amp = 0.3, .attack = 0.004, .decay = 0.1});
  return finish(x, 0.5);
}

Signal magnetPush() {
  Signal x = blank(0.25);
  Signal zoom = blank(0.25);
  addTone(zoom, 0, 0.22, Tone{.freq = 600, .freqEnd = 150, .glide = 0.18, .wave = Wave::Square, .amp = 0.3, .attack = 0.004, .decay = 0.12});
  lowpass(zoom, 2500);
  add(x, zoom);
  addTone(x, 0, 0.22, Tone{.freq = 300, .freqEnd = 75, .glide = 0.18, .amp = 0.35, .attack = 0.004, .decay = 0.12});
  return finish(x, 0.5);
}

// ---- the level's verdicts ----

Signal bells(std::initializer_list<double> notes, double gap, double decay, double seconds) {
  Signal x = blank(seconds);
  double at = 0;
  for (double n : notes) {
    addBell(x, at, midiHz(n), 0.5, decay);
    at += gap;
  }
  return x;
}

// The held triangle chord, twelve steps below the arpeggio's first three notes, starts at 0.27 s,
// just as the fourth bell strikes.
Signal win() {
  Signal x = bells({72, 76, 79, 84}, 0.09, 0.35, 1.4);
  for (double n : {60.0, 64.0, 67.0})
    addTone(x, 0.27, 1.0, Tone{.freq = midiHz(n), .wave = Wave::Triangle, .amp = 0.12, .attack = 0.02, .decay = 0.5, .release = 0.2});
  return finish(x, 0.6);
}

// Two square notes, each sagging slightly in pitch: the second starts 20 ms after the first ends,
// and its vibrato waits 0.15 s. The low-pass softens the square's edge.
Signal lose() {
  Signal x = blank(1.0);
  Signal horn = blank(1.0);
  addTone(horn, 0, 0.3, Tone{.freq = 392, .freqEnd = 370, .wave = Wave::Square, .amp = 0.3, .attack = 0.02, .release = 0.05});
  addTone(horn, 0.32, 0.62, Tone{.freq = 311, .freqEnd = 294, .wave = Wave::Square, .amp = 0.3, .attack = 0.02, .release = 0.2,
                                 .vibratoHz = 5, .vibratoDepth = 0.3, .vibratoDelay = 0.15});
  lowpass(horn, 1800);
  add(x, horn);
  return finish(x, 0.5);
}

// A bell with a soft octave below for warmth; ding0..ding3 rise by thirds.
Signal ding(double note) {
  Signal x = blank(1.6);
  addBell(x, 0, midiHz(note), 0.6, 0.5);
  addTone(x, 0, 1.5, Tone{.freq = midiHz(note - 12), .amp = 0.18, .attack = 0.003, .decay = 0.45});
  return finish(x, 0.55);
}
Signal ding0() { return ding(84); }
Signal ding1() { return ding(88); }
Signal ding2() { return ding(91); }
Signal ding3() { return ding(96); }

// Hands clapping at random, denser for stronger applause, over a murmur; it swells in
// and dies away over its last second.
Signal applause(double seconds, double clapsPerSecond, double peak, uint64_t seed) {
  // The clap count is truncated: 3.2 s at 55 a second gives 176 claps. Start times stay below
  // `seconds - 0.1`, so each 0.08 s burst ends inside the signal.
  Signal x = blank(seconds);
  Noise pick(seed);
  const double fadeStart = seconds - 1.0;
  const int claps = static_cast<int>(seconds * clapsPerSecond);
  for (int k = 0; k < claps; ++k) {
    const double at = pick.uniform() * (seconds - 0.1);
    // Fewer claps as it dies away.
    if (at > fadeStart && pick.uniform() < (at - fadeStart)) continue;
    addBurst(x, at, Burst{.amp = 0.3 + 0.3 * pick.uniform(), .attack = 0.001, .decay = 0.008 + 0.012 * pick.uniform(),
                          .dur = 0.08, .hzStart = 900 + 1300 * pick.uniform(), .q = 1.2, .seed = seed * 1000 + static_cast<uint64_t>(k)});
  }
  // A 300..1500 Hz band of noise at 0.08 under the claps; its seed is one past the claps' seed.
  Signal murmur = blank(seconds);
  Noise noise(seed + 1);
  for (float& v : murmur.s) v = noise.white();
  lowpass(murmur, 1500);
  highpass(murmur, 300);
  normalize(murmur, 0.08);
  add(x, murmur);
  fadeIn(x, 0.15);
  fadeOut(x, 1.0);
  // Normalizing after both fades sets the loudest surviving clap to `peak`.
  normalize(x, peak);
  return x;
}
// Strongest to weakest applause: 176, 91 and 32 claps.
Signal applause0() { return applause(3.2, 55, 0.6, 91); }
Signal applause1() { return applause(2.6, 35, 0.5, 92); }
Signal applause2() { return applause(1.8, 18, 0.4, 93); }

// Wah, wah, wah, waaah: four falling brassy notes, the last one wavering.
Signal sadTrombone() {
  // Notes fall a semitone each, 0.5 s apart. The first three last 0.45 s; the last starts at 1.5
  // s, lasts 1.4 s and ends within the 3 s signal.
  Signal x = blank(3.0);
  const double notes[] = {62, 61, 60, 59};
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    Tone brass{.freq = midiHz(notes[k]), .amp = 0.5, .attack = 0.04, .release = last ? 0.4 : 0.08,
               .vibratoHz = last ? 5.5 : 0, .vibratoDepth = last ? 0.35 : 0, .vibratoDelay = 0.2,
               .fm = 2.2, .fmRatio = 1, .fmDecay = last ? 0.8 : 0.35};
    addTone(x, 0.5 * k, last ? 1.4 : 0.45, brass);
  }
  lowpass(x, 2200);
  return finish(x, 0.55);
}

// A noisy rattle, a short click 40 ms in, then two high bells together at 0.12 s.
Signal chaching() {
  Signal x = blank(1.1);
  addBurst(x, 0, Burst{.amp = 0.6, .attack = 0.002, .decay = 0.03, .dur = 0.09, .hzStart = 3000, .q = 0.8, .seed = 101});
  addBurst(x, 0.04, Burst{.amp = 0.4, .attack = 0.0005, .decay = 0.004, .dur = 0.02, .hzStart = 1800, .q = 1.5, .seed = 102});
  addBell(x, 0.12, midiHz(100), 0.5, 0.4);
  addBell(x, 0.12, midiHz(103), 0.35, 0.35);
  return finish(x, 0.55);
}

// A short rising bloop; the bank plays it at many rates as a button fills.
Signal fill() {
  // A sine and a faint triangle an octave above it both glide upward.
  Signal x = blank(0.16);
  addTone(x, 0, 0.15, Tone{.freq = 420, .freqEnd = 980, .glide = 0.12, .amp = 0.6, .attack = 0.005, .decay = 0.08});
  addTone(x, 0, 0.15, Tone{.freq = 840, .freqEnd = 1960, .glide = 0.12, .wave = Wave::Triangle, .amp = 0.08, .attack = 0.005, .decay = 0.05});
  return finish(x, 0.5);
}

// Two short dissonant buzzes: no.
Signal nobuild() {
  // Square tones at 110 and 117 Hz beat against each other 7 times a second. The second buzz runs
  // from 0.16 to 0.33 s, inside the 0.36 s signal.
  Signal x = blank(0.36);
  for (double at : {0.0, 0.16}) {
    const double dur = at == 0 ? 0.12 : 0.17;
    addTone(x, at, dur, Tone{.freq = 110, .wave = Wave::Square, .amp = 0.3, .attack = 0.004, .release = 0.02});
    addTone(x, at, dur, Tone{.freq = 117, .wave = Wave::Square, .amp = 0.3, .attack = 0.004, .release = 0.02});
  }
  lowpass(x, 1500);
  return finish(x, 0.45);
}

// The start jingle: a quick rising run of plucks and bells into a held chord.
Signal startJingle() {
  // Four plucks 0.1 s apart, each doubled by a quiet bell an octave up; the held chord enters at
  // 0.45 s, after the last pluck at 0.3 s.
  Signal x = blank(1.8);
  const double run[] = {67, 72, 76, 79};
  for (int k = 0; k < 4; ++k) {
    addPluck(x, 0.1 * k, midiHz(run[k]), 0.5, 0.5, 0.996, 110 + static_cast<uint64_t>(k));
    addBell(x, 0.1 * k, midiHz(run[k] + 12), 0.15, 0.2);
  }
  for (double n : {72.0, 76.0, 79.0, 84.0}) {
    addBell(x, 0.45, midiHz(n), 0.3, 0.45);
    addTone(x, 0.45, 1.3, Tone{.freq = midiHz(n - 12), .wave = Wave::Triangle, .amp = 0.1, .attack = 0.03, .decay = 0.6, .release = 0.3});
  }
  return finish(x, 0.6);
}

// ---- the editor's interface sounds ----

Signal click() {
  // A 20 ms bright burst plus a fast-decaying 1800 Hz tone; the whole sound is 35 ms.
  Signal x = blank(0.035);
  addBurst(x, 0, Burst{.amp = 1, .attack = 0.0003, .decay = 0.003, .dur = 0.02, .hzStart = 3500, .q = 1.5, .seed = 121});
  addTone(x, 0, 0.03, Tone{.freq = 1800, .amp = 0.4, .attack = 0.0005, .decay = 0.006});
  return finish(x, 0.5);
}

// Quieter and higher than `click`, peaking at only 0.3.
Signal hoverTick() {
  Signal x = blank(0.03);
  addTone(x, 0, 0.025, Tone{.freq = 2600, .amp = 0.3, .attack = 0.0005, .decay = 0.004});
  addBurst(x, 0, Burst{.amp = 0.3, .attack = 0.0003, .decay = 0.002, .dur = 0.015, .hzStart = 6000, .q = 2, .seed = 122});
  return finish(x, 0.3);
}

// A 70 ms glide with a tiny click at its start; the direction of the glide carries the meaning.
Signal blip(double from, double to, double peak) {
  Signal x = blank(0.08);
  addTone(x, 0, 0.07, Tone{.freq = from, .freqEnd = to, .glide = 0.04, .amp = 0.5, .attack = 0.002, .decay = 0.03});
  addBurst(x, 0, Burst{.amp = 0.15, .attack = 0.0003, .decay = 0.002, .dur = 0.01, .hzStart = 4000, .q = 1, .seed = 131});
  return finish(x, peak);
}
// Select rises from 880 to 1320 Hz; deselect falls from 1320 to 780 Hz and is slightly quieter.
Signal selectBlip() { return blip(880, 1320, 0.4); }
Signal deselectBlip() { return blip(1320, 780, 0.35); }

// Two steps a fifth apart (660 then 990 Hz) overlapping by 15 ms, with a quick upward sweep under
// the first.
Signal createPop() {
  Signal x = blank(0.16);
  addTone(x, 0, 0.06, Tone{.freq = 660, .amp = 0.5, .attack = 0.002, .decay = 0.03});
  addTone(x, 0.045, 0.1, Tone{.freq = 990, .amp = 0.5, .attack = 0.002, .decay = 0.04});
  addTone(x, 0, 0.05, Tone{.freq = 500, .freqEnd = 1200, .amp = 0.2, .attack = 0.002, .decay = 0.02});
  return finish(x, 0.45);
}

// A falling noise burst over a tone dropping from 400 to 120 Hz.
Signal deletePoof() {
  Signal x = blank(0.2);
  addBurst(x, 0, Burst{.amp = 0.7, .attack = 0.004, .decay = 0.06, .dur = 0.19, .hzStart = 1800, .hzEnd = 400, .q = 0.8, .seed = 141});
  addTone(x, 0, 0.15, Tone{.freq = 400, .freqEnd = 120, .glide = 0.1, .amp = 0.4, .attack = 0.003, .decay = 0.05});
  return finish(x, 0.45);
}

// A single band of noise sweeping upward from 1200 to 2600 Hz.
Signal moveSwish() {
  Signal x = blank(0.11);
  addBurst(x, 0, Burst{.amp = 0.7, .attack = 0.02, .decay = 0.04, .dur = 0.1, .hzStart = 1200, .hzEnd = 2600, .q = 1.5, .seed = 151});
  return finish(x, 0.3);
}

// The saw is low-passed before the burst is added, so the filter shapes only the tone.
Signal resizeZip() {
  Signal x = blank(0.1);
  addTone(x, 0, 0.09, Tone{.freq = 300, .freqEnd = 600, .glide = 0.08, .wave = Wave::Saw, .amp = 0.3, .attack = 0.003, .decay = 0.05});
  lowpass(x, 3000);
  addBurst(x, 0, Burst{.amp = 0.2, .attack = 0.01, .decay = 0.03, .dur = 0.08, .hzStart = 3000, .hzEnd = 5000, .q = 1.5, .seed = 161});
  return finish(x, 0.3);
}

// Two ticks 60 ms apart, 1800 Hz then 2400 Hz; both clicks use seed 171, so they sound the same.
Signal attach() {
  Signal x = blank(0.2);
  for (double at : {0.0, 0.06}) {
    addBell(x, at, at == 0 ? 1800 : 2400, 0.4, 0.02);
    addBurst(x, at, Burst{.amp = 0.4, .attack = 0.0003, .decay = 0.003, .dur = 0.015, .hzStart = 3000, .q = 1, .seed = 171});
  }
  return finish(x, 0.45);
}

// A square chirp from 900 to 1800 Hz under a narrow 5000 Hz burst.
Signal wireAttach() {
  Signal x = blank(0.1);
  addTone(x, 0, 0.08, Tone{.freq = 900, .freqEnd = 1800, .glide = 0.05, .wave = Wave::Square, .amp = 0.3, .attack = 0.002, .decay = 0.04});
  lowpass(x, 5000);
  addBurst(x, 0, Burst{.amp = 0.3, .attack = 0.001, .decay = 0.02, .dur = 0.08, .hzStart = 5000, .q = 3, .seed = 181});
  return finish(x, 0.4);
}

// Pairs a file name with the function that makes it. One table drives both the slot check and the
// write jobs.
struct SoundFile {
  const char* file;
  Signal (*make)();
};

// Each entry becomes one job in `generateSounds`.
const SoundFile kSoundFiles[] = {
    {"m_1.wav", hit1},           {"m_2.wav", hit2},          {"m_3.wav", hit3},
    {"squish.wav", squish},      {"hydraul_1.wav", hydraulicHiss}, {"hydraul_2.wav", hydraulicClunk},
    {"fan.wav", fan},            {"r_1.wav", trampoline1},   {"r_2.wav", trampoline2},
    {"mouse_1.wav", click},      {"mouse_2.wav", hoverTick}, {"conveyor_1.wav", conveyorStart},
    {"conveyor_2.wav", conveyorRun}, {"magn.wav", magnetHum}, {"magngrab.wav", magnetGrab},
    {"magnpush.wav", magnetPush}, {"newb.wav", newBall},      {"win.wav", win},
    {"lose.wav", lose},          {"ding0.wav", ding0},       {"ding1.wav", ding1},
    {"ding2.wav", ding2},        {"ding3.wav", ding3},       {"applause0.wav", applause0},
    {"applause1.wav", applause1}, {"applause2.wav", applause2}, {"sadtrombone.wav", sadTrombone},
    {"create.wav", createPop},      {"delete.wav", deletePoof},     {"select.wav", selectBlip},
    {"deselect.wav", deselectBlip},  {"move.wav", moveSwish},         {"resize.wav", resizeZip},
    {"attach.wav", attach},      {"wireattach.wav", wireAttach}, {"chaching.wav", chaching},
    {"fill.wav", fill},          {"nobuild.wav", nobuild},   {"vk.wav", startJingle},
};

}  // namespace

// Returns false if any slot lacks a maker or any write fails. It still writes everything it can in
// both cases.
bool generateSounds(const std::filesystem::path& folder) {
  // Every file the bank loads must have a maker here.
  std::set<std::string> made;
  for (const SoundFile& f : kSoundFiles) made.insert(f.file);
  bool ok = true;
  for (int slot = 0; slot < kSoundSlots; ++slot) {
    const std::string file(slotFileName(slot));
    // Empty slot names and "menu.wav" are not checked against the table.
    if (!file.empty() && file != "menu.wav" && !made.count(file)) {
      std::fprintf(stderr, "assetgen: no sound is made for slot %d (%s)\n", slot, file.c_str());
      ok = false;
    }
  }
  // One job per file, the long music tracks first, shared by two workers.
  std::vector<std::function<bool()>> jobs;
  // Music tracks are queued first, so the longest jobs start early. Capturing `folder` and `f` by
  // reference is sound only because both workers are joined before this function returns.
  for (int t = 0; t < musicTrackCount(); ++t) jobs.push_back([&folder, t] { return writeMusicTrack(folder, t); });
  for (const SoundFile& f : kSoundFiles)
    jobs.push_back([&folder, &f] {
      if (writeWave(folder / f.file, f.make())) return true;
      std::fprintf(stderr, "assetgen: cannot write %s\n", (folder / f.file).c_str());
      return false;
    });
  // Each worker takes `next++` as its job index, so every job runs on exactly one worker, and a
  // worker stops once the index passes the end.
  std::atomic<size_t> next{0};
  // Only ever cleared, never set back to true, so a single failed job makes the whole call fail.
  std::atomic<bool> allWritten{true};
  auto work = [&] {
    for (size_t j = next++; j < jobs.size(); j = next++)
      if (!jobs[j]()) allWritten = false;
  };
  // The calling thread is the second worker alongside `helper`; the join waits for whichever
  // finishes last.
  std::thread helper(work);
  work();
  helper.join();
  return ok && allWritten;
}

}  // namespace fizz::gen
