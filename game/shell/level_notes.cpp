/*
 * Builds, fills and times the two notes a level shows while it is played: a centred card with the
 * level's title, author and goal lines, and a banner that appears once the run can no longer earn
 * a medal. buildLevelNotes makes both, hidden, and stores their ids in game.screens.notes.
 * showLevelCard fills the card and stamps it with the host's ticks. updateLevelNotes, run every
 * frame, times the card out and shows, rewords or hides the banner from noMedalText.
 * takeLevelCardPress lets a press put the card away.
 */
#include "shell/level_notes.h"

#include <algorithm>

#include "base/host.h"
#include "campaign/scoring.h"
#include "game.h"
#include "shell/modes.h"
#include "ui/ui.h"

namespace fizz {

namespace {

constexpr int kCardWidth = 460, kCardHeight = 196;
constexpr int kBannerWidth = 600, kBannerHeight = 44;
// The banner sits at the top of the window, below the HUD's buttons and clear of the
// statistics on the left.
constexpr int kBannerTop = 52;

// Does nothing for an id never made or a control already hidden, so hiding twice is harmless.
void hide(Ui& ui, ControlId id) {
  if (id != kNoControl && control(ui, id).visible) setVisible(ui, id, false);
}

}  // namespace

// Walks the three goals in medal order and skips any below zero. For timegoal {3, 6, -1} it gives
// "Time: gold 3 s, silver 6 s"; with all three below zero it gives "Time: no goal". k must be 0, 1
// or 2: it indexes kNames, and any value but 0 or 1 picks the dots-kept goals.
std::string cardGoalLine(const LevelInfo& info, int k) {
  static constexpr const char* kNames[3] = {"Time", "Objects", "Dots kept"};
  static constexpr const char* kMedals[3] = {"gold", "silver", "pass"};
  const std::array<int16_t, 3>& goals = k == 0 ? info.timegoal : k == 1 ? info.entsgoal : info.effgoal;
  const char* unit = k == 0 ? " s" : k == 1 ? "" : "%";
  std::string line = std::string(kNames[k]) + ":";
  // any records whether a goal has been written yet: the first goal follows a space, each later
  // one a comma.
  bool any = false;
  for (size_t i = 0; i < goals.size(); ++i) {
    if (goals[i] < 0) continue;
    line += std::string(any ? ", " : " ") + kMedals[i] + " " + std::to_string(goals[i]) + unit;
    any = true;
  }
  return any ? line : line + " no goal";
}

// Asks runStanding about the run's playtime and lost dots. The time line names timegoal[2], the
// pass goal. OnCourse gives the empty string, which updateLevelNotes reads as "hide the banner".
std::string noMedalText(const Game& game) {
  const LevelInfo& info = game.level.info;
  switch (runStanding(game.loop.playtime, game.loop.lostdots, info)) {
    case RunStanding::PastPassTime:
      return "No time medal now: the pass time was " + std::to_string(info.timegoal[2]) + " s";
    case RunStanding::AllDotsLost: return "No medal for dots kept now: every dot is lost";
    case RunStanding::OnCourse: break;
  }
  return {};
}

void buildLevelNotes(Game& game) {
  Ui& ui = game.ui;
  LevelNotesState& n = game.screens.notes;
  n.levelCard = addControl(ui, kNoControl, ControlKind::Panel, "levelcard", 0, 0, kCardWidth, kCardHeight);
  control(ui, n.levelCard).placement = Anchor::Centre;
  control(ui, n.levelCard).visible = false;
  n.lblCardTitle = addControl(ui, n.levelCard, ControlKind::Label, "lblCardTitle", 24, 16, kCardWidth - 48, 30);
  control(ui, n.lblCardTitle).textSize = 20;
  n.lblCardAuthor = addControl(ui, n.levelCard, ControlKind::Label, "lblCardAuthor", 24, 50, kCardWidth - 48, 20);
  for (size_t k = 0; k < 3; ++k) {
    n.lblCardGoals[k] = addControl(ui, n.levelCard, ControlKind::Label, "lblCardGoal" + std::to_string(k), 24,
                                   84 + 24 * static_cast<int>(k), kCardWidth - 48, 20);
    control(ui, n.lblCardGoals[k]).textSize = 13;
  }
  const ControlId start = addControl(ui, n.levelCard, ControlKind::Label, "lblCardStart", 24, kCardHeight - 32,
                                     kCardWidth - 48, 18, "Click to start placing your parts");
  control(ui, start).colour = rgb(96, 100, 110);

  // The banner has no anchor; updateLevelNotes recentres its x every frame.
  n.noMedal = addControl(ui, kNoControl, ControlKind::Panel, "nomedal", 0, kBannerTop, kBannerWidth, kBannerHeight);
  control(ui, n.noMedal).visible = false;
  n.lblNoMedal = addControl(ui, n.noMedal, ControlKind::Label, "lblNoMedal", 14, 12, 390, 20);
  control(ui, n.lblNoMedal).textSize = 13;
  n.cmdNoMedalRetry = addControl(ui, n.noMedal, ControlKind::Button, "cmdNoMedalRetry", 414, 7, 84, 30, "Retry");
  n.cmdNoMedalEdit = addControl(ui, n.noMedal, ControlKind::Button, "cmdNoMedalEdit", 506, 7, 84, 30, "Edit");
  // Retry does nothing while the campaign has no onRetry set. Both handlers hold game by
  // reference, so the Game must outlive these controls.
  control(ui, n.cmdNoMedalRetry).onClick = [&game] {
    if (game.campaign.onRetry) game.campaign.onRetry();
  };
  control(ui, n.cmdNoMedalEdit).onClick = [&game] { pressEdit(game); };
}

void showLevelCard(Game& game) {
  Ui& ui = game.ui;
  LevelNotesState& n = game.screens.notes;
  // Before buildLevelNotes has run there is no card to fill.
  if (n.levelCard == kNoControl) return;
  const LevelInfo& info = game.level.info;
  control(ui, n.lblCardTitle).caption = info.name;
  control(ui, n.lblCardAuthor).caption = info.author.empty() ? std::string() : "by " + info.author;
  for (size_t k = 0; k < 3; ++k) control(ui, n.lblCardGoals[k]).caption = cardGoalLine(info, static_cast<int>(k));
  // Without a host the stamp is 0, and the card's time is measured from that.
  n.cardSince = game.screens.host ? game.screens.host->ticks() : 0;
  bringToFront(ui, n.levelCard);
  setVisible(ui, n.levelCard, true);
  layoutPanels(ui, game.view.drawwidth, game.view.drawheight);
}

void updateLevelNotes(Game& game, uint32_t now) {
  Ui& ui = game.ui;
  LevelNotesState& n = game.screens.notes;
  if (n.levelCard == kNoControl) return;
  // The card goes when the mode is anything but GameEdit, or once kLevelCardMs have passed since
  // cardSince. The subtraction is unsigned, so it still gives the elapsed ticks across a wrap of
  // the counter.
  if (isShown(ui, n.levelCard) && (game.loop.mode != Mode::GameEdit || now - n.cardSince >= kLevelCardMs))
    setVisible(ui, n.levelCard, false);

  // The banner follows only an unfinished run in Game mode; in every other case the text is empty
  // and the banner is hidden.
  const bool running = game.loop.mode == Mode::Game && !game.loop.levelcomplete;
  const std::string text = running ? noMedalText(game) : std::string();
  if (text.empty()) {
    hide(ui, n.noMedal);
    return;
  }
  control(ui, n.lblNoMedal).caption = text;
  Control& banner = control(ui, n.noMedal);
  // The banner is centred across the drawing width: at 1024 its 600 leave x = 212. A window
  // narrower than the banner pins it at 0.
  banner.x = std::max(0, (game.view.drawwidth - banner.w) / 2);
  banner.y = kBannerTop;
  // It is brought to front only when it first appears, so a banner already showing keeps its place
  // while its caption is rewritten each frame.
  if (!banner.visible) {
    bringToFront(ui, n.noMedal);
    setVisible(ui, n.noMedal, true);
  }
}

void hideLevelNotes(Game& game) {
  Ui& ui = game.ui;
  hide(ui, game.screens.notes.levelCard);
  hide(ui, game.screens.notes.noMedal);
}

// The card's box is read before the card is hidden. Every press while the card shows puts it away,
// but only one inside that box is swallowed.
bool takeLevelCardPress(Game& game, int x, int y) {
  Ui& ui = game.ui;
  const ControlId card = game.screens.notes.levelCard;
  if (card == kNoControl || !isShown(ui, card)) return false;
  const bool onCard = screenBox(ui, card).contains(x, y);
  setVisible(ui, card, false);
  return onCard;
}

}  // namespace fizz
