// Level completion: a goal box in "game" mode ends the level. The run's scores update the
// level's best results and medals, the record is saved, and two screens follow: the tally,
// which counts each score up (time, entities) or down (efficiency) against the level's
// gold, silver and pass goals with a "ding" for every goal passed and a verdict, and the
// summary, which grades the best results and offers Retry, Menu and Next.
//
// The completion timer drives both: every 40 ms a tallyTick (1 ms once a click asked to
// fast-forward). Controls: "tally", "summary", "cmdRetry", "cmdNext", "cmdCompleteMenu".
#pragma once

#include <cstdint>

namespace fizz {
struct CampaignContext;
struct ProgressRecord;
struct RunScores;

// The goal box asks for completion, possibly every frame while it stays lit; only the
// first request counts. The shell rebuilds the background and lays out afterwards.
void completeLevel(CampaignContext& game);
// The record after a run: better results kept, medals earned from the best results.
ProgressRecord updatedRecord(const ProgressRecord& record, const RunScores& run, const struct LevelInfo& info);

// One tick of the completion timer.
void tallyTick(CampaignContext& game);
// Runs the ticks due by the loop's clock `now` (ms).
void runCompletionTimer(CampaignContext& game, uint32_t now);
// A click that speeds the tally up: while it may still be, the timer goes to 1 ms and
// "mouse" plays. False when nothing changed.
bool fastForwardTally(CampaignContext& game);
// The tally or summary is running (its timer is on).
bool tallyRunning(const CampaignContext& game);
// Hides the completion screens and stops the timer (a load, a mode switch, the buttons).
void stopCompletion(CampaignContext& game);

// Makes the tally, summary and notice panels (hidden).
void buildCompletionScreens(CampaignContext& game);
// Shows milestone notice n (0 new task, 1 every level passed, 2 every star earned) centred.
void showMilestone(CampaignContext& game, int n);
void hideMilestone(CampaignContext& game);

}  // namespace fizz
