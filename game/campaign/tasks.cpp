/*
 * Finds the campaign's task folders and their levels, counts stars from the saved records, and
 * drives the task menu. countStars refreshes tasks, required and stars in the campaign state.
 * selectTask calls it before choosing which task to show, and sets the neededNext that the Next
 * arrow's handlers compare with those stars. buildTaskMenu must run before selectTask and
 * taskMenuPointer, which use its control ids; its handlers capture the context by reference, so
 * the context has to outlive the controls. dueMilestone reports at most one notice per call.
 */
#include "campaign/tasks.h"

#include <algorithm>

#include "audio/sound_bank.h"
#include "base/host.h"
#include "base/paths.h"
#include "base/text.h"
#include "campaign/campaign_state.h"
#include "campaign/progress.h"

namespace fizz {

namespace fs = std::filesystem;

namespace {

// The task menu's layout, in the panel's pixels.
constexpr int kMenuWidth = 640, kMenuHeight = 436;
// Tile i sits at column i % 5 and row i / 5: tile 7 is at x = 30 + 2 × 120 = 270 and y = 104 + 140
// = 244.
constexpr int kTileWidth = 100, kTileHeight = 75;
constexpr int kTileLeft = 30, kTileTop = 104, kTileStepX = 120, kTileStepY = 140;
constexpr int kMedalSize = 14, kMedalSpacing = 14;
constexpr int kArrowWidth = 130, kArrowHeight = 44, kArrowTop = 368;

void sound(CampaignContext& game, std::string_view name, int volume = 190) { playSound(game, name, volume, false, -1); }

// The star picture for a medal: gold 3, silver 2, pass 1, none 0.
int starImage(int16_t medal) {
  switch (medal) {
    case kGold: return 3;
    case kSilver: return 2;
    case kPass: return 1;
    default: return 0;
  }
}

// The menu has only kMenuTasks headers, so any task folders beyond that are never shown.
int taskCount(const CampaignContext& game) {
  return std::min(kMenuTasks, static_cast<int>(game.campaign.tasks.size()));
}

int requiredOf(const CampaignContext& game, int k) {
  const auto& r = game.campaign.required;
  // A task with no entry in required needs no stars.
  return k >= 0 && k < static_cast<int>(r.size()) ? r[static_cast<size_t>(k)] : 0;
}

// The Next arrow's plain look again, and the highlights of both arrows off.
void plainArrows(CampaignContext& game) {
  Ui& ui = game.ui;
  const TaskMenuControls& m = game.campaign.menu;
  // Only cmdNext is checked, because buildTaskMenu creates cmdPrev and lblNeeded along with it.
  if (m.cmdNext == kNoControl) return;
  control(ui, m.cmdNext).picture = "uitasknext";
  control(ui, m.cmdNext).highlighted = false;
  control(ui, m.cmdPrev).highlighted = false;
  setVisible(ui, m.lblNeeded, false);
}

}  // namespace

int campaignLevelNumber(const fs::path& path) {
  const std::string name = path.filename().string();
  if (!endsWith(name, ".physm") || name.size() < 8) return 0;
  // These are the two characters just before ".physm": "simplepuzzle07.physm" gives '0' and '7',
  // so level 7. "map11.physm" gives 11, which is out of range, so 0. The size check makes sure
  // there are at least two characters before the extension.
  const char a = name[name.size() - 8], b = name[name.size() - 7];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  const int n = (a - '0') * 10 + (b - '0');
  return n >= 1 && n <= 10 ? n : 0;
}

std::vector<fs::path> findTasks(const fs::path& appFolder) {
  std::vector<fs::path> tasks;
  std::error_code ec;
  // Through the error code, a missing or unreadable levels folder gives no tasks instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(appFolder / "levels", ec)) {
    std::error_code e2;
    if (entry.is_directory(e2) && fs::exists(entry.path() / "task.jpg", e2)) tasks.push_back(entry.path());
  }
  // Paths compare by characters, so "task10" sorts before "task2".
  std::sort(tasks.begin(), tasks.end());
  return tasks;
}

// A stored 5 with three tasks shows task 2; a negative value shows task 0.
int clampTask(int stored, int taskCount) { return taskCount <= 0 ? 0 : std::clamp(stored, 0, taskCount - 1); }

int requiredStars(const fs::path& taskFolder) {
  const auto text = readFileBytes(taskFolder / "task.dat");
  if (!text) return 0;
  std::string_view t = *text;
  while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
  // Anything parseInteger rejects, such as text or a number above 32767, counts as 0 stars needed.
  return static_cast<int>(parseInteger(t, 0, 32767).value_or(0));
}

