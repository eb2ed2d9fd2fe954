/*
 * Converts wave data into padded 16-bit sample arrays and mixes up to kVoices of them into stereo
 * output without locks. Each game-thread call (attach, play, stop, setAttenuation, setFrequency)
 * writes its setting into one atomic word of a Voice. render() on the audio thread passes every
 * voice to mixVoice, which reads those words, restarts a voice when it sees a new serial, ramps
 * its gain toward the target and mixes runs of frames that stop at the sample end. render() then
 * limits the sum to [-1, 1] and counts itself in renders_, the number a data owner waits on before
 * freeing detached samples.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/sound_device.h"

namespace fizz {

namespace {

// Serials stay within 30 bits so that serial << 2 in publishControl still fits the 32-bit control
// word beside the looping and playing bits.
constexpr uint32_t kSerialMask = 0x3FFFFFFFu;
// Folded into the gain handed to mixFrames, so the inner loop scales a 16-bit sample to about [-1,
// 1) and applies the voice gain with one multiply.
constexpr float kSampleScale = 1.0f / 32768.0f;
// 2^-32 turns the low 32 bits of a 32.32 position into the fraction between two frames; for
// example, 0x80000000 gives 0.5.
constexpr float kFracScale = 1.0f / 4294967296.0f;

// Sums count output frames of a voice into out, stepping pos by step and the gain by dg.
// The guard frame makes s[idx + 1] valid for every idx below the voice's frame count.
template <int Channels>
void mixRun(const int16_t* s, uint64_t pos, uint64_t step, int count, float* out, float g, float dg) {
  for (int i = 0; i < count; ++i) {
    // The integer frame index times the channel count gives the frame's first sample: stereo frame
    // 3 starts at sample 6.
    const size_t idx = static_cast<size_t>(pos >> 32) * Channels;
    const float frac = static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale;
    if constexpr (Channels == 1) {
      // Mono interpolates between this frame and the next and writes the same value to both output
      // channels.
      const float a = s[idx], b = s[idx + 1];
      const float v = (a + (b - a) * frac) * g;
      out[2 * i] += v;
      out[2 * i + 1] += v;
    } else {
      const float l0 = s[idx], r0 = s[idx + 1], l1 = s[idx + 2], r1 = s[idx + 3];
      out[2 * i] += (l0 + (l1 - l0) * frac) * g;
      out[2 * i + 1] += (r0 + (r1 - r0) * frac) * g;
    }
    pos += step;
    // The gain moves linearly by dg per output frame; with dg 0 it stays fixed for the whole run.
    g += dg;
  }
}

// Any channel count other than 1 is mixed as stereo.
void mixFrames(const SampleData& d, uint64_t pos, uint64_t step, int count, float* out, float g, float dg) {
  if (d.channels == 1) mixRun<1>(d.samples.data(), pos, step, count, out, g, dg);
  else mixRun<2>(d.samples.data(), pos, step, count, out, g, dg);
}

}  // namespace

std::shared_ptr<const SampleData> makeSampleData(const WaveData& wave) {
  auto d = std::make_shared<SampleData>();
  const WaveFormat& f = wave.format;
  d->channels = f.channels;
  d->rate = f.sampleRate;
  d->frames = wave.frames();
  const size_t n = static_cast<size_t>(d->frames) * f.channels;
  // n counts samples, not frames; the extra channels entries hold the guard frame written below.
  d->samples.resize(n + f.channels);
  const uint8_t* b = wave.data.data();
  if (f.bitsPerSample == 8) {
    // 8-bit wave samples are unsigned around 128, so subtracting 128 and scaling by 256 maps
    // 0..255 to -32768..32512.
    for (size_t k = 0; k < n; ++k) d->samples[k] = static_cast<int16_t>((static_cast<int>(b[k]) - 128) * 256);
  } else {
    // 16-bit samples are little-endian byte pairs reinterpreted as signed through uint16_t, so the
    // bytes FF FF become -1.
    for (size_t k = 0; k < n; ++k)
      d->samples[k] = static_cast<int16_t>(static_cast<uint16_t>(b[2 * k] | (b[2 * k + 1] << 8)));
  }
  // The guard frame is a copy of frame 0, so at the last frame the interpolation leans toward the
  // first frame, which is where a loop continues.
  for (int c = 0; c < f.channels; ++c) d->samples[n + c] = d->samples[c];
  return d;
}

// The exponent is a / 2000: an input of -2000 gives 0.1 and -6000 gives 0.001. At or below
// kSilentAttenuation the result is exactly 0, which lets mixVoice skip a silent voice, and values
// above 0 give unity.
float gainFromAttenuation(int32_t a) {
  if (a <= kSilentAttenuation) return 0.0f;
  if (a >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, a / 2000.0));
}

// A rate of 0 or less falls back to 44100. Every voice gets a real step here, so none keeps the
// zero step its atomic starts with, which mixVoice divides by.
Mixer::Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {
  for (Voice& v : voices_) setFrequency(static_cast<int>(&v - voices_), 44100);
}

// ---- game thread ----

void Mixer::publishControl(Voice& v, bool looping) {
  // The serial, the looping bit and the playing bit go out in one release store, so the audio
  // thread never pairs a new serial with an old looping bit.
  v.control.store((v.serial << 2) | (looping ? 2u : 0u) | (v.wantPlaying ? 1u : 0u), std::memory_order_release);
}

void Mixer::attach(int voice, const SampleData* data) {
  Voice& v = voices_[voice];
  // The playing bit is cleared before the new pointer is stored. A render that still reads the old
  // control with the new data is caught by the playingData check in mixVoice.
  stop(voice);
  // Sequentially consistent, like the load in render() and the render count: a render
  // that starts after a later rendersDone() has moved on cannot still see old data.
  v.data.store(data);
}

void Mixer::play(int voice, bool looping) {
  Voice& v = voices_[voice];
  // Only a voice that is not playing gets a new serial. Calling play() on a playing voice keeps
  // its position and only republishes the looping bit, while a stopped or ended voice restarts
  // from frame 0.
  if (!isPlaying(voice)) {
    v.serial = (v.serial + 1) & kSerialMask;
    // Serial 0 is skipped after wraparound because seenSerial and endedSerial start at 0, so a
    // start with serial 0 would read as already seen and already ended.
    if (v.serial == 0) v.serial = 1;
  }
  v.wantPlaying = true;
  publishControl(v, looping);
}

void Mixer::stop(int voice) {
  Voice& v = voices_[voice];
  // The serial is kept. isPlaying() is false from here on, so the next play() issues a new serial
  // and starts from the beginning.
  v.wantPlaying = false;
  publishControl(v, false);
}

bool Mixer::isPlaying(int voice) const {
  const Voice& v = voices_[voice];
  // A stop makes this false at once through wantPlaying, without waiting for a render to notice
  // it.
  return v.wantPlaying && v.endedSerial.load(std::memory_order_acquire) != v.serial;
}

void Mixer::setAttenuation(int voice, int32_t a) {
  Voice& v = voices_[voice];
  v.attenuation = clampAttenuation(a);
  // The power of ten is computed here on the game thread, so the audio thread only loads a float.
  // Relaxed order is enough because the gain carries no other data with it.
  v.gain.store(gainFromAttenuation(v.attenuation), std::memory_order_relaxed);
}

int32_t Mixer::attenuation(int voice) const { return voices_[voice].attenuation; }

void Mixer::setFrequency(int voice, int32_t hz) {
  Voice& v = voices_[voice];
  v.frequency = clampFrequency(hz);
  const double ratio = static_cast<double>(v.frequency) / outputRate_;
  // The step is frequency / output rate in 32.32. At a 44100 output rate, 22050 Hz gives
  // 0x80000000 (half a source frame per output frame) and 88200 Hz gives 2 << 32.
  v.step.store(static_cast<uint64_t>(std::llround(ratio * 4294967296.0)), std::memory_order_relaxed);
}

int32_t Mixer::frequency(int voice) const { return voices_[voice].frequency; }

// ---- audio thread ----

void Mixer::mixVoice(Voice& v, float* out, int frames) {
  // The acquire load pairs with the release store in publishControl, so the game-thread writes
  // made before that store are visible here.
  const uint32_t control = v.control.load(std::memory_order_acquire);
  const SampleData* data = v.data.load();
  const uint32_t serial = control >> 2;
  const bool looping = (control & 2u) != 0;
  // With the playing bit clear the voice goes quiet at once, with no ramp; seenSerial is kept, so
  // only a new serial starts it again.
  if (!(control & 1u)) {
    v.active = false;
    return;
  }
  const float target = v.gain.load(std::memory_order_relaxed);
  // A new serial starts from frame 0 at the target gain with no ramp. A start with no data, or
  // with zero frames, ends at once and reports its serial so that isPlaying() turns false.
  if (serial != v.seenSerial) {
    v.seenSerial = serial;
    v.active = data != nullptr && data->frames > 0;
    v.playingData = data;
    v.pos = 0;
    v.curGain = v.lastTarget = target;
    v.rampLeft = 0;
    if (!v.active) v.endedSerial.store(serial, std::memory_order_release);
  }
  // New data under a running start (a stop and attach raced this render): drop it.
  if (v.active && data != v.playingData) v.active = false;
  if (!v.active) return;

  // A changed target starts a kRampFrames ramp from the current gain; for example, 1.0 to 0.5 over
  // 256 frames moves by about -0.00195 per frame. A change that arrives during a ramp restarts it
  // from the gain reached so far.
  if (target != v.lastTarget) {
    v.lastTarget = target;
    v.rampLeft = kRampFrames;
    v.rampStep = (target - v.curGain) / kRampFrames;
  }
  const uint64_t step = v.step.load(std::memory_order_relaxed);
  const uint64_t end = static_cast<uint64_t>(data->frames) << 32;
  int done = 0;
  while (done < frames) {
    const uint64_t left = end - v.pos;  // v.pos < end always holds here
    // These are the output frames until pos reaches end, rounded up. With 2.5 frames left and a
    // step of 1.0, reach is 3, and the third frame interpolates from the last frame into the guard
    // frame.
    const uint64_t reach = (left + step - 1) / step;
    // The run is also capped by the frames this render still has to fill.
    const int run = static_cast<int>(std::min<uint64_t>(reach, static_cast<uint64_t>(frames - done)));
    float* o = out + 2 * done;
    // A silent voice still advances, so it stays in time and still loops or ends as it would if
    // heard.
    if (v.curGain == 0.0f && v.rampLeft == 0) {
      // Silent: only the position moves.
    } else if (v.rampLeft > 0) {
      // The ramped part of the run is mixed first; any frames beyond the ramp follow at the final
      // gain.
      const int ramp = std::min(run, v.rampLeft);
      mixFrames(*data, v.pos, step, ramp, o, v.curGain * kSampleScale, v.rampStep * kSampleScale);
      v.rampLeft -= ramp;
      // When the ramp finishes, the gain snaps to lastTarget instead of keeping the float drift
      // built up by adding rampStep.
      v.curGain = v.rampLeft > 0 ? v.curGain + v.rampStep * ramp : v.lastTarget;
      if (run > ramp)
        mixFrames(*data, v.pos + step * ramp, step, run - ramp, o + 2 * ramp, v.curGain * kSampleScale, 0.0f);
    } else {
      mixFrames(*data, v.pos, step, run, o, v.curGain * kSampleScale, 0.0f);
    }
    v.pos += step * static_cast<uint64_t>(run);
    done += run;
    if (v.pos >= end) {
      if (looping) {
        // The wrap keeps the fraction: with end at 1000 frames, a pos of 1000.25 frames becomes
        // 0.25.
        v.pos %= end;
      } else {
        v.active = false;
        // A one-shot voice publishes its serial as ended, and the rest of this render's output
        // gets nothing from it.
        v.endedSerial.store(serial, std::memory_order_release);
        break;
      }
    }
  }
}

void Mixer::render(float* out, int frames) {
  // The buffer is cleared first because every voice adds into it.
  std::fill(out, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
  for (Voice& v : voices_) mixVoice(v, out, frames);
  for (size_t k = 0, n = static_cast<size_t>(frames) * kOutputChannels; k < n; ++k)
    out[k] = std::clamp(out[k], -1.0f, 1.0f);
  // The count goes up only after every voice has finished reading its data. A render still running
  // when a buffer is detached is counted only once it ends.
  renders_.fetch_add(1);
}

void Mixer::renderInt16(int16_t* out, int frames) {
  int done = 0;
  while (done < frames) {
    // Working in scratch-sized chunks lets any frame count be served without allocating; each
    // chunk is a full render() and adds one to the render count.
    const int run = std::min(kScratchFrames, frames - done);
    render(scratch_, run);
    int16_t* o = out + static_cast<size_t>(done) * kOutputChannels;
    // A sample of 1.0 becomes 32767 and -1.0 becomes -32767; lrint rounds to the nearest value
    // under the default rounding mode.
    for (int k = 0; k < run * kOutputChannels; ++k) o[k] = static_cast<int16_t>(std::lrint(scratch_[k] * 32767.0f));
    done += run;
  }
}

}  // namespace fizz
