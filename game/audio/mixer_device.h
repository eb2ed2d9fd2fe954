// The sound device over the game's own mixer: what the real game plays on.
//
// The game thread uses it through the SoundDevice calls; the host's audio callback calls
// render() (or renderInt16()) on its own thread. A handle is a mixer voice. The device owns
// each buffer's converted samples; a released or replaced buffer's samples are kept until
// the audio thread has finished every render that could still read them, and freed by a
// later call on the game thread, so the callback never frees memory either.
//
// Destroy the device only after the callback that drives it has stopped for good.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_device.h"

namespace fizz {

class MixerDevice final : public SoundDevice {
 public:
  explicit MixerDevice(int outputRate) : mixer_(outputRate) {}

  SoundHandle createBuffer(const WaveData& wave) override;
  void releaseBuffer(SoundHandle h) override;
  void play(SoundHandle h, bool looping) override;
  void stop(SoundHandle h) override;
  bool isPlaying(SoundHandle h) const override;
  void setAttenuation(SoundHandle h, int32_t hundredthsDb) override;
  int32_t attenuation(SoundHandle h) const override;
  void setFrequency(SoundHandle h, int32_t hz) override;
  int32_t frequency(SoundHandle h) const override;

  // ---- audio thread ----
  void render(float* out, int frames) { mixer_.render(out, frames); }
  void renderInt16(int16_t* out, int frames) { mixer_.renderInt16(out, frames); }

  int outputRate() const { return mixer_.outputRate(); }
  // Samples waiting for the audio thread to let go of them (for tests).
  size_t retiredCount() const { return retired_.size(); }

 private:
  bool valid(SoundHandle h) const { return h >= 0 && h < Mixer::kVoices && owned_[h] != nullptr; }
  void freeRetired();

  struct Retired {
    std::shared_ptr<const SampleData> data;
    uint64_t rendersAtRelease;  // free once the mixer has completed more renders than this
  };

  Mixer mixer_;
  std::array<std::shared_ptr<const SampleData>, Mixer::kVoices> owned_;
  std::vector<Retired> retired_;
};

}  // namespace fizz
