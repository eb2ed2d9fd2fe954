/*
 * Keeps a vector of buffer records and a log of calls for tests. Each SoundDevice call looks up
 * its handle through find(), which accepts only in-range entries that are in use, then logs the
 * call and updates the playing, looping, attenuation, frequency and position fields. advance()
 * alone moves positions and ends one-shot buffers. A released record stays in the vector marked
 * unused and is handed out again before the vector grows.
 */
#include "audio/recording_device.h"

#include <cmath>

namespace fizz {

SoundHandle RecordingSoundDevice::createBuffer(const WaveData& wave) {
  if (!unplayableReason(wave.format).empty() || wave.frames() == 0) return kNoSound;
  SoundHandle h = kNoSound;
  // The lowest free index is reused first.
  for (size_t k = 0; k < buffers_.size() && h == kNoSound; ++k)
    if (!buffers_[k].inuse) h = static_cast<SoundHandle>(k);
  if (h == kNoSound) {
    // No free record and kBuffers already made: refused like a full device.
    if (buffers_.size() >= kBuffers) return kNoSound;
    h = static_cast<SoundHandle>(buffers_.size());
    buffers_.emplace_back();
  }
  Buffer& b = buffers_[h];
  // The whole record is reset so nothing carries over from its last use.
  b = Buffer{};
  b.inuse = true;
  b.frames = wave.frames();
  b.frequency = static_cast<int32_t>(wave.format.sampleRate);
  // A create logs the buffer's frame count as its value.
  calls_.push_back({Op::Create, h, static_cast<int32_t>(b.frames)});
  return h;
}

void RecordingSoundDevice::releaseBuffer(SoundHandle h) {
  // Calls on an invalid or released handle change nothing and are not logged. After a release, a
  // later create may hand the same handle to a new buffer.
  if (Buffer* b = find(h)) {
    *b = Buffer{};
    calls_.push_back({Op::Release, h, 0});
  }
}

void RecordingSoundDevice::play(SoundHandle h, bool looping) {
  Buffer* b = find(h);
  if (!b) return;
  calls_.push_back({Op::Play, h, looping ? 1 : 0});
  // Playing a buffer that is already playing keeps its position and only updates the looping flag.
  if (!b->playing) b->position = 0;
  b->playing = true;
  b->looping = looping;
}

void RecordingSoundDevice::stop(SoundHandle h) {
  Buffer* b = find(h);
  if (!b) return;
  calls_.push_back({Op::Stop, h, 0});
  b->playing = false;
  b->position = 0;
}

bool RecordingSoundDevice::isPlaying(SoundHandle h) const {
  const Buffer* b = find(h);
  return b && b->playing;
}

void RecordingSoundDevice::setAttenuation(SoundHandle h, int32_t a) {
  Buffer* b = find(h);
  if (!b) return;
  // The log keeps the value as asked; the record stores it clamped.
  calls_.push_back({Op::SetAttenuation, h, a});
  b->attenuation = clampAttenuation(a);
}

int32_t RecordingSoundDevice::attenuation(SoundHandle h) const {
  const Buffer* b = find(h);
  return b ? b->attenuation : kSilentAttenuation;
}

void RecordingSoundDevice::setFrequency(SoundHandle h, int32_t hz) {
  Buffer* b = find(h);
  if (!b) return;
  calls_.push_back({Op::SetFrequency, h, hz});
  b->frequency = clampFrequency(hz);
}

int32_t RecordingSoundDevice::frequency(SoundHandle h) const {
  const Buffer* b = find(h);
  return b ? b->frequency : 0;
}

void RecordingSoundDevice::advance(double seconds) {
  for (Buffer& b : buffers_) {
    if (!b.inuse || !b.playing) continue;
    // The position counts frames, so 0.5 s at 22050 Hz adds 11025.
    b.position += seconds * b.frequency;
    if (b.position < b.frames) continue;
    if (b.looping) {
      // fmod keeps the remainder, so a step that spans several loops still lands inside the
      // buffer.
      b.position = std::fmod(b.position, static_cast<double>(b.frames));
    } else {
      // A one-shot buffer stops and rewinds to 0 at its end.
      b.playing = false;
      b.position = 0;
    }
  }
}

bool RecordingSoundDevice::looping(SoundHandle h) const {
  const Buffer* b = find(h);
  return b && b->looping;
}

uint32_t RecordingSoundDevice::frames(SoundHandle h) const {
  const Buffer* b = find(h);
  return b ? b->frames : 0;
}

int RecordingSoundDevice::liveBuffers() const {
  int n = 0;
  for (const Buffer& b : buffers_) n += b.inuse ? 1 : 0;
  return n;
}

std::vector<RecordingSoundDevice::Call> RecordingSoundDevice::callsOn(SoundHandle h) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.handle == h) out.push_back(c);
  return out;
}

RecordingSoundDevice::Buffer* RecordingSoundDevice::find(SoundHandle h) {
  // A negative, out-of-range or released handle gives null.
  return h >= 0 && static_cast<size_t>(h) < buffers_.size() && buffers_[h].inuse ? &buffers_[h] : nullptr;
}
const RecordingSoundDevice::Buffer* RecordingSoundDevice::find(SoundHandle h) const {
  return h >= 0 && static_cast<size_t>(h) < buffers_.size() && buffers_[h].inuse ? &buffers_[h] : nullptr;
}

}  // namespace fizz
