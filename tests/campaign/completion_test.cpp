// Level completion: the record's best results and medals, the tally's counters, lost marks
// and sounds tick by tick, and the summary's grades and overall sound.
#include "campaign/completion.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../support/test_support.h"
#include "campaign/progress.h"
#include "level/level.h"

namespace fizz {
namespace {

constexpr int16_t N = kNoResult;

LevelInfo goals(std::array<int16_t, 3> time, std::array<int16_t, 3> ents, std::array<int16_t, 3> eff) {
  LevelInfo info;
  info.timegoal = time;
  info.entsgoal = ents;
  info.effgoal = eff;
  return info;
}

TEST(Completion, BestResultsAreKeptAndMedalsComeFromThem) {
  const LevelInfo info = goals({19, 24, 32}, {2, 3, 5}, {90, 75, 50});
  struct Case {
    ProgressRecord before;
    RunScores run;
    ProgressRecord after;
  };
  const Case cases[] = {
      // A first run: its scores, and a medal from each goal.
      {{}, {20, 2, 88}, {20, 2, 88, kSilver, kGold, kSilver}},
      {{}, {40, 9, 10}, {40, 9, 10, N, N, N}},  // every goal missed: no medals
      {{}, {32, 5, 50}, {32, 5, 50, kPass, kPass, kPass}},
      // A slower, costlier, leakier run keeps the best results and the medals won with them.
      {{12, 2, 95, kGold, kGold, kGold}, {30, 4, 60}, {12, 2, 95, kGold, kGold, kGold}},
      // A better run improves each best on its own.
      {{30, 2, 60, kPass, kGold, kPass}, {10, 6, 91}, {10, 2, 91, kGold, kGold, kGold}},
  };
  for (const Case& c : cases) {
    const ProgressRecord r = updatedRecord(c.before, c.run, info);
    EXPECT_EQ(r, c.after) << c.run.seconds << "s " << c.run.entities << " " << c.run.efficiency << "%";
  }
}

TEST(Completion, ScoresOfARun) {
  struct Case {
    int frames, maxdots, lost;
    int16_t seconds, efficiency;
  };
  // Halves of a percent go to the even neighbour.
  const Case cases[] = {{625, 8, 3, 20, 62}, {624, 8, 1, 19, 88}, {0, 40, 10, 0, 75}, {31, 0, 0, 0, 100}};
  for (const Case& c : cases) {
    auto game = test::makeGame();
    game->loop.playtime = static_cast<int16_t>(c.frames);
    game->level.info.maxdots = static_cast<int16_t>(c.maxdots);
    game->loop.lostdots = static_cast<int16_t>(c.lost);
    const RunScores s = runScores(*game);
    EXPECT_EQ(s.seconds, c.seconds) << c.frames;
    EXPECT_EQ(s.efficiency, c.efficiency) << c.lost << " of " << c.maxdots;
  }
}

// The no-medal banner's reasons: the graded seconds past the pass time (not the clock's
// rounded ones), or as many dots lost as the level pours; never before, never without a goal.
TEST(Completion, WhereARunStands) {
  struct Case {
    int frames, lost, maxdots;
    int16_t pass;
    RunStanding standing;
  };
  const Case cases[] = {
      {0, 0, 40, 20, RunStanding::OnCourse},
      {656, 0, 40, 20, RunStanding::OnCourse},       // 20.99 s is 20 s: still a pass
      {657, 0, 40, 20, RunStanding::PastPassTime},   // 21.02 s
      {32, 0, 40, 0, RunStanding::PastPassTime},     // a pass time of 0 s is a goal too
      {30000, 0, 40, -1, RunStanding::OnCourse},     // no pass time set: nothing to miss
      {100, 39, 40, 20, RunStanding::OnCourse},
      {100, 40, 40, 20, RunStanding::AllDotsLost},
      {100, 55, 40, 20, RunStanding::AllDotsLost},   // lost dots respawn and count again
      {100, 0, 0, 20, RunStanding::OnCourse},        // a level without dots loses none
      {700, 40, 40, 20, RunStanding::PastPassTime},  // both: the time is named
  };
  for (const Case& c : cases) {
    LevelInfo info = goals({5, 10, c.pass}, {1, 2, 3}, {90, 80, 50});
    info.maxdots = static_cast<int16_t>(c.maxdots);
    EXPECT_EQ(runStanding(c.frames, c.lost, info), c.standing) << c.frames << " frames, " << c.lost << " lost";
  }
}

class Tally : public ::testing::Test {
 protected:
  void SetUp() override {
    game = test::makeGame(dir / "user");
    game->folders.app = dir / "app";
    game->audio.logRequests = true;
    game->loop.mode = Mode::Game;
  }
  // Completes a level with these goals after a run of `frames` frames, `placed` objects
  // and `lost` of 40 dots lost.
  void complete(const LevelInfo& info, int frames, int placed, int lost) {
    game->level.info = info;
    game->level.info.maxdots = 40;
    game->loop.playtime = static_cast<int16_t>(frames);
    game->loop.placedcount = static_cast<int16_t>(placed);
    game->loop.lostdots = static_cast<int16_t>(lost);
    completeLevel(*game);
  }
  // The sounds of one tick.
  std::vector<std::string> tick() {
    takeSoundRequests(*game);
    tallyTick(*game);
    std::vector<std::string> names;
    for (const SoundRequest& r : takeSoundRequests(*game)) names.push_back(r.name);
    return names;
  }
  test::TempDir dir;
  std::unique_ptr<Game> game;
};

TEST_F(Tally, TimeStageLosesGoldOnTheTickThatPassesItAndSettlesOnSilver) {
  complete(goals({19, 24, 32}, {0, 1, 2}, {90, 80, 70}), 625, 0, 0);  // 20 seconds
  EXPECT_TRUE(game->loop.levelcomplete);
  const std::vector<SoundRequest> start = takeSoundRequests(*game);
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(start.back().name, "ding0");
  EXPECT_EQ(start.back().volume, 95);

  std::vector<std::pair<int, std::string>> heard;
  for (int t = 1; t <= 200 && game->campaign.tally.stage == 0; ++t)
    for (const std::string& name : tick()) heard.emplace_back(t, name);
  // The counter (20 / 30 a tick) first passes 19 on tick 29; it reaches 20 about tick 30,
  // shows the verdict, holds it for 60 ticks and starts the next stage.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[0], (std::pair<int, std::string>{29, "ding1"}));
  EXPECT_EQ(heard[1].second, "applause1");
  EXPECT_GE(heard[1].first, 30);
  EXPECT_LE(heard[1].first, 31);
  EXPECT_EQ(heard[2], (std::pair<int, std::string>{heard[1].first + 60, "ding0"}));
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(game->campaign.tally.stage, 1);
}

// The last step jumps over a goal: 43.5 s to the 45 s of the run passes gold's 44 s on the
// tick that ends the count. The mark is lost first, and the verdict is silver's.
TEST_F(Tally, AGoalPassedOnTheLastStepIsLostBeforeThatTicksVerdict) {
  buildCompletionScreens(*game);
  complete(goals({44, 50, 60}, {0, 1, 2}, {90, 80, 70}), 1407, 0, 0);  // 45 seconds
  ASSERT_EQ(game->campaign.tally.run.seconds, 45);
  std::vector<std::pair<int, std::string>> heard;
  for (int t = 1; t <= 60 && game->campaign.tally.stage == 0; ++t)
    for (const std::string& name : tick()) heard.emplace_back(t, name);
  const std::vector<std::pair<int, std::string>> expected = {{30, "ding1"}, {30, "applause1"}};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(game->campaign.tally.lost, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(control(game->ui, game->campaign.screens.verdict).picture, "uiverdict2");
}

TEST_F(Tally, AStageWithNothingToCountReachesItsTargetOnTheFirstTick) {
  complete(goals({19, 24, 32}, {0, 1, 2}, {90, 80, 70}), 625, 0, 0);
  while (game->campaign.tally.stage == 0) tick();
  // No objects placed: the verdict comes at once, gold kept.
  EXPECT_EQ(tick(), std::vector<std::string>{"applause0"});
  EXPECT_EQ(game->campaign.tally.lost, (std::array<bool, 3>{false, false, false}));
}

TEST_F(Tally, EfficiencyCountsDownAndLosesEachGoalItFallsBelow) {
  complete(goals({50, 60, 70}, {5, 6, 7}, {90, 80, 70}), 0, 0, 26);  // 35 %
  while (game->campaign.tally.stage < 2) tick();
  std::vector<std::string> heard;
  while (game->campaign.tally.stage == 2)
    for (const std::string& name : tick()) heard.push_back(name);
  const std::vector<std::string> expected = {"ding1", "ding2", "ding3", "sadtrombone"};
  EXPECT_EQ(heard, expected);
}

TEST_F(Tally, TheSummaryGradesTheBestResultsAndEndsOnTheOverallSound) {
  struct Case {
    int frames, placed, lost;
    std::vector<std::string> grades;  // the three dings
    const char* overall;
  };
  // Goals: time 10/20/30 s, entities 1/2/3, efficiency 90/80/70 %.
  const Case cases[] = {
      {300, 1, 0, {"ding0", "ding0", "ding0"}, "applause0"},      // 9 s, 1, 100 %: all gold
      {300, 2, 0, {"ding0", "ding1", "ding0"}, "applause1"},      // one silver: 11 / 3
      {900, 3, 10, {"ding2", "ding2", "ding2"}, "applause2"},     // 28 s, 3, 75 %: all pass
      {300, 9, 0, {"ding0", "ding3", "ding0"}, "sadtrombone"},    // one missed
  };
  for (const Case& c : cases) {
    SetUp();
    complete(goals({10, 20, 30}, {1, 2, 3}, {90, 80, 70}), c.frames, c.placed, c.lost);
    while (game->campaign.tally.stage < 3) tick();
    std::vector<std::string> heard;
    for (int t = 0; t < 120; ++t)
      for (const std::string& name : tick()) heard.push_back(name);
    std::vector<std::string> expected = c.grades;
    expected.emplace_back(c.overall);
    EXPECT_EQ(heard, expected) << c.frames << " " << c.placed << " " << c.lost;
  }
}

TEST_F(Tally, OnlyTheFirstRequestCountsAndAFastForwardOnlyWhileTheTallyMayBeSped) {
  complete(goals({19, 24, 32}, {0, 1, 2}, {90, 80, 70}), 625, 0, 0);
  const TallyState first = game->campaign.tally;
  game->loop.playtime = 10;
  completeLevel(*game);
  EXPECT_EQ(game->campaign.tally.run.seconds, first.run.seconds);
  EXPECT_TRUE(fastForwardTally(*game));
  EXPECT_EQ(game->campaign.tally.interval, 1);
  EXPECT_FALSE(fastForwardTally(*game));
  while (game->campaign.tally.stage < 3) tick();
  game->campaign.tally.interval = 40;
  EXPECT_FALSE(fastForwardTally(*game));  // the summary runs at its own pace
  stopCompletion(*game);
  EXPECT_FALSE(tallyRunning(*game));
}

TEST_F(Tally, TheRecordIsSavedForACampaignLevel) {
  loadProgress(*game, dir / "app" / "levels" / "task1" / "simplepuzzle01.physm");
  complete(goals({19, 24, 32}, {0, 1, 2}, {90, 80, 70}), 625, 1, 0);
  EXPECT_EQ(test::readFile(dir / "user" / "saves" / "task1$_$simplepuzzle01.sav"), "20,1,100,2,2,1\r\n");
}

}  // namespace
}  // namespace fizz