std::vector<fs::path> taskLevels(const fs::path& taskFolder) {
  std::vector<fs::path> levels;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(taskFolder, ec)) {
    std::error_code e2;
    if (entry.is_regular_file(e2) && entry.path().extension() == ".physm") levels.push_back(entry.path());
  }
  std::sort(levels.begin(), levels.end());
  // The list is sorted before it is cut, so the tiles get the first kTaskTiles levels by name.
  if (levels.size() > static_cast<size_t>(kTaskTiles)) levels.resize(kTaskTiles);
  return levels;
}

int countStars(CampaignContext& game) {
  CampaignState& c = game.campaign;
  // The tasks and what they need are read afresh, so a changed folder shows at once.
  c.tasks = findTasks(game.folders.app);
  c.required.clear();
  for (const fs::path& t : c.tasks) c.required.push_back(requiredStars(t));
  const fs::path levelsFolder = game.folders.app / "levels";
  int stars = 0;
  for (const fs::path& task : c.tasks) {
    std::error_code ec;
    // Every ".physm" entry in a task folder counts, not only the ones shown on tiles. Each level
    // adds 0 to 3 stars, and a level without a record adds none.
    for (const auto& entry : fs::directory_iterator(task, ec)) {
      if (entry.path().extension() != ".physm") continue;
      const ProgressRecord r = readRecord(game, recordNameFor(levelsFolder, entry.path()));
      stars += (r.timemedal == kGold) + (r.entsmedal == kGold) + (r.effmedal == kGold);
    }
  }
  c.stars = stars;
  return stars;
}

void selectTask(CampaignContext& game, int k) {
  CampaignState& c = game.campaign;
  Ui& ui = game.ui;
  TaskMenuControls& m = c.menu;
  // Counting first means the caption and the gate below both use the records as they are now.
  const int stars = countStars(game);
  if (m.lblStars != kNoControl) control(ui, m.lblStars).caption = "Stars: " + std::to_string(stars);
  const int tasks = taskCount(game);
  // A locked or out-of-range k falls back to task 0. For example, with 10 stars and R(1) = 12,
  // asking for task 1 shows task 0.
  if (k < 0 || k >= tasks || (k > 0 && stars < requiredOf(game, k))) k = 0;
  c.task = static_cast<int16_t>(k);
  const bool hasNext = k + 1 < tasks;
  // On the last task neededNext is 0, so the Next arrow's hover never shows the locked look there.
  c.neededNext = hasNext ? requiredOf(game, k + 1) : 0;
  if (m.lblNeeded != kNoControl) control(ui, m.lblNeeded).caption = "need " + std::to_string(c.neededNext);
  for (int t = 0; t < kMenuTasks; ++t) setVisible(ui, m.headers[static_cast<size_t>(t)], t == k);
  plainArrows(game);
  setVisible(ui, m.cmdNext, hasNext);
  // The Prev arrow's picture follows its onClick: on task 0 the arrow leads back to the menu.
  if (m.cmdPrev != kNoControl) control(ui, m.cmdPrev).picture = k == 0 ? "uitaskback" : "uitaskprev";
  if (c.storeLastTask) c.storeLastTask(k);

  const std::vector<fs::path> levels = k < static_cast<int>(c.tasks.size()) ? taskLevels(c.tasks[static_cast<size_t>(k)])
                                                                           : std::vector<fs::path>{};
  const fs::path levelsFolder = game.folders.app / "levels";
  // Tiles beyond the task's levels get an empty path, which taskMenuPointer ignores, and an empty
  // record, whose medals show star picture 0.
  for (int i = 0; i < kTaskTiles; ++i) {
    const bool has = i < static_cast<int>(levels.size());
    c.tilePaths[static_cast<size_t>(i)] = has ? levels[static_cast<size_t>(i)] : fs::path();
    const ProgressRecord r = has ? readRecord(game, recordNameFor(levelsFolder, levels[static_cast<size_t>(i)]))
                                 : ProgressRecord{};
    const int16_t medals[3] = {r.timemedal, r.entsmedal, r.effmedal};
    for (int j = 0; j < 3; ++j) {
      const ControlId id = m.medals[static_cast<size_t>(3 * i + j)];
      if (id != kNoControl) control(ui, id).picture = "uistar" + std::to_string(starImage(medals[j]));
    }
    if (m.highlights[static_cast<size_t>(i)] != kNoControl) setVisible(ui, m.highlights[static_cast<size_t>(i)], false);
  }
  // Resetting the hover means the next pointer move over a tile plays "mouse2" and lights it
  // again.
  c.hoveredTile = -1;
  sound(game, "mouse");
}

