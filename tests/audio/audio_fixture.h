// A game whose "gfx" folder holds a small wave file for every file the sound bank and the
// music load, and a recording device to play them on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "audio/recording_device.h"
#include "audio/sound_bank.h"
#include "audio/wave.h"
#include "game.h"

namespace fizz::test {

// A 16-bit mono file of the given rate and length (a quiet ramp, so it is not silence).
inline std::vector<uint8_t> tinyWave(uint32_t frames, uint32_t rate = 44100) {
  std::vector<int16_t> s(frames);
  for (uint32_t k = 0; k < frames; ++k) s[k] = static_cast<int16_t>(k % 200);
  return waveFileBytes(pcm16Format(rate), s);
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  writeFile(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

class AudioFixture : public ::testing::Test {
 protected:
  // Every slot file is 0.1 s at 44100 Hz; the play tracks pN.wav have 1000 + N frames so a
  // test can tell which one is in slot 44.
  void SetUp() override {
    std::filesystem::create_directories(dir / "gfx");
    for (int slot = 0; slot < kSoundSlots; ++slot)
      if (!slotFileName(slot).empty()) writeBytes(gfx(slotFileName(slot)), tinyWave(4410));
    for (int n = 8; n <= 12; ++n) writeBytes(gfx(std::string("p").append(std::to_string(n)).append(".wav")), tinyWave(1000 + n, 22050));
    game = makeGame(dir.path());
    game->folders.app = dir.path();
    seedGenerators(*game, 1);
  }

  std::filesystem::path gfx(std::string_view file) const { return dir / "gfx" / std::string(file); }

  int open() { return openSoundBank(*game, device); }

  SoundHandle handle(int slot) const { return game->audio.slots[slot]; }
  // Makes a slot play as if an earlier request had started it.
  void startSlot(int slot) { device.play(handle(slot), false); }

  TempDir dir;
  std::unique_ptr<Game> game;
  RecordingSoundDevice device;
};

}  // namespace fizz::test
