// SDL's audio output: with the dummy driver the mixer runs (sounds take their time) and the
// game says once that it runs silent; with no usable driver the bank gets a device on
// which nothing plays.
#include "platform/sdl_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/wave.h"

namespace fizz {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, had_ = true;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (had_) setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string old_;
  bool had_ = false;
};

WaveData shortSound() {
  WaveData w;
  w.format = pcm16Format(44100);
  w.data.assign(2 * 2205, 0x10);  // 50 ms
  return w;
}

TEST(SdlAudio, DummyDriverRunsTheMixerSilently) {
  AudioDriver driver("dummy");
  testing::internal::CaptureStderr();
  SdlAudio audio;
  EXPECT_FALSE(audio.open());  // nothing is heard
  SdlAudio again;
  again.open();
  again.close();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
  ASSERT_TRUE(audio.running());
  EXPECT_GT(audio.outputRate(), 0);

  SoundDevice& device = audio.device();
  const SoundHandle h = device.createBuffer(shortSound());
  ASSERT_NE(h, kNoSound);
  device.play(h, false);
  EXPECT_TRUE(device.isPlaying(h));
  // The callback consumes the stream in real time; 50 ms of sound ends well within 10 s.
  for (int waited = 0; waited < 10000 && device.isPlaying(h); waited += 10) SDL_Delay(10);
  EXPECT_FALSE(device.isPlaying(h));
  device.releaseBuffer(h);
}

TEST(SdlAudio, NoDriverMeansASilentDevice) {
  AudioDriver driver("no-such-driver");
  testing::internal::CaptureStderr();
  SdlAudio audio;
  EXPECT_FALSE(audio.open());
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(audio.running());
  SoundDevice& device = audio.device();
  const SoundHandle h = device.createBuffer(shortSound());
  ASSERT_NE(h, kNoSound);
  device.play(h, false);
  EXPECT_FALSE(device.isPlaying(h));
  device.setAttenuation(h, -20000);
  EXPECT_EQ(device.attenuation(h), -10000);
}

}  // namespace
}  // namespace fizz
