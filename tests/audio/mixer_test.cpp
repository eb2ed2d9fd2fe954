// The mixer: volume in hundredths of a decibel, playback rate, looping, stopping, the
// playing status, limiting, and the device's hand-over of samples between threads.
#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "audio/mixer_device.h"

namespace fizz {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.141592653589793;

WaveData wave16(const std::vector<int16_t>& samples, uint32_t rate = kRate, uint16_t channels = 1) {
  WaveData w;
  w.format = pcm16Format(rate, channels);
  for (int16_t s : samples) {
    w.data.push_back(static_cast<uint8_t>(s));
    w.data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return w;
}

std::vector<int16_t> constant(size_t n, int16_t v) { return std::vector<int16_t>(n, v); }

// One voice on a mixer at 44100 Hz, rendered in blocks.
struct OneVoice {
  explicit OneVoice(const WaveData& w) : data(makeSampleData(w)) {
    mixer.attach(0, data.get());
    mixer.setFrequency(0, static_cast<int32_t>(w.format.sampleRate));
  }
  // frames of stereo output
  std::vector<float> render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.render(out.data(), frames);
    return out;
  }
  std::shared_ptr<const SampleData> data;
  Mixer mixer{kRate};
};

int soundingFrames(const std::vector<float>& stereo) {
  int n = 0;
  for (size_t k = 0; k < stereo.size(); k += 2) n += stereo[k] != 0.0f ? 1 : 0;
  return n;
}

TEST(Mixer, AttenuationScalesTheAmplitude) {
  struct Case {
    int32_t attenuation;
    float gain;
  };
  const Case cases[] = {{0, 1.0f}, {-2000, 0.1f}, {-600, 0.50119f}, {-4000, 0.01f},
                        {-10000, 0.0f}, {-12000, 0.0f}, {500, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attenuation);
    OneVoice v(wave16(constant(4000, 16384)));  // 0.5 full scale
    v.mixer.setAttenuation(0, c.attenuation);
    v.mixer.play(0, false);
    const std::vector<float> out = v.render(1000);
    EXPECT_NEAR(out[0], 0.5f * c.gain, 1e-5f);
    EXPECT_NEAR(out[1999], 0.5f * c.gain, 1e-5f);
    EXPECT_EQ(v.mixer.attenuation(0), std::clamp(c.attenuation, -10000, 0));
  }
}

TEST(Mixer, RateSetsPitchAndDuration) {
  struct Case {
    int32_t frequency;
    int frames;
  };
  // 1000 frames recorded at 44100 Hz on a 44100 Hz output.
  const Case cases[] = {{44100, 1000}, {88200, 500}, {22050, 2000}, {11025, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    OneVoice v(wave16(constant(1000, 8000)));
    v.mixer.setFrequency(0, c.frequency);
    v.mixer.play(0, false);
    const std::vector<float> out = v.render(6000);
    EXPECT_EQ(soundingFrames(out), c.frames);
    EXPECT_FALSE(v.mixer.isPlaying(0));
  }
}

TEST(Mixer, OutputRateIsFollowed) {
  // The same 44100 Hz sound on a 48000 Hz output lasts as long in seconds.
  auto data = makeSampleData(wave16(constant(4410, 8000)));
  Mixer m(48000);
  m.attach(0, data.get());
  m.setFrequency(0, 44100);
  m.play(0, false);
  std::vector<float> out(2 * 6000);
  m.render(out.data(), 6000);
  EXPECT_NEAR(soundingFrames(out), 4800, 1);  // the step is rounded to 32.32 fixed point
}

TEST(Mixer, LoopWrapsWithoutAGap) {
  // One period of a sine exactly fills the buffer, so the loop is the continuous sine.
  const int n = 441;
  std::vector<int16_t> s(n);
  for (int k = 0; k < n; ++k) s[k] = static_cast<int16_t>(std::lround(16000 * std::sin(2 * kPi * k / n)));
  for (double ratio : {1.0, 1.37, 0.61}) {
    SCOPED_TRACE(ratio);
    OneVoice v(wave16(s));
    v.mixer.setFrequency(0, static_cast<int32_t>(std::lround(kRate * ratio)));
    v.mixer.play(0, true);
    const int frames = 5 * n;
    const std::vector<float> out = v.render(frames);
    const double step = std::lround(kRate * ratio) / static_cast<double>(kRate);
    for (int i = 0; i < frames; ++i) {
      const double expected = 16000.0 / 32768.0 * std::sin(2 * kPi * step * i / n);
      ASSERT_NEAR(out[2 * i], expected, 2e-3) << "frame " << i;
    }
    EXPECT_TRUE(v.mixer.isPlaying(0));
  }
}

TEST(Mixer, StopIsImmediateAndPlayStartsOver) {
  std::vector<int16_t> ramp(2000);
  for (int k = 0; k < 2000; ++k) ramp[k] = static_cast<int16_t>(k + 1);
  OneVoice v(wave16(ramp));
  v.mixer.play(0, false);
  v.render(100);
  EXPECT_TRUE(v.mixer.isPlaying(0));
  v.mixer.stop(0);
  EXPECT_FALSE(v.mixer.isPlaying(0));
  EXPECT_EQ(soundingFrames(v.render(500)), 0);
  v.mixer.play(0, false);
  EXPECT_FLOAT_EQ(v.render(1)[0], 1.0f / 32768);

  // Playing a playing buffer again keeps its place.
  v.render(9);
  v.mixer.play(0, false);
  EXPECT_FLOAT_EQ(v.render(1)[0], 11.0f / 32768);

  // A stop and a play between two renders start it over.
  v.mixer.stop(0);
  v.mixer.play(0, false);
  EXPECT_FLOAT_EQ(v.render(1)[0], 1.0f / 32768);
}

TEST(Mixer, PlayedOnceReportsItsEnd) {
  OneVoice v(wave16(constant(300, 1000)));
  v.mixer.play(0, false);
  EXPECT_TRUE(v.mixer.isPlaying(0));  // before the audio thread has even seen it
  v.render(299);
  EXPECT_TRUE(v.mixer.isPlaying(0));
  v.render(1);
  EXPECT_FALSE(v.mixer.isPlaying(0));
}

TEST(Mixer, VolumeChangesRampInsteadOfJumping) {
  OneVoice v(wave16(constant(20000, 16384)));
  v.mixer.play(0, true);
  v.render(100);
  v.mixer.setAttenuation(0, kSilentAttenuation);
  const std::vector<float> out = v.render(Mixer::kRampFrames + 10);
  for (int i = 1; i < Mixer::kRampFrames; ++i) EXPECT_LE(std::fabs(out[2 * i] - out[2 * i - 2]), 0.5f / Mixer::kRampFrames + 1e-5f);
  EXPECT_NEAR(out[0], 0.5f, 0.01f);
  EXPECT_EQ(out[2 * (Mixer::kRampFrames + 5)], 0.0f);
  EXPECT_TRUE(v.mixer.isPlaying(0));  // silent, not stopped
}

TEST(Mixer, StereoKeepsItsSidesAndLoudSumsAreLimited) {
  Mixer m(kRate);
  auto stereo = makeSampleData(wave16({8000, -4000, 8000, -4000, 8000, -4000}, kRate, 2));
  m.attach(0, stereo.get());
  m.setFrequency(0, kRate);
  m.play(0, true);
  std::vector<float> out(4);
  m.render(out.data(), 2);
  EXPECT_FLOAT_EQ(out[0], 8000.0f / 32768);
  EXPECT_FLOAT_EQ(out[1], -4000.0f / 32768);

  auto loud = makeSampleData(wave16(constant(100, 30000)));
  for (int k = 1; k <= 4; ++k) {
    m.attach(k, loud.get());
    m.setFrequency(k, kRate);
    m.play(k, true);
  }
  m.render(out.data(), 2);
  EXPECT_EQ(out[0], 1.0f);
  std::vector<int16_t> pcm(4);
  m.renderInt16(pcm.data(), 2);
  EXPECT_EQ(pcm[0], 32767);
}

TEST(Mixer, EightBitSamplesAreCentred) {
  WaveData w;
  w.format = WaveFormat{1, 1, kRate, kRate, 1, 8};
  w.data = {128, 255, 0};
  auto d = makeSampleData(w);
  ASSERT_EQ(d->frames, 3u);
  EXPECT_EQ(d->samples[0], 0);
  EXPECT_EQ(d->samples[1], 127 * 256);
  EXPECT_EQ(d->samples[2], -128 * 256);
  EXPECT_EQ(d->samples[3], d->samples[0]);  // the guard frame
}

// The game thread creates, plays and releases buffers while the audio thread renders: no
// render may read samples that were freed (the sanitizer build checks), and every
// released buffer's samples are freed once renders have moved on.
TEST(MixerDevice, ReleasedSamplesOutliveTheRendersThatMayReadThem) {
  MixerDevice device(kRate);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> out(2 * 256);
    while (!done.load()) device.render(out.data(), 256);
  });
  const WaveData w = wave16(constant(2000, 1000));
  for (int round = 0; round < 400; ++round) {
    SoundHandle h[8];
    for (SoundHandle& x : h) {
      x = device.createBuffer(w);
      ASSERT_NE(x, kNoSound);
      device.setFrequency(x, 30000 + round * 10);
      device.play(x, round % 2 == 0);
    }
    for (SoundHandle x : h) device.releaseBuffer(x);
  }
  done.store(true);
  audio.join();
  std::vector<float> out(2 * 16);
  device.render(out.data(), 16);
  EXPECT_EQ(device.createBuffer(w), 0);  // frees what the last renders let go
  EXPECT_EQ(device.retiredCount(), 0u);
}

TEST(MixerDevice, RefusesWhatItCannotPlayAndIgnoresBadHandles) {
  MixerDevice device(kRate);
  WaveData odd = wave16(constant(10, 1));
  odd.format.formatTag = 3;
  EXPECT_EQ(device.createBuffer(odd), kNoSound);
  for (SoundHandle h : {-1, 5, Mixer::kVoices, 100000}) {
    device.play(h, false);
    device.setAttenuation(h, -100);
    EXPECT_FALSE(device.isPlaying(h));
  }
  const WaveData w = wave16(constant(10, 1));
  for (int k = 0; k < Mixer::kVoices; ++k) ASSERT_NE(device.createBuffer(w), kNoSound);
  EXPECT_EQ(device.createBuffer(w), kNoSound);
}

}  // namespace
}  // namespace fizz
