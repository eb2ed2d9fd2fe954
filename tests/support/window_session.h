// The game started as the window starts it, for tests that play it through its screens: the
// fake host at a window size, the settings store in a temp folder, the intro played out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "game.h"
#include "shell/fake_host.h"
#include "shell/frame_loop.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "test_support.h"

namespace fizz::test {

// Loop turns the window's way: the clock moves one frame interval before each.
inline void runTurns(Game& game, FakeHost& host, int n) {
  for (int i = 0; i < n; ++i) {
    host.now += static_cast<uint32_t>(game.loop.frameinterval);
    loopTurn(game, host);
  }
}

// Starts the game (seed 7) with its user folder and settings in dir, at width x height, the
// assets of the build, and plays the intro to the main menu. logSounds keeps every sound
// request from the start on.
inline void bootWindow(const std::filesystem::path& dir, int width, int height, std::unique_ptr<Game>& game,
                       std::unique_ptr<FakeHost>& host, std::unique_ptr<SettingsStore>& store, bool logSounds = false) {
  game = makeGame(dir / "user");
  game->folders.app = FIZZ_ASSET_DIR;
  game->audio.logRequests = logSounds;
  host = std::make_unique<FakeHost>();
  host->width = width;
  host->height = height;
  store = std::make_unique<SettingsStore>(dir / "settings.ini");
  startGame(*game, *host, *store, 7);
  enterLoop(*game, *host);
  runTurns(*game, *host, 151);  // the intro
}

}  // namespace fizz::test
