/*
 * Implements the SoundDevice calls on top of a Mixer, with a handle equal to a voice index whose
 * converted samples live in owned_. Releasing a buffer detaches it from its voice and parks the
 * samples in retired_, tagged with the render count at that moment. createBuffer and releaseBuffer
 * later free parked samples once rendersDone() has moved past the tag.
 */
#include "audio/mixer_device.h"

#include <algorithm>

namespace fizz {

SoundHandle MixerDevice::createBuffer(const WaveData& wave) {
  freeRetired();
  // Unplayable formats and empty waves return kNoSound before any voice is taken.
  if (!unplayableReason(wave.format).empty() || wave.frames() == 0) return kNoSound;
  // The first voice with no samples is used; when all are taken the call returns kNoSound.
  for (int h = 0; h < Mixer::kVoices; ++h) {
    if (owned_[h]) continue;
    owned_[h] = makeSampleData(wave);
    mixer_.attach(h, owned_[h].get());
    // attach() keeps the previous attenuation and frequency, so both are reset here: full volume
    // and the file's own rate.
    mixer_.setAttenuation(h, 0);
    mixer_.setFrequency(h, static_cast<int32_t>(wave.format.sampleRate));
    return h;
  }
  return kNoSound;
}

void MixerDevice::releaseBuffer(SoundHandle h) {
  if (!valid(h)) return;
  mixer_.attach(h, nullptr);
  // A render that began before the detach may still read the samples; it ends by counting
  // itself in rendersDone(), so anything above the count read now is safe.
  retired_.push_back(Retired{std::move(owned_[h]), mixer_.rendersDone()});
  owned_[h].reset();
  freeRetired();
}

void MixerDevice::freeRetired() {
  const uint64_t done = mixer_.rendersDone();
  // The test is strictly greater: a tag of 5 frees at count 6, once the render that may have been
  // running at release time has finished.
  std::erase_if(retired_, [done](const Retired& r) { return done > r.rendersAtRelease; });
}

void MixerDevice::play(SoundHandle h, bool looping) {
  if (valid(h)) mixer_.play(h, looping);
}
void MixerDevice::stop(SoundHandle h) {
  if (valid(h)) mixer_.stop(h);
}
bool MixerDevice::isPlaying(SoundHandle h) const { return valid(h) && mixer_.isPlaying(h); }
void MixerDevice::setAttenuation(SoundHandle h, int32_t a) {
  if (valid(h)) mixer_.setAttenuation(h, a);
}
// An invalid handle reads as silent, and frequency() below returns 0 for one.
int32_t MixerDevice::attenuation(SoundHandle h) const { return valid(h) ? mixer_.attenuation(h) : kSilentAttenuation; }
void MixerDevice::setFrequency(SoundHandle h, int32_t hz) {
  if (valid(h)) mixer_.setFrequency(h, hz);
}
int32_t MixerDevice::frequency(SoundHandle h) const { return valid(h) ? mixer_.frequency(h) : 0; }

}  // namespace fizz
