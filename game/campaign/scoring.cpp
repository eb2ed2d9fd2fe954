#include "campaign/scoring.h"

#include "base/numeric.h"
#include "campaign/campaign_state.h"

namespace fizz {

RunScores runScores(const CampaignContext& game) {
  RunScores s;
  s.seconds = static_cast<int16_t>(floorInt(game.loop.playtime * 0.032));
  s.entities = game.loop.placedcount;
  s.efficiency = static_cast<int16_t>(efficiencyPercent(game.loop.lostdots, game.level.info.maxdots));
  return s;
}

}  // namespace fizz
