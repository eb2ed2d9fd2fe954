// The game's sound output: SDL's default audio device running the game's mixer.
//
// open() starts SDL's audio subsystem, opens the default output (stereo float, the
// device's own rate) and lets its callback drive a MixerDevice (audio/mixer_device.h) on
// SDL's audio thread. The callback only calls the mixer's render, which never locks,
// allocates or waits on the game thread, and limits the output to [-1, 1].
//
// Without an output (no device, SDL's audio cannot start) the sound bank gets a device on
// which nothing plays, and the game runs silent. SDL's "dummy" driver opens and consumes
// the stream like a real device (so sounds still take their time) but nothing is heard.
// In both cases one line on stderr says that the game runs silent, once per run.
//
// Order at shut-down: closeSoundBank(game) first, then close() (or the destructor), since
// the bank holds the device.
#pragma once

#include <SDL.h>

#include <memory>

#include "audio/mixer_device.h"
#include "audio/sound_device.h"

namespace fizz {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio() { close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // True when sound is heard; false when the game runs silent (see above).
  bool open();
  void close();

  // The device to give the sound bank: the mixer while the output is open, else a device
  // on which nothing plays. Stays valid until close().
  SoundDevice& device();
  // Is the mixer running (a real or dummy output)?
  bool running() const { return id_ != 0; }
  // The output's sample rate, 0 while closed.
  int outputRate() const { return mixer_ ? mixer_->outputRate() : 0; }

 private:
  static void SDLCALL fill(void* userdata, Uint8* stream, int len);

  SDL_AudioDeviceID id_ = 0;
  bool subsystem_ = false;
  std::unique_ptr<MixerDevice> mixer_;
  NullSoundDevice silent_;
};

}  // namespace fizz
