#include "campaign/scoring.h"

#include "base/numeric.h"
#include "campaign/campaign_state.h"

namespace fizz {

RunScores runScores(const CampaignContext& game) {
  RunScores s;
  s.seconds = static_cast<int16_t>(floorInt(game.loop.playtime * 0.032));
  s.entities = game.loop.placedcount;
  const int maxdots = game.level.info.maxdots;
  // A level without dots loses none: it keeps full efficiency rather than dividing by 0.
  s.efficiency = maxdots > 0 ? static_cast<int16_t>(roundToInt(100.0 - static_cast<double>(game.loop.lostdots) / maxdots * 100.0))
                             : int16_t{100};
  return s;
}

}  // namespace fizz
