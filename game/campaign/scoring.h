// The three scores of a run, as the level-complete screen and the statistics show them.
#pragma once

#include <cstdint>

namespace fizz {
struct CampaignContext;

struct RunScores {
  int16_t seconds = 0;     // Int(playtime x 0.032)
  int16_t entities = 0;    // placedcount
  int16_t efficiency = 0;  // efficiencyPercent: 0..100
};

RunScores runScores(const CampaignContext& game);

}  // namespace fizz
