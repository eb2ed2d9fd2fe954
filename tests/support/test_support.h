// Small fixtures shared by the test suites.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "audio/recording_device.h"
#include "audio/sound_bank.h"
#include "audio/wave.h"
#include "game.h"

namespace fizz::test {

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("fizz-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

 private:
  std::filesystem::path path_;
};

// A game with a 1024 x 768 drawing area, its user folder in dir.
inline std::unique_ptr<Game> makeGame(const std::filesystem::path& userDir = {}) {
  auto game = std::make_unique<Game>();
  game->view.drawwidth = 1024;
  game->view.drawheight = 768;
  game->folders.user = userDir;
  return game;
}

// Opens the game's sound bank on device with a short silent sound in every slot, written
// into dir/gfx: requests are then played and logged in full, with their slots and rates.
inline void openSilentSoundBank(Game& game, const std::filesystem::path& dir, RecordingSoundDevice& device) {
  game.folders.app = dir;
  std::filesystem::create_directories(dir / "gfx");
  const std::vector<int16_t> silence(4410, 0);
  for (int s = 0; s < kSoundSlots; ++s) {
    const auto name = slotFileName(s);
    if (!name.empty()) writeWaveFile(dir / "gfx" / std::string(name), pcm16Format(44100), silence);
  }
  openSoundBank(game, device);
  takeSoundRequests(game);
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fizz::test
