// The three scores of a run, as the level-complete screen and the statistics show them, and
// the medals they earn against the level's goals.
#pragma once

#include <array>
#include <cstdint>

#include "level/loop_state.h"

namespace fizz {
struct CampaignContext;
struct LevelInfo;

struct RunScores {
  int16_t seconds = 0;     // Int(playtime x 0.032)
  int16_t entities = 0;    // placedcount
  int16_t efficiency = 0;  // efficiencyPercent: 0..100
};

RunScores runScores(const CampaignContext& game);

// "No result yet" in a record, and "no medal".
constexpr int16_t kNoResult = -123;
// Medal values: 1 gold, 2 silver, 3 pass, kNoResult none.
constexpr int16_t kGold = 1, kSilver = 2, kPass = 3;

// Time, entities, efficiency.
using Medals = std::array<int16_t, 3>;

// The medal a score earns against goals {gold, silver, pass}: time and entities are met at
// or below a goal, efficiency (higherIsBetter) at or above. The pass goal is tried first,
// then silver, then gold, each met one overwriting the last; when none is met, `kept`.
int16_t medalFor(int score, const std::array<int16_t, 3>& goals, bool higherIsBetter, int16_t kept = kNoResult);
// The medals of one run's scores (a kNoResult score earns none).
Medals gradeRun(const RunScores& scores, const LevelInfo& info);
// Where a run in "game" mode stands before it is complete: on course, or past the level's
// pass time (a pass time below 0 is no goal), or with as many dots lost as the level pours
// (they respawn, so none is left to save the dots kept): the banner's reasons, time first.
enum class RunStanding : uint8_t { OnCourse, PastPassTime, AllDotsLost };
RunStanding runStanding(int playtime, int lostdots, const LevelInfo& info);

}  // namespace fizz
