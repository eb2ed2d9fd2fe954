// A sound device that plays nothing and remembers everything: the fake that tests and the
// headless runner give the sound bank.
//
// It keeps each buffer's state by the same rules as the real device (sound_device.h) and
// writes every call into a log. Time stands still until advance() moves it: a buffer played
// once stays playing until advance() has carried it past its last frame at its frequency,
// so a test can hold a sound "still playing" for as long as it likes, and fizzsim can move
// the clock by one frame's time per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/sound_device.h"

namespace fizz {

class RecordingSoundDevice final : public SoundDevice {
 public:
  enum class Op : uint8_t { Create, Release, Play, Stop, SetAttenuation, SetFrequency };
  struct Call {
    Op op;
    SoundHandle handle;
    int32_t value;  // attenuation or frequency as asked; 1 for a looping play; 0 otherwise
  };

  SoundHandle createBuffer(const WaveData& wave) override;
  void releaseBuffer(SoundHandle h) override;
  void play(SoundHandle h, bool looping) override;
  void stop(SoundHandle h) override;
  bool isPlaying(SoundHandle h) const override;
  void setAttenuation(SoundHandle h, int32_t hundredthsDb) override;
  int32_t attenuation(SoundHandle h) const override;
  void setFrequency(SoundHandle h, int32_t hz) override;
  int32_t frequency(SoundHandle h) const override;

  // Moves time on: playing buffers advance by seconds x frequency frames; those played
  // once stop at their end, looping ones wrap.
  void advance(double seconds);

  // Is the buffer looping (meaningful while it plays)?
  bool looping(SoundHandle h) const;
  // Frames of the buffer's sound; 0 for no buffer.
  uint32_t frames(SoundHandle h) const;
  // Buffers alive now.
  int liveBuffers() const;

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // The log's calls on one buffer, in order.
  std::vector<Call> callsOn(SoundHandle h) const;

  // Buffers beyond this many are refused, as a real device's memory would refuse them.
  static constexpr int kBuffers = 128;

 private:
  struct Buffer {
    bool inuse = false;
    uint32_t frames = 0;
    int32_t attenuation = 0;
    int32_t frequency = 0;
    bool playing = false;
    bool looping = false;
    double position = 0;  // frames played
  };
  Buffer* find(SoundHandle h);
  const Buffer* find(SoundHandle h) const;

  std::vector<Buffer> buffers_;
  std::vector<Call> calls_;
};

}  // namespace fizz
