// The sound device: what the sound bank plays its buffers on.
//
// A buffer holds one sound as loaded from its wave file and has one play position, so a
// sound that must overlap itself needs several buffers (the bank's duplicate slots). Each
// buffer has
//   an attenuation in hundredths of a decibel: 0 = full, -10000 = silent; the amplitude
//     gain is 10^(A / 2000). Values outside -10000..0 are clamped. A new buffer is at 0.
//   a playback frequency in hertz: sample frames consumed per second, so a sound recorded
//     at 44100 Hz and played at 88200 Hz is an octave higher and half as long. A new buffer
//     plays at its file's own rate; values are clamped to 100..200000 Hz.
//   a playing state, looping or once.
//
// Position rules (the same on every device):
//   play on a buffer that is not playing starts it from its first sample;
//   play on a playing buffer keeps its position and only changes looping/once;
//   stop ends it at once and forgets the position (the next play starts from the start);
//   a buffer played once stops by itself after its last sample.
//
// Implementations: MixerDevice (mixer_device.h), which the host's audio callback drives;
// RecordingSoundDevice (recording_device.h), a fake for tests and fizzsim; and the
// NullSoundDevice below for a game without sound output.
#pragma once

#include <cstdint>

#include "audio/wave.h"

namespace fizz {

using SoundHandle = int32_t;
constexpr SoundHandle kNoSound = -1;

constexpr int32_t kSilentAttenuation = -10000;
constexpr int32_t kMinFrequency = 100;
constexpr int32_t kMaxFrequency = 200000;

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // A new buffer holding the wave (stopped, attenuation 0, the file's rate), or kNoSound
  // when the device has no room or cannot play the format.
  virtual SoundHandle createBuffer(const WaveData& wave) = 0;
  // Stops and frees the buffer; the handle may be handed out again.
  virtual void releaseBuffer(SoundHandle h) = 0;

  virtual void play(SoundHandle h, bool looping) = 0;
  virtual void stop(SoundHandle h) = 0;
  virtual bool isPlaying(SoundHandle h) const = 0;

  virtual void setAttenuation(SoundHandle h, int32_t hundredthsDb) = 0;
  virtual int32_t attenuation(SoundHandle h) const = 0;
  virtual void setFrequency(SoundHandle h, int32_t hz) = 0;
  virtual int32_t frequency(SoundHandle h) const = 0;
};

constexpr int32_t clampAttenuation(int32_t a) { return a < kSilentAttenuation ? kSilentAttenuation : a > 0 ? 0 : a; }
constexpr int32_t clampFrequency(int32_t hz) { return hz < kMinFrequency ? kMinFrequency : hz > kMaxFrequency ? kMaxFrequency : hz; }

// No output: buffers keep their settings but nothing ever plays, so every sound is over at
// once and the game runs silent.
class NullSoundDevice final : public SoundDevice {
 public:
  SoundHandle createBuffer(const WaveData& wave) override;
  void releaseBuffer(SoundHandle h) override;
  void play(SoundHandle, bool) override {}
  void stop(SoundHandle) override {}
  bool isPlaying(SoundHandle) const override { return false; }
  void setAttenuation(SoundHandle h, int32_t a) override;
  int32_t attenuation(SoundHandle h) const override;
  void setFrequency(SoundHandle h, int32_t hz) override;
  int32_t frequency(SoundHandle h) const override;

 private:
  struct Buffer {
    bool inuse = false;
    int32_t attenuation = 0;
    int32_t frequency = 0;
  };
  Buffer* find(SoundHandle h);
  const Buffer* find(SoundHandle h) const;
  static constexpr int kBuffers = 128;
  Buffer buffers_[kBuffers];
};

}  // namespace fizz
