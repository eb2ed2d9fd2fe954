/*
 * Keeps NullSoundDevice's buffers in a fixed table of 128 entries, where a handle is the entry's
 * index. createBuffer claims the first free entry, and find turns a handle back into its entry
 * only while it is in use, so setters and getters ignore a released or out-of-range handle.
 */
#include "audio/sound_device.h"

namespace fizz {

SoundHandle NullSoundDevice::createBuffer(const WaveData& wave) {
  // An unplayable format or a wave without one whole frame gets no buffer, just as a full table
  // does.
  if (!unplayableReason(wave.format).empty() || wave.frames() == 0) return kNoSound;
  for (int h = 0; h < kBuffers; ++h) {
    if (buffers_[h].inuse) continue;
    buffers_[h] = Buffer{true, 0, static_cast<int32_t>(wave.format.sampleRate)};
    return h;
  }
  return kNoSound;
}

void NullSoundDevice::releaseBuffer(SoundHandle h) {
  if (Buffer* b = find(h)) *b = Buffer{};
}

void NullSoundDevice::setAttenuation(SoundHandle h, int32_t a) {
  if (Buffer* b = find(h)) b->attenuation = clampAttenuation(a);
}
int32_t NullSoundDevice::attenuation(SoundHandle h) const {
  const Buffer* b = find(h);
  // A handle without a buffer reads as silent.
  return b ? b->attenuation : kSilentAttenuation;
}
void NullSoundDevice::setFrequency(SoundHandle h, int32_t hz) {
  if (Buffer* b = find(h)) b->frequency = clampFrequency(hz);
}
int32_t NullSoundDevice::frequency(SoundHandle h) const {
  const Buffer* b = find(h);
  return b ? b->frequency : 0;
}

NullSoundDevice::Buffer* NullSoundDevice::find(SoundHandle h) {
  return h >= 0 && h < kBuffers && buffers_[h].inuse ? &buffers_[h] : nullptr;
}
const NullSoundDevice::Buffer* NullSoundDevice::find(SoundHandle h) const {
  return h >= 0 && h < kBuffers && buffers_[h].inuse ? &buffers_[h] : nullptr;
}

}  // namespace fizz
