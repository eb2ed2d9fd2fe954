#include "shell/modes.h"

#include <algorithm>

#include "audio/sound_bank.h"
#include "base/numeric.h"
#include "game.h"
#include "level/level.h"
#include "level/map_file.h"
#include "render/static_layer.h"
#include "shell/frame_loop.h"
#include "sim/collision_grid.h"

namespace fizz {

// Panels, menus and the intro arrive with the screens that own them.
void layoutWindow(Game&) {}
void showMainMenu(Game&) {}

void enterMenu(Game& game) {
  LoopState& loop = game.loop;
  loop.mode = "menu";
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
    game.level.platforms[i].kind = Kind::Spout;
  }
  bool first = true;
  Level& level = game.level;
  for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i) {
    Platform& p = level.platforms[i];
    if (!p.inuse || p.kind != Kind::Spout) continue;
    p.x = static_cast<float>(40 + floorInt(rng.rnd() * 80));
    p.y = static_cast<float>(40 + floorInt(rng.rnd() * 40));
    if (!first) p.x = static_cast<float>(game.render.drawwidth - p.x);
    first = false;
    p.dx = static_cast<float>((rng.rnd() - 0.5) * 100 + 10);
    p.dy = static_cast<float>((rng.rnd() - 0.5) * 150 - 10);
  }
  game.editor.selplatform = -1;
  game.editor.selwire = -1;
  level.info.viewx = level.info.viewy = 0;
  setSpeed(game, 1);
  game.sim.floory = static_cast<int16_t>(std::min(2 * game.render.drawheight, 32767));
}
void pressMenuButton(Game&) {}

void prepareMode(Game& game, bool keepStock) {
  layoutWindow(game);
  game.editor.selplatform = -1;
  game.editor.selwire = -1;
  game.editor.multiselect = kFalse;
  game.editor.attachMode = kFalse;
  game.editor.nailMode = kFalse;
  game.loop.levelcomplete = kFalse;
  game.ui.completePanelShown = kFalse;
  game.ui.lastLevelPanelShown = kFalse;
  game.ui.ratingPanelShown = kFalse;
  game.campaign.completionTimerOn = kFalse;
  if (!keepStock) {
    auto& info = game.level.info;
    for (int k = 0; k <= kAllowanceScanLast; ++k) info.amtleft[k] = info.amt[k];
  }
  invalidateStaticLayer(game, 2);
  rebuildCollisionGrid(game);  // the selection is gone: nothing moves with the mouse now
  resetLevel(game);
  game.editor.createtool.clear();
  stopAllSounds(game);
}

}  // namespace fizz
