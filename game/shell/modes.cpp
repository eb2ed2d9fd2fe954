#include "shell/modes.h"

#include "audio/sound_bank.h"
#include "game.h"
#include "level/level.h"
#include "render/static_layer.h"

namespace fizz {

// Panels arrive with the screens that own them.
void layoutWindow(Game&) {}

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
  InvalidateStaticLayer(game, 2);
  resetLevel(game);
  game.editor.createtool.clear();
  stopAllSounds(game);
}

}  // namespace fizz
