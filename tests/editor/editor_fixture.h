// The editor's tests play the game as the window does: a booted game in the map editor (or
// play-edit), events queued on a scripted host and delivered by the frame loop's turns, so
// every press goes through the controls first and then the editor's handlers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "game.h"
#include "level/draw_order.h"
#include "level/level.h"
#include "level/table_hash.h"
#include "shell/fake_host.h"
#include "shell/frame_loop.h"
#include "shell/level_commands.h"
#include "shell/modes.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "../support/test_support.h"
#include "ui/ui.h"

namespace fizz::test {

class EditorFixture : public ::testing::Test {
 protected:
  // A booted game on an empty map in "mapedit", paused (the world does not move under the
  // tests unless they ask), the view at the origin.
  void SetUp() override { boot(dir.path()); }

  // Boots a game into game, host and store, with its user folder and settings in folder.
  void boot(const std::filesystem::path& folder) {
    game = makeGame(folder / "user");
    game->folders.app = FIZZ_ASSET_DIR;
    game->audio.logRequests = true;
    host = std::make_unique<FakeHost>();
    host->width = 1280;
    host->height = 800;
    store = std::make_unique<SettingsStore>(folder / "settings.ini");
    startGame(*game, *host, *store, 7);
    enterLoop(*game, *host);
    turns(151);  // the intro
    newLevel(*game);
    modeMapEdit(*game);
    emptyTables();
    pause();
    takeSoundRequests(*game);
  }

  // Every row freed (New Map's spout too) and the view at the origin.
  void emptyTables() {
    Level& level = game->level;
    for (int i = 0; i < kPlatformRows; ++i) clearRow(level, i);
    for (Wire& w : level.wires) w = Wire{};
    level.highestplatform = 0;
    level.highestwire = 0;
    level.info.viewx = level.info.viewy = 0;
    buildDrawOrder(level);
  }
  void pause() { setSpeed(*game, -1); }

  void turns(int n) {
    for (int i = 0; i < n; ++i) {
      host->now += static_cast<uint32_t>(game->loop.frameinterval);
      loopTurn(*game, *host);
    }
  }

  // Window point of a level point (the view's offset added).
  int wx(float lx) const { return static_cast<int>(lx + game->level.info.viewx); }
  int wy(float ly) const { return static_cast<int>(ly + game->level.info.viewy); }

  void event(InputEvent::Type type, int x, int y, int button = kLeftButton, uint8_t mods = 0) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    e.modifiers = mods;
    host->queued.push_back(e);
  }
  // Window coordinates; each call is delivered at the next turn.
  void down(int x, int y, int button = kLeftButton, uint8_t mods = 0) {
    event(InputEvent::Type::MouseMove, x, y, button, mods);
    event(InputEvent::Type::MouseDown, x, y, button, mods);
    turns(1);
  }
  void moveTo(int x, int y, int button = kLeftButton, uint8_t mods = 0) {
    event(InputEvent::Type::MouseMove, x, y, button, mods);
    turns(1);
  }
  void up(int x, int y, int button = kLeftButton, uint8_t mods = 0) {
    event(InputEvent::Type::MouseUp, x, y, button, mods);
    turns(1);
  }
  void click(int x, int y, int button = kLeftButton, uint8_t mods = 0) {
    down(x, y, button, mods);
    up(x, y, button, mods);
  }
  void drag(int x0, int y0, int x1, int y1, int button = kLeftButton, uint8_t mods = 0) {
    down(x0, y0, button, mods);
    moveTo(x1, y1, button, mods);
    up(x1, y1, button, mods);
  }
  // The control of that name, which must be shown.
  UiBox box(const char* name) {
    const ControlId c = findControl(game->ui, name);
    EXPECT_NE(c, kNoControl) << name;
    EXPECT_TRUE(c != kNoControl && isShown(game->ui, c)) << name << " is not shown";
    return c == kNoControl ? UiBox{} : screenBox(game->ui, c);
  }
  void clickControl(const char* name, int button = kLeftButton) {
    const UiBox b = box(name);
    click(b.x + b.w / 2, b.y + b.h / 2, button);
  }
  void key(const std::string& name, uint8_t mods = 0) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.text = name;
    e.modifiers = mods;
    host->queued.push_back(e);
    e.type = InputEvent::Type::KeyUp;
    host->queued.push_back(e);
    turns(1);
  }
  void typeText(const std::string& text) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = text;
    host->queued.push_back(e);
    turns(1);
  }
  // A key held for the polled keys (Shift, Ctrl, digits): down for `frames` turns.
  void hold(Key k, bool down) { host->keys[static_cast<size_t>(k)] = down; }

  std::vector<std::string> soundNames() {
    std::vector<std::string> names;
    for (const auto& r : takeSoundRequests(*game)) names.push_back(r.name);
    return names;
  }
  Platform& row(int i) { return game->level.platforms[i]; }
  uint64_t hash() { return hashTables(*game); }

  TempDir dir;
  std::unique_ptr<Game> game;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<SettingsStore> store;
};

}  // namespace fizz::test
