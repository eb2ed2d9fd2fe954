#include "shell/modes.h"

#include <algorithm>

#include "audio/sound_bank.h"
#include "base/numeric.h"
#include "game.h"
#include "level/level.h"
#include "shell/frame_loop.h"
#include "shell/level_commands.h"
#include "sim/collision_grid.h"
#include "sim/dots.h"
#include "sim/level_index.h"

namespace fizz {

// Panels, menus and the intro arrive with the screens that own them.
void layoutWindow(Game&) {}
void showMainMenu(Game&) {}

void enterMenu(Game& game) {
  LoopState& loop = game.loop;
  loop.mode = Mode::Menu;
  newLevel(game);
  if (game.ui.menuShownBefore) {
    showMainMenu(game);
  } else {
    game.ui.menuShownBefore = kTrue;
    loop.introcountdown = 150;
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
}
void pressMenuButton(Game&) {}

void prepareMode(Game& game, bool keepStock) {
  layoutWindow(game);
  resetPlayState(game);
  if (!keepStock) {
    auto& info = game.level.info;
    for (int k = 0; k <= kAllowanceScanLast; ++k) info.amtleft[k] = info.amt[k];
  }
  invalidateStaticLayer(game, 2);
  rebuildCollisionGrid(game);  // the selection is gone: nothing moves with the mouse now
  resetLevel(game);
  stopAllSounds(game);
}

}  // namespace fizz
