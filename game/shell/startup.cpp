/*
 * Takes a fresh Game to the main menu, and handles leaving it. loadSettings copies the store's
 * values into the render, settings, audio and online state, replacing out-of-range numbers with
 * defaults. startGame runs it first, then the sound, scale, fonts, screens, level tables, palette,
 * background and random seed, in that order, before entering the menu. closeWindow and exitGame
 * both set loop flags. closeWindow also writes lastmap.tmp and keeps the player's parts.
 */
#include "shell/startup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "audio/sound_bank.h"
#include "base/paths.h"
#include "editor/write_rules.h"
#include "online/news.h"
#include "game.h"
#include "level/map_file.h"
#include "render/static_layer.h"
#include "render/sprites.h"
#include "render/surface.h"
#include "base/host.h"
#include "shell/kept_parts.h"
#include "shell/modes.h"
#include "shell/screens.h"
#include "shell/settings_store.h"
#include "sim/dots.h"

namespace fizz {

namespace {

constexpr const char* kApp = "Fizzmarsh";
constexpr const char* kSection = "Settings";

}  // namespace

void loadSettings(Game& game, const SettingsStore& store) {
  SettingsState& s = game.settings;
  // The block detail the player chose is kept (0 "Detailed", 1 "Simple").
  game.render.blockdetail = static_cast<int16_t>(store.getInt(kApp, kSection, "blockdetail", 0) == 1 ? 1 : 0);
  invalidateStaticLayer(game, 2);
  game.render.dropshadow = static_cast<int16_t>(store.getInt(kApp, kSection, "dropshadow", 1) != 0 ? 1 : 0);
  s.showfps = static_cast<int16_t>(store.getInt(kApp, kSection, "showfps", 0) != 0 ? 1 : 0);
  // Stored without clamping; startGame removes the window border only when the value is exactly 1.
  s.fullscreen = static_cast<int16_t>(store.getInt(kApp, kSection, "fullscreen", 1));
  s.velkorn = static_cast<int16_t>(store.getInt(kApp, kSection, "velkorn", 0) == 1 ? 1 : 0);
  // Developer mode follows the velkorn setting read just above.
  game.editor.developer = toFlag(s.velkorn == 1);
  // A volume that is not a number from 0 to 100 reads as full volume.
  const auto volume = [&store](const char* key) {
    const int v = store.getInt(kApp, kSection, key, 100);
    // For example, a stored 150 or -5 gives 100.
    return static_cast<int16_t>(v >= 0 && v <= 100 ? v : 100);
  };
  game.audio.soundvolume = volume("volume");
  game.audio.musicvolume = volume("mvolume");
  const int scale = store.getInt(kApp, kSection, "scale", 0);
  // 0 is Auto and 1 to 3 are fixed; any other number, such as 4, falls back to Auto.
  s.scale = static_cast<int16_t>(scale >= 0 && scale <= 3 ? scale : 0);
  s.donate = store.get(kApp, kSection, "donate", "");
  // The level server: FIZZMARSH_SERVER, else the setting, else the game's own.
  game.online.server = serverAddress(store.get(kApp, kSection, "server", ""), std::getenv("FIZZMARSH_SERVER"));
  game.online.home = game.online.server;
}

void startGame(Game& game, Host& host, SettingsStore& store, std::optional<uint64_t> seed) {
  game.settings.store = &store;
  loadSettings(game, store);
  if (game.settings.fullscreen == 1) host.setWindowBorder(false);
  openSoundBank(game, host.soundDevice());
  // The scale is applied before buildScreens, which builds and lays out the screens.
  applyScale(game, host);
  game.view.screenheight = host.screenHeight();

  useGameFonts(game.folders.app);
  buildScreens(game, host);
  game.campaign.taskfolder = gamePath(game.folders.app, "\\levels\\task1");

  Level& level = game.level;
  level.highestplatform = 0;
  level.highestwire = 0;
  placeStartupDots(game);  // maxdots = 100 and the first burst

  resetPalette(level.info);
  renderBackground(game);
  game.selection.selplatform = -1;
  game.selection.selwire = -1;
  game.selection.bandMode = 0;
  game.editor.createItem.clear();
  game.campaign.levelnumber = 0;

  if (seed) {
    seedGenerators(game, *seed);
  } else {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Without a seed, the generators start from the clock's microseconds since the epoch; a given
    // seed replaces that value.
    seedGenerators(game, static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
  }
  enterMenu(game);
  game.audio.music.menulevel = 50;
}

bool closeWindow(Game& game) {
  game.loop.exitrequested = kTrue;
  const auto file = gamePath(game.folders.user, "\\lastmap.tmp");
  // If the folder cannot be made, writeLevel is not called and the copy counts as failed.
  const bool copied = ensureParentFolder(file) && writeLevel(game, file, authorWriteRules());
  if (!copied) std::fprintf(stderr, "fizzmarsh: could not keep a copy of the level in %s\n", file.c_str());
  // The player's parts of the level being played stay for the next visit.
  keepPlayersParts(game);
  return copied;
}

void exitGame(Game& game) {
  game.loop.exitrequested = kTrue;
  game.loop.exitImmediately = kTrue;
}

std::string text2String(const std::filesystem::path& path) { return readFileBytes(path).value_or(""); }

}  // namespace fizz
