/*
 * Turns the loop's playtime, placed count and lost dots into a run's three scores, grades each
 * score against the level's goals, and judges where an unfinished run stands. runScores reads the
 * shared state; gradeRun passes each score to medalFor with no kept medal, so a goal that is
 * missed earns nothing.
 */
#include "campaign/scoring.h"

#include "base/numeric.h"
#include "campaign/campaign_state.h"

namespace fizz {

namespace {

bool meets(int score, int goal, bool higherIsBetter) { return higherIsBetter ? score >= goal : score <= goal; }

}  // namespace

RunScores runScores(const CampaignContext& game) {
  RunScores s;
  s.seconds = static_cast<int16_t>(runSeconds(game.loop.playtime));
  s.entities = game.loop.placedcount;
  s.efficiency = static_cast<int16_t>(efficiencyPercent(game.loop.lostdots, game.level.info.maxdots));
  return s;
}

int16_t medalFor(int score, const std::array<int16_t, 3>& goals, bool higherIsBetter, int16_t kept) {
  // A missing score changes nothing, whatever the goals are.
  if (score == kNoResult) return kept;
  int16_t medal = kept;
  // With time goals {30, 45, 60} and 40 seconds, the pass and silver goals are met but gold is
  // not, giving kSilver. With efficiency goals {90, 70, 50}, a score of 75 also ends on kSilver.
  if (meets(score, goals[2], higherIsBetter)) medal = kPass;
  if (meets(score, goals[1], higherIsBetter)) medal = kSilver;
  if (meets(score, goals[0], higherIsBetter)) medal = kGold;
  return medal;
}

Medals gradeRun(const RunScores& s, const LevelInfo& info) {
  return {medalFor(s.seconds, info.timegoal, false), medalFor(s.entities, info.entsgoal, false),
          medalFor(s.efficiency, info.effgoal, true)};
}

RunStanding runStanding(int playtime, int lostdots, const LevelInfo& info) {
  const int pass = info.timegoal[2];
  // A negative pass time skips the time check entirely, so such a level is never past its pass
  // time.
  if (pass >= 0 && runSeconds(playtime) > pass) return RunStanding::PastPassTime;
  // A level that pours no dots (maxdots 0) can never reach AllDotsLost.
  if (info.maxdots > 0 && lostdots >= info.maxdots) return RunStanding::AllDotsLost;
  return RunStanding::OnCourse;
}

}  // namespace fizz
