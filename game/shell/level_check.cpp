/*
 * Runs the level search on a worker thread over a text copy of the edited map and shows progress
 * and results in a modal dialog. startLevelCheck fills a LevelCheckRun held by shared_ptr and
 * starts its thread; the thread writes the report and then sets finished. Each loop turn,
 * pollLevelCheck copies the shared SearchProgress onto the bar, joins a finished thread and turns
 * its report into rows through checkResults. Cancelling moves an unfinished run into the ending
 * list, where it stays until its thread ends; Show closes the dialog and enters play-edit with the
 * chosen row's solution placed.
 */
#include "shell/level_check.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <thread>

#include "audio/sound_bank.h"
#include "base/numeric.h"
#include "editor/history.h"
#include "editor/palette.h"
#include "editor/solution.h"
#include "editor/write_rules.h"
#include "game.h"
#include "level/map_file.h"
#include "level/redraw.h"
#include "shell/level_search.h"
#include "shell/modes.h"
#include "ui/dialogs.h"
#include "ui/ui.h"

namespace fizz {

// One search and everything it reads and writes: the thread sees nothing of the game.
struct LevelCheckRun {
  // The thread reads only these members, and all of them are filled before it starts.
  std::string levelText;
  std::filesystem::path levelPath;  // names the level, as a load does
  SearchOptions options;
  SearchProgress progress;
  SearchReport report;             // written by the thread; read once `finished` is set
  // Stored by the thread after it writes the report, so a reader that sees true finds the report
  // complete.
  std::atomic<bool> finished{false};
  std::thread thread;

