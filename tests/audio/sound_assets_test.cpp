// The generated sound files as the build lays them out: every file the bank and the music
// load is there and playable, the world sounds are at the rate the bank's pitch rule
// assumes, the music is long enough, and the loops join without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "audio/recording_device.h"
#include "audio/sound_bank.h"
#include "audio/wave.h"

namespace fizz {
namespace {

const std::filesystem::path kGfx = std::filesystem::path(FIZZ_ASSET_DIR) / "gfx";

std::vector<float> samplesOf(const WaveData& w) {
  std::vector<float> s(w.frames());
  for (size_t k = 0; k < s.size(); ++k)
    s[k] = static_cast<int16_t>(w.data[2 * k] | (w.data[2 * k + 1] << 8)) / 32768.0f;
  return s;
}

WaveData load(const std::string& file) {
  const WaveLoad l = loadWaveFile(kGfx / file);
  EXPECT_TRUE(l.wave) << file << ": " << l.error;
  return l.wave.value_or(WaveData{});
}

TEST(SoundAssets, EveryBankFileIsThereAndPlayable) {
  for (int slot = 0; slot < kSoundSlots; ++slot) {
    const std::string file(slotFileName(slot));
    if (file.empty()) continue;
    SCOPED_TRACE(file);
    const WaveData w = load(file);
    EXPECT_GT(w.frames(), 0u);
    // The bank sets world sounds to 44100 +- 750 Hz, so they are made at 44100 Hz.
    if (slot < kFirstInterfaceSlot && slot != kMenuMusicSlot) {
      EXPECT_EQ(w.format.sampleRate, 44100u);
    }
  }
  auto game = test::makeGame();
  game->folders.app = FIZZ_ASSET_DIR;
  RecordingSoundDevice device;
  testing::internal::CaptureStderr();
  EXPECT_EQ(openSoundBank(*game, device), 56);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SoundAssets, MusicIsLongAndEveryLoopIsSeamless) {
  struct Case {
    std::string file;
    double minSeconds;
  };
  const Case cases[] = {{"menu.wav", 45}, {"p8.wav", 45},  {"p9.wav", 45},        {"p10.wav", 45},
                        {"p11.wav", 45},  {"p12.wav", 45}, {"fan.wav", 0.5},      {"conveyor_2.wav", 0.5},
                        {"magn.wav", 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const WaveData w = load(c.file);
    EXPECT_GE(w.seconds(), c.minSeconds);
    const std::vector<float> s = samplesOf(w);
    ASSERT_GT(s.size(), 100u);
    // The step from the last sample to the first is no bigger than the steps the sound
    // takes anyway (its 99th percentile), and the sound is not silence.
    std::vector<float> steps(s.size() - 1);
    for (size_t k = 1; k < s.size(); ++k) steps[k - 1] = std::fabs(s[k] - s[k - 1]);
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const float p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), p99);
    const float peak = std::fabs(*std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 0.99f);
  }
}

}  // namespace
}  // namespace fizz
