#include "platform/sdl_audio.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace fizz {

namespace {

void saySilent(const char* why) {
  static std::atomic<bool> said{false};
  if (!said.exchange(true)) std::fprintf(stderr, "fizzmarsh: no sound output (%s); the game runs silent\n", why);
}

}  // namespace

void SDLCALL SdlAudio::fill(void* userdata, Uint8* stream, int len) {
  auto* self = static_cast<SdlAudio*>(userdata);
  const int frames = len / static_cast<int>(sizeof(float) * Mixer::kOutputChannels);
  self->mixer_->render(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudio::open() {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    saySilent(SDL_GetError());
    return false;
  }
  subsystem_ = true;

  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kOutputChannels;
  want.samples = 1024;
  want.callback = &SdlAudio::fill;
  want.userdata = this;
  SDL_AudioSpec have;
  SDL_zero(have);
  // The mixer resamples every voice anyway, so it follows the device's own rate; SDL
  // converts the format and channels if the device wants others.
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (id_ == 0) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    saySilent(why.c_str());
    return false;
  }
  // A new device starts paused and never calls back before it is unpaused.
  mixer_ = std::make_unique<MixerDevice>(have.freq);
  SDL_PauseAudioDevice(id_, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    saySilent("the dummy audio driver");
    return false;
  }
  return true;
}

void SdlAudio::close() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);  // waits for a running callback to return
  id_ = 0;
  mixer_.reset();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

SoundDevice& SdlAudio::device() {
  if (mixer_) return *mixer_;
  return silent_;
}

}  // namespace fizz
