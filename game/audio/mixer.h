// The mixer: the game's sound buffers summed into the output stream.
//
// The mixer owns a fixed table of voices, one per sound buffer (a buffer has a single play
// position, as the sound device's rules say). Two threads use it and they never wait for
// each other:
//   the game thread sets up voices: attach sample data, play, stop, attenuation,
//     frequency, and asks whether a voice is still playing;
//   the audio thread (the host's output callback) calls render(), which reads those
//     settings, advances every playing voice and writes interleaved stereo frames.
// Each setting the audio thread reads is one atomic word, so render() never locks,
// never allocates and never blocks. play() and stop() pack a serial number, the looping
// bit and the playing bit into one control word: a render that sees a new serial starts
// the voice from its first sample, one that sees the playing bit clear silences it, and a
// voice played once that runs out publishes its serial as ended. So isPlaying() is exact
// on the game thread from the moment play() returns: playing was asked for and the audio
// thread has not yet reported this very serial as ended.
//
// Sample data must stay alive while a render may read it: whoever detaches data (attach()
// with other data or null) keeps it until rendersDone() has moved past the value it read
// after detaching (MixerDevice does this).
//
// Resampling: each voice steps through its frames at frequency / output rate per output
// frame, in 32.32 fixed point, interpolating linearly between neighbouring frames; the
// sample data carries one guard frame (a copy of its first frame) so the interpolation
// never reads past the end and a loop joins its last frame to its first without a seam.
// Gain changes of a playing voice ramp over kRampFrames output frames so that volume steps
// do not click; a voice starts at its set gain and stop is immediate.
//
// Output: the sum of the voices, hard-limited to [-1, 1] (float) or to the 16-bit range.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/wave.h"

namespace fizz {

// One sound converted for mixing: 16-bit interleaved frames plus one guard frame.
struct SampleData {
  std::vector<int16_t> samples;  // (frames + 1) x channels; the last frame repeats the first
  uint32_t frames = 0;
  uint16_t channels = 1;         // 1 or 2
  uint32_t rate = 44100;         // the file's sample rate
};

// Converts a playable wave (8-bit unsigned or 16-bit signed, mono or stereo).
std::shared_ptr<const SampleData> makeSampleData(const WaveData& wave);

// 10^(A / 2000) for A in hundredths of a decibel; -10000 and below are silence (0).
float gainFromAttenuation(int32_t hundredthsDb);

class Mixer {
 public:
  static constexpr int kVoices = 128;
  static constexpr int kOutputChannels = 2;
  static constexpr int kRampFrames = 256;

  explicit Mixer(int outputRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int outputRate() const { return outputRate_; }

  // ---- game thread ----
  // Stops the voice and gives it new data (or none). Attenuation and frequency are kept.
  void attach(int voice, const SampleData* data);
  void play(int voice, bool looping);
  void stop(int voice);
  bool isPlaying(int voice) const;
  void setAttenuation(int voice, int32_t hundredthsDb);  // clamped to -10000..0
  int32_t attenuation(int voice) const;
  void setFrequency(int voice, int32_t hz);              // clamped to 100..200000
  int32_t frequency(int voice) const;
  // Renders completed so far.
  uint64_t rendersDone() const { return renders_.load(); }

  // ---- audio thread ----
  // Writes frames interleaved stereo frames (out must hold 2 x frames floats).
  void render(float* out, int frames);
  void renderInt16(int16_t* out, int frames);

 private:
  struct Voice {
    // Written by the game thread, read by the audio thread.
    std::atomic<const SampleData*> data{nullptr};
    std::atomic<uint32_t> control{0};  // serial << 2 | looping << 1 | playing
    std::atomic<float> gain{1.0f};
    std::atomic<uint64_t> step{0};     // source frames per output frame, 32.32 fixed point
    // Written by the audio thread: the serial of the last start that ran out by itself.
    std::atomic<uint32_t> endedSerial{0};
    // Game thread only.
    uint32_t serial = 0;
    bool wantPlaying = false;
    int32_t attenuation = 0;
    int32_t frequency = 44100;
    // Audio thread only.
    uint32_t seenSerial = 0;
    bool active = false;
    const SampleData* playingData = nullptr;  // the data this start runs on
    uint64_t pos = 0;                         // 32.32 fixed point frame position
    float curGain = 0;
    float lastTarget = 0;
    float rampStep = 0;
    int rampLeft = 0;
  };

  static_assert(std::atomic<float>::is_always_lock_free);
  static_assert(std::atomic<uint64_t>::is_always_lock_free);

  void publishControl(Voice& v, bool looping);
  void mixVoice(Voice& v, float* out, int frames);

  const int outputRate_;
  Voice voices_[kVoices];
  std::atomic<uint64_t> renders_{0};
  static constexpr int kScratchFrames = 1024;
  float scratch_[kScratchFrames * kOutputChannels];  // renderInt16's float mix
};

}  // namespace fizz