int dueMilestone(CampaignContext& game, int& frames) {
  CampaignState& c = game.campaign;
  const int stars = countStars(game);
  const int tasks = static_cast<int>(c.tasks.size());
  const char* marker = nullptr;
  // The stars must exceed R: with R(2) = 20, 21 are needed. When the third task's condition holds,
  // only "g$gs2.sav" is considered, so "g$gs1.sav" is not created in that call.
  if (tasks > 2 && stars > requiredOf(game, 2)) marker = "g$gs2.sav";
  else if (tasks > 1 && stars > requiredOf(game, 1)) marker = "g$gs1.sav";
  // Only one notice comes per call; the others wait for a later entry, since their markers are not
  // yet made.
  if (marker && !markerExists(game, marker)) {
    createMarker(game, marker);
    frames = 200;
    return 0;
  }
  if (!markerExists(game, "g$all.sav")) {
    bool all = true;
    for (int n = 1; n <= 10 && all; ++n) {
      // n runs from 1 to 10 and is written with two digits, so with three prefixes 30 names are
      // checked. For example, n = 3 gives "task2$_$t2_03.sav".
      const char nn[3] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
      for (const char* prefix : {"task1$_$simplepuzzle", "task2$_$t2_", "task3$_$task3-"}) {
        std::string name = prefix;
        name += nn;
        name += ".sav";
        std::error_code ec;
        if (!fs::exists(savesFolder(game) / name, ec)) all = false;
      }
    }
    if (all) {
      createMarker(game, "g$all.sav");
      frames = 500;
      return 1;
    }
  }
  // A star notice needs both no existing marker and at least 90 stars; otherwise nothing is due.
  if (markerExists(game, "g$allg.sav") || stars < 90) return -1;
  createMarker(game, "g$allg.sav");
  frames = 500;
  return 2;
}

void taskMenuPointer(CampaignContext& game, int x, int y, bool press) {
  CampaignState& c = game.campaign;
  Ui& ui = game.ui;
  TaskMenuControls& m = c.menu;
  if (m.panel == kNoControl) return;
  int found = -1;
  // The first tile whose widened box holds the point wins.
  for (int i = 0; i < kTaskTiles && found < 0; ++i) {
    const UiBox b = screenBox(ui, m.tiles[static_cast<size_t>(i)]);
    // For a tile at x = 30, y = 104 and 100 × 75 in size, x must lie between 25 and 135 and y
    // between 99 and 199. That lower edge reaches past the medals, which end at 104 + 75 + 3 + 14
    // = 196.
    if (x > b.x - 5 && x < b.x + b.w + 5 && y > b.y - 5 && y < b.y + b.h + 20) found = i;
  }
  // The sound and the highlight come only when the pointer moves onto a different tile, not on
  // every move within one.
  if (found >= 0 && found != c.hoveredTile) {
    sound(game, "mouse2", 195);
    setVisible(ui, m.highlights[static_cast<size_t>(found)], true);
  }
  c.hoveredTile = found;
  for (int i = 0; i < kTaskTiles; ++i)
    if (i != found) setVisible(ui, m.highlights[static_cast<size_t>(i)], false);
  // Any pointer event over the panel drops the locked look that the Next arrow's hover may have
  // set.
  plainArrows(game);
  if (!press || found < 0) return;
  const fs::path level = c.tilePaths[static_cast<size_t>(found)];
  // A tile with no level, or a shell with no playLevel, ignores the press.
  if (level.empty() || !c.playLevel) return;
  c.playLevel(level);
  sound(game, "mouse");
}

// Declared ahead because the handlers made in buildTaskMenu call it before its definition.
void pressNextArrow(CampaignContext& game);

