#include "shell/modes.h"

#include <algorithm>
#include <cstdio>

#include "audio/sound_bank.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "editor/history.h"
#include "editor/properties.h"
#include "campaign/tasks.h"
#include "game.h"
#include "online/browser.h"
#include "online/news.h"
#include "shell/settings_store.h"
#include "level/level.h"
#include "level/map_file.h"
#include "render/static_layer.h"
#include "shell/frame_loop.h"
#include "shell/kept_parts.h"
#include "shell/level_commands.h"
#include "shell/level_notes.h"
#include "shell/screens.h"
#include "sim/collision_grid.h"
#include "sim/dots.h"
#include "sim/level_index.h"
#include "ui/ui.h"

namespace fizz {

namespace {

void clickSound(Game& game) { playSound(game, "mouse", 190, false, -1); }

// The map editor's level is kept whenever the editor is left, with the author's file name
// and unsaved mark beside it.
void keepMapEditorLevel(Game& game) {
  if (!keepAuthorsMap(game))
    std::fprintf(stderr, "fizzmarsh: could not keep the map editor's level in %s\n", autosavePath(game).c_str());
}

void checkModeMenu(Game& game) {
  Ui& ui = game.ui;
  const ScreenControls& c = game.screens.c;
  if (c.mnuMapEdit == kNoControl) return;
  control(ui, c.mnuMapEdit).checked = game.loop.mode == Mode::MapEdit;
  control(ui, c.mnuGameEdit).checked = game.loop.mode == Mode::GameEdit;
  control(ui, c.mnuGame).checked = game.loop.mode == Mode::Game;
}

void hide(Game& game, ControlId id) {
  if (id != kNoControl) setVisible(game.ui, id, false);
}

}  // namespace

void setMode(Game& game, Mode to) {
  if (game.loop.mode == Mode::MapEdit && to != Mode::MapEdit) keepMapEditorLevel(game);
  game.loop.mode = to;
}

void showMainMenu(Game& game) {
  const ControlId m = game.screens.c.mainMenu;
  if (m == kNoControl) return;
  bringToFront(game.ui, m);
  setVisible(game.ui, m, true);
  keepUpdatePanelInFront(game);  // the end of the intro does not cover the offer
}

void enterMenu(Game& game) {
  LoopState& loop = game.loop;
  setMode(game, Mode::Menu);
  newLevel(game);
  if (game.screens.menuShownBefore) {
    showMainMenu(game);
  } else {
    game.screens.menuShownBefore = kTrue;
    loop.introcountdown = 150;
    playSound(game, "vk", 190, false, -1);
  }
  // The menu's live level: one spout, now and then two, pouring from the top corners.
  Rng& rng = game.rng;
  if (floorInt(rng.rnd() * 30) == 0) {
    const int i = createPlatform(game, 10, 10, 10, 10);
    rebuildLevelIndex(game);
    layoutWindow(game);
    game.level.platforms[i].kind = Kind::Spout;
  }
  bool first = true;
  Level& level = game.level;
  for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i) {
    Platform& p = level.platforms[i];
    if (!p.inuse || p.kind != Kind::Spout) continue;
    p.x = static_cast<float>(40 + floorInt(rng.rnd() * 80));
    p.y = static_cast<float>(40 + floorInt(rng.rnd() * 40));
    if (!first) p.x = static_cast<float>(game.view.drawwidth - p.x);
    first = false;
    p.dx = static_cast<float>((rng.rnd() - 0.5) * 100 + 10);
    p.dy = static_cast<float>((rng.rnd() - 0.5) * 150 - 10);
  }
  game.selection.selplatform = -1;
  game.selection.selwire = -1;
  level.info.viewx = level.info.viewy = 0;
  setSpeed(game, 1);
  game.sim.floory = static_cast<int16_t>(std::min(2 * game.view.drawheight, 32767));
  layoutWindow(game);
}