  LevelCheckRun() = default;
  // Deleting the copies also removes the moves, so the object never changes address; the thread
  // holds a raw pointer to it, which is why runs are kept behind shared_ptr.
  LevelCheckRun(const LevelCheckRun&) = delete;
  LevelCheckRun& operator=(const LevelCheckRun&) = delete;
  // The game ending with a search running stops it and waits for its tries in hand.
  ~LevelCheckRun() {
    progress.cancel = true;
    // A run whose thread was never started has nothing to join.
    if (thread.joinable()) thread.join();
  }
};

namespace {

constexpr int kPanelWidth = 560, kPanelHeight = 340, kBarWidth = 500, kButtonWidth = 90, kButtonHeight = 30;
// Bounds the cheapest rows shown and is also the number of solutions the search is asked to keep.
constexpr int kShownSolutions = 5;
constexpr const char* kMedalWords[3] = {"gold", "silver", "pass"};

void sound(Game& game) { playSound(game, "mouse", 190, false, -1); }

// Medal 2 gives "silver"; 0 or any value outside 1..3 gives "no medal".
std::string medalWord(int medal) { return medal >= 1 && medal <= 3 ? kMedalWords[medal - 1] : "no medal"; }

// "1 object: Solid  -  2 s gold, objects gold, 93 % kept silver": the scores tell apart
// solutions of the same pieces.
std::string solutionLine(const FoundSolution& s) {
  const RunOutcome& r = s.run;
  std::string line = std::to_string(r.objects) + (r.objects == 1 ? " object" : " objects");
  for (size_t k = 0; k < s.items.size(); ++k) line += (k == 0 ? ": " : ", ") + paletteLabel(s.items[k]);
  line += "  -  " + std::to_string(r.seconds) + " s " + medalWord(r.medals[0]) + ", objects " + medalWord(r.medals[1]) +
          ", " + std::to_string(r.efficiency) + " % kept " + medalWord(r.medals[2]);
  return line;
}

std::string shareText(const SearchReport& report) {
  const double percent = 100.0 * report.share();
  // A share that rounds to 0 while some try completed reads "under 1". For example, 2 of 1000
  // tries is 0.2 %, which gives "under 1 % of 1000 tries completed".
  const std::string share = report.completed > 0 && percent < 0.5 ? "under 1" : std::to_string(roundToInt(percent));
  return share + " % of " + std::to_string(report.tries) + (report.tries == 1 ? " try" : " tries") + " completed";
}

Control& at(Game& game, ControlId id) { return control(game.ui, id); }

void showProgressPart(Game& game, bool progress) {
  const LevelCheckState& k = game.screens.check;
  for (const ControlId id : {k.lblProgress, k.pctBar, k.cmdCancel}) setVisible(game.ui, id, progress);
  for (const ControlId id : {k.lblSummary, k.lstResults, k.cmdShow, k.cmdClose}) setVisible(game.ui, id, !progress);
}

void showProgress(Game& game, long done, long completed, long total) {
  const LevelCheckState& k = game.screens.check;
  // done is clamped into 0..total, so the caption and the bar never pass the total; a negative
  // total counts as 0.
  const long shown = std::clamp(done, 0L, std::max(total, 0L));
  at(game, k.lblProgress).caption = std::to_string(shown) + " of " + std::to_string(total) + " tries, " +
                                    std::to_string(completed) + " completed";
  const int percent = total > 0 ? static_cast<int>(100 * shown / total) : 0;
  at(game, k.pctBar).value = percent;
  Control& fill = at(game, k.pctBarDone);
  fill.w = total > 0 ? static_cast<int>(kBarWidth * shown / total) : 0;
  fill.visible = fill.w > 0;
}

void showResults(Game& game, const SearchReport& report) {
  LevelCheckState& k = game.screens.check;
  showProgressPart(game, false);
  CheckResults results = checkResults(report);
  at(game, k.lblSummary).caption = results.summary;
  // solutions runs parallel to the list's items, and pressShow uses the selected row as its index.
  k.solutions.clear();
  std::vector<std::string> items;
  for (CheckRow& row : results.rows) {
    items.push_back(std::move(row.text));
    k.solutions.push_back(std::move(row.solution));
  }
  Control& list = at(game, k.lstResults);
  list.items = std::move(items);
  list.scroll = 0;
  // The first row is selected, or -1 when there are none; Show is disabled then.
  list.value = list.items.empty() ? -1 : 0;
  at(game, k.cmdShow).enabled = !list.items.empty();
}

// Stops the shown search, if any, without waiting for it.
void cancelRun(Game& game) {
  LevelCheckState& k = game.screens.check;
  if (!k.run) return;
  k.run->progress.cancel = true;
  // An unfinished run is parked so that its object outlives the thread using it. A finished run is
  // dropped here, and its destructor joins a thread that has already ended.
  if (!k.run->finished) k.ending.push_back(std::move(k.run));
  k.run.reset();
}

void closeDialog(Game& game) {
  cancelRun(game);
  game.screens.check.solutions.clear();
  setVisible(game.ui, game.screens.check.panel, false);
}

// Play-edit on the author's map with the solution added as the player's parts.
void showSolution(Game& game, std::string solution) {
  // A copy: closing the dialog drops the rows' solutions.
  closeDialog(game);
  // Leaving the map editor keeps the author's map; play-edit fills the stock.
  modeGameEdit(game);
  // Edit comes back to the map, as from a test the author started in the map editor.
  game.screens.authorMode = Mode::MapEdit;
  const std::string why = placeSolution(game, solution);
  if (!why.empty()) {
    // On failure the author is taken back to the map editor before the message.
    modeMapEdit(game);
    showMessage(game, "The solution could not be placed: " + why + ".");
    return;
  }
  invalidateStaticLayer(game, 2);
}

void pressShow(Game& game) {
  const LevelCheckState& k = game.screens.check;
  const int row = at(game, k.lstResults).value;
  // This guards against no selection (-1) and against a row with no matching solution.
  if (row < 0 || row >= static_cast<int>(k.solutions.size())) return;
  sound(game);
  showSolution(game, k.solutions[static_cast<size_t>(row)]);
}

}  // namespace

CheckResults checkResults(const SearchReport& report) {
  CheckResults out;
  if (!report.ok) {
    out.summary = "The level could not be checked: " + report.error;
    return out;
  }
  // A check that worked but completed nothing gets only a summary and no rows.
  if (report.completed == 0) {
    out.summary = "None of the " + std::to_string(report.tries) + (report.tries == 1 ? " try" : " tries") +
                  " completed the level.";
    return out;
  }
  out.summary = shareText(report);

  // The cheapest: fewest objects, then the medals, then the finder's own order.
  std::vector<const FoundSolution*> found;
  // Skips runs that did not complete, and skips any index already taken, since the fewest-objects
  // solution may also be among the best.
  const auto consider = [&found](const FoundSolution& s) {
    if (!s.run.completed) return;
    for (const FoundSolution* f : found)
      if (f->index == s.index) return;
    found.push_back(&s);
  };
  if (report.fewest) consider(*report.fewest);
  for (const FoundSolution& s : report.best) consider(s);
  std::sort(found.begin(), found.end(), [](const FoundSolution* a, const FoundSolution* b) {
    if (a->run.objects != b->run.objects) return a->run.objects < b->run.objects;
    if (medalScore(a->run) != medalScore(b->run)) return medalScore(a->run) < medalScore(b->run);
    return betterSolution(*a, *b);
  });
  // Truncation comes after the sort, so the five kept are the first in this order.
  if (found.size() > static_cast<size_t>(kShownSolutions)) found.resize(static_cast<size_t>(kShownSolutions));
  for (const FoundSolution* s : found) out.rows.push_back({solutionLine(*s), s->text});

  // What the level does not need for gold on all three goals.
  for (const ItemReport& item : report.items) {
    if (!item.bestWithout || !allGold(item.bestWithout->run)) continue;
    out.rows.push_back({"Gold on all three without: " + paletteLabel(item.item), item.bestWithout->text});
  }
  return out;
}

void buildLevelCheck(Game& game) {
  Ui& ui = game.ui;
  LevelCheckState& k = game.screens.check;
  k.panel = addControl(ui, kNoControl, ControlKind::Panel, "checklevel", 0, 0, kPanelWidth, kPanelHeight, "Check Level");
  Control& p = at(game, k.panel);
  p.modal = true;
  p.placement = Anchor::Centre;
  p.visible = false;
  // (560 - 500) / 2 = 30, so the bar, labels and list sit centred.
  const int left = (kPanelWidth - kBarWidth) / 2;

  // While it runs: the tries done on a bar, how many completed, Cancel.
  k.lblProgress = addControl(ui, k.panel, ControlKind::Label, "lblCheckProgress", left, 120, kBarWidth, 20);
  k.pctBar = addControl(ui, k.panel, ControlKind::Picture, "pctCheckProgress", left, 152, kBarWidth, 22);
  at(game, k.pctBar).colour = rgb(236, 238, 242);
  at(game, k.pctBar).maxValue = 100;
  // A child of the bar, starting zero wide; showProgress sets its width.
  k.pctBarDone = addControl(ui, k.pctBar, ControlKind::Picture, "pctCheckDone", 0, 0, 0, 22);
  at(game, k.pctBarDone).colour = rgb(90, 150, 220);
  at(game, k.pctBarDone).visible = false;
  k.cmdCancel = addControl(ui, k.panel, ControlKind::Button, "cmdCheckCancel", (kPanelWidth - kButtonWidth) / 2,
                           kPanelHeight - kButtonHeight - 18, kButtonWidth, kButtonHeight, "Cancel");
  at(game, k.cmdCancel).hint = "Stop the check (Escape)";

  // Once done: the share completed, the solutions, Show and Close.
  k.lblSummary = addControl(ui, k.panel, ControlKind::Label, "lblCheckSummary", left, 44, kBarWidth, 20);
  k.lstResults = addControl(ui, k.panel, ControlKind::ListBox, "lstCheckResults", left, 72, kBarWidth, 196);
  k.cmdShow = addControl(ui, k.panel, ControlKind::Button, "cmdCheckShow", kPanelWidth / 2 - kButtonWidth - 5,
                         kPanelHeight - kButtonHeight - 18, kButtonWidth, kButtonHeight, "Show");
  k.cmdClose = addControl(ui, k.panel, ControlKind::Button, "cmdCheckClose", kPanelWidth / 2 + 5,
                          kPanelHeight - kButtonHeight - 18, kButtonWidth, kButtonHeight, "Close");
  at(game, k.lstResults).hint = "The cheapest solutions found; Show places the chosen one (double press too)";
  at(game, k.cmdShow).hint = "Play-edit with this solution placed; Edit brings back your map as it is";
  at(game, k.cmdClose).hint = "Back to the map (Escape)";

  at(game, k.cmdCancel).onClick = [&game] {
    sound(game);
    closeDialog(game);
  };
  at(game, k.cmdClose).onClick = [&game] {
    sound(game);
    closeDialog(game);
  };
  at(game, k.cmdShow).onClick = [&game] { pressShow(game); };
  // A double press on a row does the same as Show.
  at(game, k.lstResults).onCommit = [&game] { pressShow(game); };
  // Escape closes without the click sound, and it also cancels a running search.
  p.onCancel = [&game] { closeDialog(game); };
}

void startLevelCheck(Game& game) {
  LevelCheckState& k = game.screens.check;
  // Does nothing before the dialog is built or outside the map editor.
  if (k.panel == kNoControl || game.loop.mode != Mode::MapEdit) return;
  // Any earlier search is cancelled before the new one is started.
  cancelRun(game);
  auto run = std::make_shared<LevelCheckRun>();
  // The map as the autosave writes it; writing leaves the tables and the marks alone.
  run->levelText = levelText(game, authorWriteRules(false));
  // A map never saved is named by the autosave path.
  run->levelPath = game.campaign.mappath.empty() ? autosavePath(game) : game.campaign.mappath;
  run->options.tries = k.tries;
  run->options.seed = 1;
  run->options.jobs = 0;
  run->options.keep = kShownSolutions;
  run->progress.total = k.tries;
  // The raw pointer stays valid because k.run, or later k.ending, owns the object until the thread
  // has finished.
  LevelCheckRun* r = run.get();
  run->thread = std::thread([r] {
    try {
      r->report = searchLevel(r->levelText, r->levelPath, r->options, r->progress);
    } catch (const std::exception& e) {
      r->report = SearchReport{};
      r->report.error = e.what();
    }
    // Set last, after the report, so that pollLevelCheck reads a whole report.
    r->finished = true;
  });
  k.run = std::move(run);
  k.solutions.clear();
  showProgressPart(game, true);
  showProgress(game, 0, 0, k.tries);
  bringToFront(game.ui, k.panel);
  setVisible(game.ui, k.panel, true);
  layoutPanels(game.ui, game.view.drawwidth, game.view.drawheight);
}

void pollLevelCheck(Game& game) {
  LevelCheckState& k = game.screens.check;
  // Dropping a finished cancelled run joins its thread in the destructor, which returns at once.
  std::erase_if(k.ending, [](const std::shared_ptr<LevelCheckRun>& r) { return r->finished.load(); });
  if (!k.run) return;
  const SearchProgress& p = k.run->progress;
  showProgress(game, p.done, p.completed, p.total);
  if (!k.run->finished) return;
  // The thread has already set finished, so the join only waits for it to return.
  k.run->thread.join();
  // Moving the run out empties k.run before the results are shown.
  const std::shared_ptr<LevelCheckRun> run = std::move(k.run);
  k.run.reset();
  showResults(game, run->report);
}

bool levelCheckRunning(const Game& game) {
  const LevelCheckState& k = game.screens.check;
  // Cancelled runs still ending count as running too.
  return (k.run && !k.run->finished) || !k.ending.empty();
}

}  // namespace fizz
