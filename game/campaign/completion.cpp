#include "campaign/completion.h"

#include "campaign/campaign_state.h"

namespace fizz {

// The tally screens, grading and records arrive with the campaign; the level already ends.
void completeLevel(CampaignContext& game) {
  if (game.loop.levelcomplete) return;
  game.loop.levelcomplete = kTrue;
}

}  // namespace fizz