void goToMenu(Game& game) {
  const ScreenControls& c = game.screens.c;
  const bool leftLevel = game.loop.mode == Mode::Game || game.loop.mode == Mode::GameEdit;
  // The player's parts stay for the next visit, before the menu's level replaces them.
  if (leftLevel) keepPlayersParts(game);
  for (const ControlId id : {c.menuBar, c.taskMenu, c.browser, c.pagedList}) hide(game, id);
  game.ui.openPopup = kNoControl;
  // The panels that edit the level go with it: the menu's live level is no one's to edit.
  closeLevelProperties(game);
  closeNumericEntry(game);
  game.campaign.fromEditor = false;
  enterMenu(game);
  checkModeMenu(game);
  // The task last shown, within the tasks that exist; a stored value that is no number is 0.
  const int stored = game.settings.store ? game.settings.store->getInt("Fizzmarsh", "Settings", "lasttask", 0) : 0;
  game.campaign.task = static_cast<int16_t>(clampTask(stored, static_cast<int>(findTasks(game.folders.app).size())));
  renderBackground(game);
  prepareMode(game, false);
  // A player level from the server asks for a vote (or returns to the catalogue).
  if (leftLevel) offerVote(game);
  playSound(game, "mouse", 190, false, -1);
}

void pressMenuButton(Game& game) {
  const Mode was = game.loop.mode;
  const int from = game.screens.playedFrom;
  const bool authors = game.campaign.fromEditor;
  goToMenu(game);
  // Leaving a level returns to where it came from; the map editor, in any of its three
  // modes (its menu bar showing), returns to the menu.
  if ((was != Mode::Game && was != Mode::GameEdit) || authors) return;
  if (from != 2) {
    campaignEntry(game);
  } else if (game.loop.mode == Mode::Menu && !voteShown(game)) {
    returnToCatalogue(game);  // no vote was due: back to the catalogue all the same
  }
}

void prepareMode(Game& game, bool keepStock) {
  layoutWindow(game);
  resetPlayState(game);
  game.selection.wireMode = kFalse;
  game.selection.syncMode = kFalse;
  game.loop.goalreachededit = kFalse;
  game.loop.goalchimed = kFalse;
  hideLevelNotes(game);
  if (!keepStock) {
    auto& info = game.level.info;
    for (int k = 0; k <= kAllowanceScanLast; ++k) info.amtleft[k] = info.amt[k];
  }
  invalidateStaticLayer(game, 2);
  rebuildCollisionGrid(game);  // the selection is gone: nothing moves with the mouse now
  resetLevel(game);
  game.editor.createItem.clear();
  stopAllSounds(game);
}

void modeGame(Game& game) {
  if (game.loop.mode == Mode::Game) return;
  setMode(game, Mode::Game);
  checkModeMenu(game);
  prepareMode(game, false);
  resetLevel(game);
  renderBackground(game);
}

void modeGameEdit(Game& game) {
  if (game.campaign.fromEditor) game.screens.authorMode = Mode::GameEdit;
  setMode(game, Mode::GameEdit);
  checkModeMenu(game);
  setSpeed(game, 1);
  prepareMode(game, false);
  renderBackground(game);
}

void modeMapEdit(Game& game) {
  setMode(game, Mode::MapEdit);
  game.campaign.fromEditor = true;
  game.screens.authorMode = Mode::MapEdit;
  checkModeMenu(game);
  removePlayerPlaced(game.level);
  rebuildLevelIndex(game);
  prepareMode(game, false);
  if (game.screens.c.menuBar != kNoControl) setVisible(game.ui, game.screens.c.menuBar, true);
  layoutWindow(game);
  renderBackground(game);
}

void pressEdit(Game& game) {
  // An author testing from the map editor goes back to the map, as it was before the test.
  if (game.campaign.fromEditor && game.screens.authorMode == Mode::MapEdit) {
    modeMapEdit(game);
    setSpeed(game, 1);
    clickSound(game);
    return;
  }
  setMode(game, Mode::GameEdit);
  checkModeMenu(game);
  setSpeed(game, 1);
  prepareMode(game, true);
  renderBackground(game);
  clickSound(game);
}

void pressFinalize(Game& game) {
  setMode(game, Mode::Game);
  checkModeMenu(game);
  rebuildCollisionGrid(game);
  setSpeed(game, 2);
  prepareMode(game, true);
  renderBackground(game);
  clickSound(game);
}

}  // namespace fizz