void buildTaskMenu(CampaignContext& game) {
  Ui& ui = game.ui;
  CampaignState& c = game.campaign;
  TaskMenuControls& m = c.menu;
  m.panel = addControl(ui, kNoControl, ControlKind::Panel, "taskmenu", 0, 0, kMenuWidth, kMenuHeight);
  control(ui, m.panel).placement = Anchor::Centre;
  control(ui, m.panel).visible = false;
  // Every child passes left presses to taskMenuPointer with the loop's mouse position, so a press
  // on a picture or medal goes through the same tile test as a press on the panel.
  const auto passOn = [&game](ControlId id) {
    control(game.ui, id).onPress = [&game](int button) {
      if (button == kLeftButton)
        taskMenuPointer(game, static_cast<int>(game.loop.mousex), static_cast<int>(game.loop.mousey), true);
    };
  };
  passOn(m.panel);
  for (int t = 0; t < kMenuTasks; ++t) {
    // All headers share one position; selectTask shows only the current task's header.
    const ControlId h = addControl(ui, m.panel, ControlKind::Picture, "pctTaskHeader" + std::to_string(t), 20, 16, 600, 70);
    control(ui, h).picture = "uitaskhead" + std::to_string(t);
    m.headers[static_cast<size_t>(t)] = h;
    passOn(h);
  }
  for (int i = 0; i < kTaskTiles; ++i) {
    const int x = kTileLeft + (i % 5) * kTileStepX, y = kTileTop + (i / 5) * kTileStepY;
    const ControlId tile = addControl(ui, m.panel, ControlKind::Picture, "tile" + std::to_string(i), x, y, kTileWidth, kTileHeight);
    control(ui, tile).picture = "uitile" + std::to_string(i + 1);
    m.tiles[static_cast<size_t>(i)] = tile;
    passOn(tile);
    const ControlId hi = addControl(ui, m.panel, ControlKind::Picture, "pctTileHi" + std::to_string(i), x, y, kTileWidth, kTileHeight);
    control(ui, hi).picture = "uitilehi";
    control(ui, hi).visible = false;
    m.highlights[static_cast<size_t>(i)] = hi;
    passOn(hi);
    // Time on the left, entities in the middle, efficiency on the right, 3 below the tile.
    const int middle = x + kTileWidth / 2 - kMedalSize / 2;
    for (int j = 0; j < 3; ++j) {
      const ControlId medal = addControl(ui, m.panel, ControlKind::Picture, "pctMedal" + std::to_string(3 * i + j),
                                         middle + (j - 1) * kMedalSpacing, y + kTileHeight + 3, kMedalSize, kMedalSize);
      control(ui, medal).picture = "uistar0";
      m.medals[static_cast<size_t>(3 * i + j)] = medal;
      passOn(medal);
    }
  }
  m.lblStars = addControl(ui, m.panel, ControlKind::Label, "lblStars", kMenuWidth / 2 - 50, kArrowTop + 12, 100, 20, "Stars: 0");
  control(ui, m.lblStars).textSize = 14;
  passOn(m.lblStars);

  m.cmdPrev = addControl(ui, m.panel, ControlKind::Button, "cmdTaskPrev", 30, kArrowTop, kArrowWidth, kArrowHeight);
  control(ui, m.cmdPrev).picture = "uitaskback";
  control(ui, m.cmdPrev).onClick = [&game] {
    CampaignState& cs = game.campaign;
    // On task 0 the arrow leaves through the shell's goToMenu callback, when one is set.
    if (cs.task == 0) {
      if (cs.goToMenu) cs.goToMenu();
    } else {
      selectTask(game, cs.task - 1);
    }
  };
  m.cmdNext = addControl(ui, m.panel, ControlKind::Button, "cmdTaskNext", kMenuWidth - 30 - kArrowWidth, kArrowTop,
                         kArrowWidth, kArrowHeight);
  control(ui, m.cmdNext).picture = "uitasknext";
  // Coming onto the arrow shows whether the next task is open: its highlight, or the
  // locked look with the stars it needs.
  control(ui, m.cmdNext).onHover = [&game] {
    CampaignState& cs = game.campaign;
    // This compares with the stars from the last countStars, which selectTask refreshes.
    if (cs.stars >= cs.neededNext) return;
    control(game.ui, cs.menu.cmdNext).picture = "uitasklocked";
    setVisible(game.ui, cs.menu.lblNeeded, true);
  };
  control(ui, m.cmdNext).onClick = [&game] { pressNextArrow(game); };
  // The stars needed, on the locked look's right half; a press there is a press on the arrow.
  m.lblNeeded = addControl(ui, m.panel, ControlKind::Label, "lblStarsNeeded", kMenuWidth - 30 - 62, kArrowTop + 12, 60, 20);
  control(ui, m.lblNeeded).visible = false;
  // The label covers part of the arrow, so it forwards a left press as a press on the arrow.
  control(ui, m.lblNeeded).onPress = [&game](int button) {
    if (button == kLeftButton) pressNextArrow(game);
  };
}

// The Next arrow: the next task when the stars open it, else the locked look and its sound.
void pressNextArrow(CampaignContext& game) {
  CampaignState& cs = game.campaign;
  if (cs.stars >= cs.neededNext) {
    // selectTask checks the gate again against freshly counted stars, so stale stars here cannot
    // open a locked task.
    selectTask(game, cs.task + 1);
    return;
  }
  control(game.ui, cs.menu.cmdNext).picture = "uitasklocked";
  setVisible(game.ui, cs.menu.lblNeeded, true);
  // The trombone plays at the player's sound volume, and the click sound follows it.
  playSound(game, "sadtrombone", game.audio.soundvolume, false, -1);
  sound(game, "mouse");
}

}  // namespace fizz
