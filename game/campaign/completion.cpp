/*
 * Runs the level-completion sequence: completeLevel folds the run into the level's record, saves
 * it and starts a tally, which runCompletionTimer advances one tallyTick per interval. Stages 0 to
 * 2 count time, objects and kept dots toward the run's score, marking each goal passed as lost and
 * then showing a verdict; stage 3 fills in the summary grades and plays an overall sound. Progress
 * lives in campaign.tally and the controls in campaign.screens, which buildCompletionScreens
 * fills; stopCompletion returns the tally to stage -1 so a later completion can start.
 */
#include "campaign/completion.h"

#include <algorithm>
#include <string>

#include "audio/sound_bank.h"
#include "base/host.h"
#include "base/numeric.h"
#include "base/text.h"
#include "campaign/campaign_state.h"
#include "campaign/progress.h"
#include "level/level.h"

namespace fizz {

namespace {

constexpr int kTallyInterval = 40;  // ms
// hold starts at 0 once the target is reached and the stage moves on when it exceeds 59, so the
// verdict stays for 61 ticks, about 2.4 s at 40 ms.
constexpr int kHoldTicks = 59;      // a stage holds its verdict this many ticks
constexpr int kSummaryTicks = 100;

void sound(CampaignContext& game, std::string_view name, int volume) { playSound(game, name, volume, false, -1); }

std::string withUnit(int v, const char* unit) {
  std::string s = std::to_string(v);
  s += unit;
  return s;
}

// The tally's counter as the player reads it: "1 second", "12 objects", "75%".
std::string tallyValue(int stage, int v) {
  if (stage == 0) return countedNoun(v, "second", "seconds");
  if (stage == 1) return countedNoun(v, "object", "objects");
  return withUnit(v, "%");
}

// Each array holds the gold, silver and pass goals in that order, matching the lost marks and goal
// labels built below.
const std::array<int16_t, 3>& goalsOf(const LevelInfo& info, int stage) {
  return stage == 0 ? info.timegoal : stage == 1 ? info.entsgoal : info.effgoal;
}

// The verdict of the stage, once: the best medal whose mark was not lost.
void showVerdict(CampaignContext& game) {
  TallyState& t = game.campaign.tally;
  const CompletionControls& c = game.campaign.screens;
  // countStage calls this on every tick a finished stage holds, so the flag keeps the picture and
  // applause to one per stage.
  if (t.verdictShown) return;
  t.verdictShown = true;
  int picture = 0;
  const char* applause = "sadtrombone";
  // A kept gold goal gives picture 3, else a kept silver 2, else a kept pass 1; with all three
  // lost it stays picture 0 with the sad trombone.
  if (!t.lost[0]) {
    picture = 3;
    applause = "applause0";
  } else if (!t.lost[1]) {
    picture = 2;
    applause = "applause1";
  } else if (!t.lost[2]) {
    picture = 1;
    applause = "applause2";
  }
  if (c.verdict != kNoControl) {
    control(game.ui, c.verdict).picture = "uiverdict" + std::to_string(picture);
    setVisible(game.ui, c.verdict, true);
  }
  sound(game, applause, 95);
}

void startStage(CampaignContext& game, int stage) {
  CampaignState& cs = game.campaign;
  TallyState& t = cs.tally;
  const CompletionControls& c = cs.screens;
  Ui& ui = game.ui;
  t.stage = stage;
  t.hold = 0;
  t.lost = {};
  t.verdictShown = false;
  sound(game, "ding0", 95);
  if (c.tally != kNoControl) {
    bringToFront(ui, c.tally);
    control(ui, c.tally).placement = Anchor::Centre;
    control(ui, c.value).caption.clear();
    for (const ControlId id : c.lostMarks) setVisible(ui, id, false);
    setVisible(ui, c.verdict, false);
    for (const ControlId id : c.headings) setVisible(ui, id, true);
    setVisible(ui, c.tally, true);
    layoutPanels(ui, game.view.drawwidth, game.view.drawheight);
  }
  const LevelInfo& info = game.level.info;
  const std::array<int16_t, 3>& goals = goalsOf(info, stage);
  const char* unit = stage == 0 ? "s" : stage == 1 ? "" : "%";
  std::string value;
  if (stage == 0) {
    t.counter = 0;
    // Each stage takes 30 steps: 45 seconds counts up by 1.5 a tick and arrives on tick 30, 1.2 s
    // at 40 ms. A score of 0 gives step 0 but is reached on the first tick, since 0 >= 0.
    t.step = t.run.seconds / 30.0f;
    value = tallyValue(0, 0);
  } else if (stage == 1) {
    t.counter = 0;
    t.step = t.run.entities / 30.0f;
    value = tallyValue(1, 0);
    setVisible(ui, c.headings[2], false);
  } else {
    // Efficiency counts down from 100 to the run's percentage instead, so 70% steps by 1 and meets
    // the higher goals first.
    t.counter = 100;
    t.step = (100 - t.run.efficiency) / 30.0f;
    value = tallyValue(2, 100);
    setVisible(ui, c.headings[2], false);
    setVisible(ui, c.headings[1], false);
  }
  if (c.value != kNoControl) control(ui, c.value).caption = value;
  // Goal labels carry the stage's unit, so a time goal of 30 reads "30s" and an objects goal of 12
  // reads just "12".
  for (int i = 0; i < 3; ++i)
    if (c.goalLabels[static_cast<size_t>(i)] != kNoControl)
      control(ui, c.goalLabels[static_cast<size_t>(i)]).caption = withUnit(goals[static_cast<size_t>(i)], unit);
}

void startSummary(CampaignContext& game) {
  CampaignState& cs = game.campaign;
  TallyState& t = cs.tally;
  const CompletionControls& c = cs.screens;
  Ui& ui = game.ui;
  t.stage = 3;
  t.medalSum = 0;
  t.failed = false;
  t.ticks = 0;
  // Clearing fastForward stops clicks from speeding up the summary; the interval already set stays
  // as it is.
  t.fastForward = false;
  setVisible(ui, c.tally, false);
  if (c.summary == kNoControl) return;
  bringToFront(ui, c.summary);
  // Every grade picture is reset to uigrade0 before countSummary sets each one in turn.
  for (const ControlId id : c.grades) control(ui, id).picture = "uigrade0";
  const ProgressRecord& r = cs.record;
  const std::string texts[6] = {withUnit(r.besttime, "s"), withUnit(t.run.seconds, "s"),
                                countedNoun(r.bestents, "object", "objects"),
                                countedNoun(t.run.entities, "object", "objects"),
                                withUnit(r.besteff, "%"), withUnit(t.run.efficiency, "%")};
  // Even slots hold the best results and odd slots this run's, matching the two labels per row
  // built by buildCompletionScreens.
  for (size_t k = 0; k < 6; ++k) control(ui, c.results[k]).caption = (k % 2 == 0 ? "best " : "this run ") + texts[k];
  setVisible(ui, c.summary, true);
  layoutPanels(ui, game.view.drawwidth, game.view.drawheight);
}

// Stages 0..2: the counter runs to the run's score; each goal it passes is lost with a ding.
// The marks a tick passes are lost before that tick's verdict, so a last step that jumps
// over a goal still costs that medal.
void countStage(CampaignContext& game) {
  CampaignState& cs = game.campaign;
  TallyState& t = cs.tally;
  const bool down = t.stage == 2;
  const float target = t.stage == 0 ? t.run.seconds : t.stage == 1 ? t.run.entities : t.run.efficiency;
  const float previous = t.counter;
  t.counter = down ? t.counter - t.step : t.counter + t.step;
  const bool reached = down ? t.counter <= target : t.counter >= target;
  // Clamping makes the last step land on the score exactly, and every later tick is clamped again,
  // so reached stays true while hold counts.
  if (reached) t.counter = target;
  const std::array<int16_t, 3>& goals = goalsOf(game.level.info, t.stage);
  for (int i = 0; i < 3; ++i) {
    const float g = goals[static_cast<size_t>(i)];
    // A goal is lost only when the counter moves strictly past it, so a score equal to a goal
    // keeps that medal. Time goals 30, 45, 60 and a 50 s run lose gold and silver; 60 is never
    // passed, so the verdict is the pass medal.
    const bool passed = down ? t.counter < g && previous >= g : t.counter > g && previous <= g;
    if (passed && !t.lost[static_cast<size_t>(i)]) {
      t.lost[static_cast<size_t>(i)] = true;
      setVisible(game.ui, cs.screens.lostMarks[static_cast<size_t>(i)], true);
      sound(game, "ding" + std::to_string(i + 1), 95);
    }
  }
  if (reached) {
    showVerdict(game);
    // The return skips the caption update, since the next stage or the summary has already written
    // its own start.
    if (t.hold > kHoldTicks) {
      if (t.stage < 2) startStage(game, t.stage + 1);
      else startSummary(game);
      return;
    }
    t.hold = static_cast<int16_t>(t.hold + 1);
  } else {
    t.hold = 0;
  }
  // The caption shows the counter rounded down, so 98.3% while counting down reads "98%".
  const int shown = floorInt(t.counter);
  if (cs.screens.value != kNoControl) control(game.ui, cs.screens.value).caption = tallyValue(t.stage, shown);
}

// Stage 3: the grades of the best results one by one, then the overall sound.
void countSummary(CampaignContext& game) {
  CampaignState& cs = game.campaign;
  TallyState& t = cs.tally;
  // Past tick 100 nothing more happens, but the timer keeps running until stopCompletion turns it
  // off.
  if (t.ticks >= kSummaryTicks) return;
  // The three grades appear at ticks 5, 15 and 25, 0.4 s apart at 40 ms.
  const int which = t.ticks == 5 ? 0 : t.ticks == 15 ? 1 : t.ticks == 25 ? 2 : -1;
  if (which >= 0) {
    const ProgressRecord& r = cs.record;
    const LevelInfo& info = game.level.info;
    const int grade = which == 0   ? gradeOf(r.besttime, info.timegoal, false)
                      : which == 1 ? gradeOf(r.bestents, info.entsgoal, false)
                                   : gradeOf(r.besteff, info.effgoal, true);
    sound(game, "ding" + std::to_string(grade), 95);
    // A grade of 3 forces the sad trombone at tick 35, whatever the other grades are.
    if (grade == 3) t.failed = true;
    t.medalSum += 4 - grade;
    const ControlId id = cs.screens.grades[static_cast<size_t>(which)];
    if (id != kNoControl) control(game.ui, id).picture = "uigrade" + std::to_string(4 - grade);
  } else if (t.ticks == 35) {
    // a averages 4 - grade over the three results: grades 0, 1, 1 give 10 / 3 = 3.33 and
    // applause1, while grades 0, 0, 0 give 4 and applause0.
    const double a = t.medalSum / 3.0;
    sound(game, t.failed ? "sadtrombone" : a >= 4 ? "applause0" : a >= 3 ? "applause1" : "applause2", 95);
  }
  t.ticks += 1;
}

}  // namespace

ProgressRecord updatedRecord(const ProgressRecord& record, const RunScores& run, const LevelInfo& info) {
  ProgressRecord r = record;
  // Fewer seconds and objects are better and a higher efficiency is better; an empty record takes
  // the run's value whatever it is, and the medals are then computed from the updated bests. A
  // best time of 40 and a run of 35 give 35.
  if (run.seconds < r.besttime || r.besttime == kNoResult) r.besttime = run.seconds;
  if (run.entities < r.bestents || r.bestents == kNoResult) r.bestents = run.entities;
  if (run.efficiency > r.besteff || r.besteff == kNoResult) r.besteff = run.efficiency;
  r.timemedal = medalFor(r.besttime, info.timegoal, false, r.timemedal);
  r.entsmedal = medalFor(r.bestents, info.entsgoal, false, r.entsmedal);
  r.effmedal = medalFor(r.besteff, info.effgoal, true, r.effmedal);
  return r;
}

void completeLevel(CampaignContext& game) {
  CampaignState& cs = game.campaign;
  TallyState& t = cs.tally;
  // Calls during the tally or summary do nothing until stopCompletion sets stage back to -1.
  if (t.stage >= 0) return;  // only the first request counts
  Ui& ui = game.ui;
  const CompletionControls& c = cs.screens;
  setVisible(ui, c.cmdNext, true);
  setVisible(ui, c.cmdMenu, true);
  game.loop.levelcomplete = kTrue;
  if (cs.fromServer) setVisible(ui, c.cmdNext, false);
  const RunScores run = runScores(game);
  cs.record = updatedRecord(cs.record, run, game.level.info);
  // The record is saved before the tally begins, so the stored result does not depend on the tally
  // finishing.
  saveProgress(game);

  // The tally starts.
  setVisible(ui, c.summary, false);
  t.run = run;
  t.interval = kTallyInterval;
  t.timerOn = true;
  // With clockSet false the next runCompletionTimer call only stamps the clock, so time before the
  // tally began is not counted.
  t.clockSet = false;
  t.fastForward = true;
  startStage(game, 0);
  // A level played from the map editor goes back there: Retry only.
  if (game.loop.mode == Mode::MapEdit || cs.fromEditor) {
    setVisible(ui, c.cmdNext, false);
    setVisible(ui, c.cmdMenu, false);
  }
}

void tallyTick(CampaignContext& game) {
  TallyState& t = game.campaign.tally;
  if (t.stage < 0) return;
  if (t.stage < 3) countStage(game);
  else countSummary(game);
}

void runCompletionTimer(CampaignContext& game, uint32_t now) {
  TallyState& t = game.campaign.tally;
  if (!t.timerOn) return;
  if (!t.clockSet) {
    t.clockSet = true;
    t.lastTick = now;
    return;
  }
  // At most a few seconds' worth at a time: a stalled window does not replay the tally.
  for (int n = 0; n < 500 && t.timerOn && now - t.lastTick >= static_cast<uint32_t>(t.interval); ++n) {
    t.lastTick += static_cast<uint32_t>(t.interval);
    tallyTick(game);
  }
  // Any backlog left after the cap is dropped by moving lastTick to now.
  if (t.timerOn && now - t.lastTick >= static_cast<uint32_t>(t.interval)) t.lastTick = now;
}

bool fastForwardTally(CampaignContext& game) {
  TallyState& t = game.campaign.tally;
  // Refused when no tally runs, once the summary has cleared fastForward, or when it is already
  // fast, so the click sound plays once.
  if (!t.timerOn || !t.fastForward || t.interval == 1) return false;
  // A 1 ms interval makes the tally 40 times faster, as the catch-up loop runs one tick per
  // elapsed millisecond.
  t.interval = 1;
  sound(game, "mouse", 190);
  return true;
}

bool tallyRunning(const CampaignContext& game) { return game.campaign.tally.timerOn; }

void stopCompletion(CampaignContext& game) {
  TallyState& t = game.campaign.tally;
  t.timerOn = false;
  t.stage = -1;
  t.fastForward = false;
  const CompletionControls& c = game.campaign.screens;
  setVisible(game.ui, c.tally, false);
  setVisible(game.ui, c.summary, false);
}

void buildCompletionScreens(CampaignContext& game) {
  Ui& ui = game.ui;
  CampaignState& cs = game.campaign;
  CompletionControls& c = cs.screens;
  // Every part of the tally panel gets this handler, so a left press anywhere on it speeds the
  // tally up; the handlers hold game by reference, so game must outlive the controls.
  const auto fastForward = [&game](ControlId id) {
    control(game.ui, id).onPress = [&game](int button) {
      if (button == kLeftButton) fastForwardTally(game);
    };
  };

  // The tally: three stacked headings (time on top), the goals with their medals and lost
  // marks, the counter, the verdict.
  c.tally = addControl(ui, kNoControl, ControlKind::Panel, "tally", 0, 0, 420, 300);
  control(ui, c.tally).placement = Anchor::Centre;
  control(ui, c.tally).visible = false;
  fastForward(c.tally);
  for (int j = 0; j < 3; ++j) {
    c.headings[static_cast<size_t>(j)] =
        addControl(ui, c.tally, ControlKind::Picture, "pctTallyHead" + std::to_string(j), 20, 16, 380, 44);
    control(ui, c.headings[static_cast<size_t>(j)]).picture = "uitallyhead" + std::to_string(j);
    fastForward(c.headings[static_cast<size_t>(j)]);
  }
  const char* medalNames[3] = {"gold", "silver", "pass"};
  for (int i = 0; i < 3; ++i) {
    const int x = 40 + i * 120, y = 76;
    const ControlId star = addControl(ui, c.tally, ControlKind::Picture, "pctGoal" + std::to_string(i), x, y + 3, 14, 14);
    control(ui, star).picture = "uistar" + std::to_string(3 - i);
    fastForward(star);
    const ControlId name = addControl(ui, c.tally, ControlKind::Label, "", x + 20, y, 60, 20, medalNames[i]);
    fastForward(name);
    c.goalLabels[static_cast<size_t>(i)] =
        addControl(ui, c.tally, ControlKind::Label, "lblGoal" + std::to_string(i), x + 20, y + 22, 70, 20);
    control(ui, c.goalLabels[static_cast<size_t>(i)]).textSize = 14;
    fastForward(c.goalLabels[static_cast<size_t>(i)]);
    c.lostMarks[static_cast<size_t>(i)] =
        addControl(ui, c.tally, ControlKind::Picture, "pctLost" + std::to_string(i), x - 6, y - 3, 26, 26);
    control(ui, c.lostMarks[static_cast<size_t>(i)]).picture = "uilost";
    control(ui, c.lostMarks[static_cast<size_t>(i)]).visible = false;
    fastForward(c.lostMarks[static_cast<size_t>(i)]);
  }
  c.value = addControl(ui, c.tally, ControlKind::Label, "lblTallyValue", 40, 136, 340, 40);
  control(ui, c.value).textSize = 26;
  fastForward(c.value);
  c.verdict = addControl(ui, c.tally, ControlKind::Picture, "pctVerdict", 100, 200, 220, 60);
  control(ui, c.verdict).visible = false;
  fastForward(c.verdict);

  // The summary: the grade of each best result, best and this run, and the buttons.
  c.summary = addControl(ui, kNoControl, ControlKind::Panel, "summary", 0, 0, 420, 330, "Level complete");
  control(ui, c.summary).placement = Anchor::Centre;
  control(ui, c.summary).visible = false;
  const char* rows[3] = {"Time", "Objects", "Dots kept"};
  for (int j = 0; j < 3; ++j) {
    const int y = 40 + j * 68;
    addControl(ui, c.summary, ControlKind::Label, "", 30, y + 18, 100, 20, rows[j]);
    c.grades[static_cast<size_t>(j)] =
        addControl(ui, c.summary, ControlKind::Picture, "pctGrade" + std::to_string(j), 130, y, 56, 56);
    control(ui, c.grades[static_cast<size_t>(j)]).picture = "uigrade0";
    c.results[static_cast<size_t>(2 * j)] =
        addControl(ui, c.summary, ControlKind::Label, "lblBest" + std::to_string(j), 210, y + 8, 180, 20);
    c.results[static_cast<size_t>(2 * j + 1)] =
        addControl(ui, c.summary, ControlKind::Label, "lblRun" + std::to_string(j), 210, y + 30, 180, 20);
  }
  c.cmdRetry = addControl(ui, c.summary, ControlKind::Button, "cmdRetry", 30, 264, 110, 40, "Retry");
  c.cmdMenu = addControl(ui, c.summary, ControlKind::Button, "cmdCompleteMenu", 155, 264, 110, 40, "Menu");
  c.cmdNext = addControl(ui, c.summary, ControlKind::Button, "cmdNext", 280, 264, 110, 40, "Next");
  // The buttons only call the shell's callbacks and do nothing while those are unset.
  control(ui, c.cmdRetry).onClick = [&game] {
    if (game.campaign.onRetry) game.campaign.onRetry();
  };
  control(ui, c.cmdMenu).onClick = [&game] {
    if (game.campaign.onMenu) game.campaign.onMenu();
  };
  control(ui, c.cmdNext).onClick = [&game] {
    if (game.campaign.onNext) game.campaign.onNext();
  };

  // The milestone notice, shown alone for a while before the task menu.
  c.notice = addControl(ui, kNoControl, ControlKind::Panel, "notice", 0, 0, 520, 260);
  control(ui, c.notice).placement = Anchor::Centre;
  control(ui, c.notice).visible = false;
  control(ui, c.notice).transparent = false;
}

void showMilestone(CampaignContext& game, int n) {
  Ui& ui = game.ui;
  const ControlId id = game.campaign.screens.notice;
  if (id == kNoControl) return;
  // The picture says it: "A new task is open!", "Every level passed!", "Every star earned!".
  Control& c = control(ui, id);
  // Values outside 0 to 2 are clamped, so 5 shows uinotice2 and -1 shows uinotice0.
  c.picture = "uinotice" + std::to_string(std::clamp(n, 0, 2));
  bringToFront(ui, id);
  setVisible(ui, id, true);
  layoutPanels(ui, game.view.drawwidth, game.view.drawheight);
}

void hideMilestone(CampaignContext& game) { setVisible(game.ui, game.campaign.screens.notice, false); }

}  // namespace fizz
