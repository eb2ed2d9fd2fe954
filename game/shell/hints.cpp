/*
 * Gives the controls their pointer hints and runs the first-meeting hints of campaign levels.
 * Fixed texts are matched to controls by name, while other controls get functions that build their
 * text from the game's state when the hint is read. For first-meeting hints, meetLevel queues the
 * keys for what a level contains that the player has not been told. Each call to updateFirstHints
 * expires the shown hint, puts "finalize" first once a part is placed, and shows the next queued
 * key when nothing is shown and the level card is hidden. buildFirstHints must have created the
 * hint panel before updateFirstHints shows anything, because until then it returns at once.
 */
#include "shell/hints.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "base/config.h"
#include "game.h"
#include "render/hud.h"
#include "shell/screens.h"
#include "shell/settings_store.h"
#include "ui/ui.h"

namespace fizz {

namespace {

// A control's name, looked up with findControl by assignHints, paired with its fixed hint text.
struct NamedHint {
  std::string_view name, text;
};

// The controls that do one thing whatever the game's state, by name.
constexpr NamedHint kHints[] = {
    // The main menu and its column.
    {"cmdCampaign", "Campaign: solve the built-in levels task by task and earn stars"},
    {"cmdMapEditor", "Map Editor: build your own levels, wire their machines and save them; the map you were editing comes back"},
    {"cmdPlayerLevels", "Player Levels: play levels other players sent to the server"},
    {"cmdSettings", "Settings: sound and music volume, picture size and full screen"},
    {"cmdDonate", "Donate: support the game's makers in your web browser"},
    {"cmdExit", "Exit: close the game"},
    {"cmdAlt0", "Campaign: the task menu, to pick a task and a level"},
    {"cmdAlt1", "Map Editor: carry on with the map you were editing"},
    {"cmdAlt2", "Player Levels: the server's levels as a list, page by page"},
    {"cmdAlt3", "Options: volume, drop shadows, frame counter and block detail"},
    // The settings panel.
    {"sldSound", "Sound: drag to set how loud the game's sounds are"},
    {"sldMusic", "Music: drag to set how loud the music plays"},
    {"cboScale", "Scale: how big the game's pixels are; Auto follows your screen"},
    {"chkFullscreen", "Full screen: fill the whole screen without a window frame (F11)"},
    {"cmdSettingsOK", "OK: back to the main menu; your settings are already kept"},
    // The options panel and the record box.
    {"hVolume", "Volume: how loud the game's sounds are"},
    {"chkDropShadows", "Drop shadows: objects cast soft shadows on the background"},
    {"chkShowFPS", "Show FPS: count the frames drawn each second, bottom left"},
    {"cboBlockDetail", "Block detail: Detailed or Simple pictures for the blocks"},
    {"chkRecord", "Record: save every frame as a picture in the record folder"},
    // The play buttons and the HUD.
    {"cmdFinalize", "Finalize: run the level with your parts and go for the medals"},
        {"cmdReset", "Reset: start the dots again from the spouts (Space or R)"},
    {"sldHudSound", "Sound volume: drag across the icon to set it"},
    {"sldHudMusic", "Music volume: drag across the icon to set it"},
    // The map editor's menu bar.
    {"mnuFile", "File: new, save and load maps, and the level's properties"},
    {"mnuNewMap", "New Map: start again with an empty map"},
    {"mnuSaveMap", "Save Map: write this map to a file (Ctrl+S)"},
    {"mnuLoadMap", "Load Map: open a map file to edit"},
    {"mnuLevelProperties", "Level Properties: title, author, dots, colours and medal goals"},
    {"mnuMode", "Mode: build the map, try it as a player, or run it"},
    {"mnuMapEdit", "Map Edit: build the level; everything can be changed"},
    {"mnuGameEdit", "Game Edit: try the level as a player, with only the parts you offer"},
    {"mnuGame", "Game: run the level as it stands"},
    // Level Properties.
    {"lblfx", "Close Level Properties"},
    {"txtMapTitle", "Map Title: the level's name in the catalogue"},
    {"txtAuthor", "Author: your name, shown with the level"},
    {"hDifficulty", "Difficulty: how hard the level is, from 1 to 10"},
    {"hDots", "Dots: how many dots the spouts pour out"},
    {"chkKeepState", "Keep State on Reset: switches and machines stay as they are when the dots restart"},
    {"chkColor0", "Random: the dots come in any colour"},
    {"cmdLApply", "Apply: check the goals and keep these properties"},
    {"cmdUpload", "Upload: send this level to the level server's catalogue for other players"},
    // The task menu's arrows.
    {"cmdTaskPrev", "Back: the previous task, or the main menu from the first"},
    // The completion screens.
    {"cmdRetry", "Retry: back to your parts to try for better medals"},
    {"cmdCompleteMenu", "Menu: back to the task menu"},
    {"cmdNext", "Next: on to the next level of the task"},
    // The no-medal banner of a run.
    {"cmdNoMedalRetry", "Retry: stop this run and go back to your parts"},
    {"cmdNoMedalEdit", "Edit: stop this run and go back to placing your parts"},
    // The catalogue, the paged list and the vote.
    {"optRecent", "Recent: the newest levels first"},
    {"optPopular", "Popular: the best-liked levels first"},
    {"chkEasy", "Easy: show or hide the easy levels"},
    {"chkMedium", "Medium: show or hide the medium levels"},
    {"chkHard", "Hard: show or hide the hard levels"},
    {"cmdCatPrev", "Prev: the previous page of levels"},
    {"cmdCatNext", "Next: the next page of levels"},
    {"optPagedEasy", "Easy: list only the easy levels"},
    {"optPagedMedium", "Medium: list only the medium levels"},
    {"optPagedHard", "Hard: list only the hard levels"},
    {"optPagedPopular", "Popular: list the best-liked levels first"},
    {"optPagedUpcoming", "Upcoming: list the newest levels, not yet rated much"},
    {"cmdLoadPrevious", "Load previous: the page of levels before this one"},
    {"cmdLoadMore", "Load more: the next page of levels"},
    {"cmdPagedUp", "Up: scroll the list up"},
    {"cmdPagedDown", "Down: scroll the list down"},
    {"lstPaged", "Pick a level, then press Load (or double-click it)"},
    {"cmdLoad", "Load: download and play the level picked in the list"},
    {"cmdSkip", "Skip: leave without rating the level"},
    // The update panel.
    {"cmdUpdate", "Update: download the new version and restart the game"},
    {"lblUpdClose", "Not now: close this notice and keep playing"},
};

// Indexed by a size tick box's position: sizeChecks[k] gets kSizeWords[k].
constexpr const char* kSizeWords[] = {"small", "mid-sized", "large", "huge", "gigantic", "tiny"};
// Picked with k % 3, because the goal boxes run gold, silver, pass within each group of three.
constexpr const char* kGoalMedals[] = {"gold", "silver", "pass"};
// Indexed by a medal's column j within a task tile.
constexpr const char* kMedalScores[] = {"Time medal: how fast the level was solved",
                                        "Objects medal: how few objects were added",
                                        "Dots kept medal: how few dots were lost"};
// kFunWords[k] goes with the rating k + 1 of 5.
constexpr const char* kFunWords[] = {"no fun", "a little fun", "fun", "great fun", "the best fun"};
constexpr const char* kDifficultyWords[] = {"easy", "medium", "hard"};

// A kNoControl id changes nothing, so a control that findControl did not find is skipped without
// error.
void setHint(Ui& ui, ControlId id, std::string text) {
  if (id != kNoControl) control(ui, id).hint = std::move(text);
}

// Stores a function rather than text, so the hint is built when it is read and follows the state
// at that moment.
void setHintText(Ui& ui, ControlId id, std::function<std::string()> text) {
  if (id != kNoControl) control(ui, id).hintText = std::move(text);
}

// Any speed other than -1, 0 or 2 reads as "normal".
std::string speedHint(const Game& game) {
  const char* now = "normal";
  switch (game.loop.speed) {
    case -1: now = "paused"; break;
    case 0: now = "slow"; break;
    case 2: now = "fast"; break;
    default: break;
  }
  return std::string("Speed, now ") + now + ": click for the next speed, right-click for fast (keys 1-4)";
}

// fromEditor is tested before the mode, so an author's test play gets the editor's wording in
// every mode; playedFrom 1 adds the task menu as the destination.
std::string menuButtonHint(const Game& game) {
  if (game.campaign.fromEditor) return "Menu: leave the map editor for the main menu (the map is kept)";
  switch (game.loop.mode) {
    case Mode::MapEdit: return "Menu: leave the map editor for the main menu";
    case Mode::Game:
    case Mode::GameEdit:
      return game.screens.playedFrom == 1 ? "Menu: leave this level for the task menu (or hold Escape)"
                                          : "Menu: leave this level (or hold Escape)";
    default: return "Menu: back to the main menu";
  }
}

void levelPropertiesHints(Game& game) {
  Ui& ui = game.ui;
  const PropertiesControls& p = game.editor.entry.props;
  // Starts at index 1, so the first colour check box gets no hint from this loop.
  for (size_t k = 1; k < p.colorChecks.size(); ++k)
    setHint(ui, p.colorChecks[k], "Tick to let the dots come in the colour beside it");
  for (const ControlId id : p.colorSwatches) setHint(ui, id, "Click to choose this dot colour");
  for (size_t k = 0; k < p.sizeChecks.size(); ++k)
    setHint(ui, p.sizeChecks[k], std::string("Tick to let the spouts pour ") + kSizeWords[k] + " dots");
  // Time, dots kept, objects; gold, silver, pass.
  for (size_t k = 0; k < p.goals.size(); ++k) {
    // Worked case: k = 4 gives k / 3 = 1 (dots kept) and k % 3 = 1 (silver), giving "Dots kept, in
    // percent, a run needs at least for silver". Every k of 6 or more falls into the objects text.
    const std::string medal = kGoalMedals[k % 3];
    std::string text;
    switch (k / 3) {
      case 0: text = "Seconds a run may take at most for " + medal; break;
      case 1: text = "Dots kept, in percent, a run needs at least for " + medal; break;
      default: text = "Objects a player may add at most for " + medal; break;
    }
    setHint(ui, p.goals[k], text);
  }
}

void taskMenuHints(Game& game) {
  Ui& ui = game.ui;
  const TaskMenuControls& m = game.campaign.menu;
  for (size_t i = 0; i < m.tiles.size(); ++i) {
    // Captures i by value and game by reference, and returns empty text for a tile with no level
    // path; the tile and its highlight share this function.
    const auto tile = [&game, i]() -> std::string {
      if (game.campaign.tilePaths[i].empty()) return {};
      return "Level " + std::to_string(i + 1) + ": click to play it";
    };
    setHintText(ui, m.tiles[i], tile);
    setHintText(ui, m.highlights[i], tile);
    // The medals are laid out three to a tile, so tile i's medal j is at 3 * i + j; for example,
    // tile 2's medal 1 is entry 7.
    for (size_t j = 0; j < 3; ++j)
      setHintText(ui, m.medals[3 * i + j], [&game, i, j]() -> std::string {
        return game.campaign.tilePaths[i].empty() ? std::string() : kMedalScores[j];
      });
  }
  setHint(ui, m.lblStars, "Stars: your medals so far; they open the later tasks");
  // Shared by the Next button and the needed label. With neededNext 12 and stars 9 it reads "Next
  // task: needs 12 stars, you have 9".
  const auto next = [&game]() -> std::string {
    const CampaignState& c = game.campaign;
    if (c.stars >= c.neededNext) return "Next: the next task";
    return "Next task: needs " + std::to_string(c.neededNext) + " stars, you have " + std::to_string(c.stars);
  };
  setHintText(ui, m.cmdNext, next);
  setHintText(ui, m.lblNeeded, next);
}

void catalogueHints(Game& game) {
  Ui& ui = game.ui;
  const BrowserControls& c = game.online.bc;
  for (const ControlId tile : c.tiles) setHint(ui, tile, "Click to download this level and play it");
  for (size_t k = 0; k < c.fun.size(); ++k)
    setHint(ui, c.fun[k], "Rate it " + std::to_string(k + 1) + " of 5: " + kFunWords[k]);
  for (size_t k = 0; k < c.diff.size(); ++k) setHint(ui, c.diff[k], std::string("It felt ") + kDifficultyWords[k]);
}

// A first-meeting hint: the key it is queued, told and stored under, and the text shown.
struct FirstHint {
  std::string_view key, text;
};

// In the order a level's hints are told: what to reach, how it is reached, where nothing
// goes, what there is to place; then what to do once something is placed.
constexpr FirstHint kFirstHints[] = {
    {"goalbox", "The star is the goal box: when a signal reaches it, the level is solved."},
    {"wire", "Wires carry a signal from a button to a machine or to the goal box."},
    {"nobuild", "Red hatched areas: nothing can be built there."},
    {"stock", "x2 on a part in the palette: how many of it you may still place."},
    {"finalize", "Press Finalize when you think your parts solve the level: the run is timed for medals."},
};

// Checks the keys told this session first, then the settings store under kHintSection; without a
// store, only this session's list counts.
bool hintSeen(const Game& game, std::string_view key) {
  const std::vector<std::string>& told = game.screens.notes.hintsTold;
  if (std::find(told.begin(), told.end(), key) != told.end()) return true;
  return game.settings.store && game.settings.store->getInt("Fizzmarsh", kHintSection, key, 0) != 0;
}

// Only a campaign level reached from the task menu, in its part-placing mode, may show a
// first-meeting hint.
bool inCampaignEdit(const Game& game) {
  return game.screens.playedFrom == 1 && !game.campaign.fromEditor && game.loop.mode == Mode::GameEdit;
}

// A part counts as placed when any allowance has fewer left than it started with, for example amt
// 2 and amtleft 1.
bool partPlaced(const LevelInfo& info) {
  for (int k = 0; k <= kAllowanceScanLast; ++k)
    if (info.amtleft[static_cast<size_t>(k)] < info.amt[static_cast<size_t>(k)]) return true;
  return false;
}

// Sizes the panel to the text plus 28, capped at the drawing width, with the label 20 narrower. It
// centres the panel (x never below 0) and places it 6 pixels under the goal strip. Example: text
// 300 wide on an 800-wide drawing gives a panel 328 wide, a label 308 wide and x = 236.
void showFirstHint(Game& game, const std::string& key, uint32_t now) {
  LevelNotesState& n = game.screens.notes;
  Ui& ui = game.ui;
  const std::string text(firstHintText(key));
  Control& label = control(ui, n.lblFirstHint);
  label.caption = text;
  const int width = game.render.window.textWidth(text, label.textSize) + 28;
  Control& panel = control(ui, n.firstHint);
  panel.w = std::min(width, game.view.drawwidth);
  label.w = panel.w - 20;
  panel.x = std::max(0, (game.view.drawwidth - panel.w) / 2);
  panel.y = goalStripBottom(game) + 6;
  bringToFront(ui, n.firstHint);
  setVisible(ui, n.firstHint, true);
  n.hintShown = key;
  n.hintSince = now;
  // Recorded in the session list and in the store, so hintSeen reports this key from here on.
  n.hintsTold.push_back(key);
  writeStoreValue(game, kHintSection, key, "1");
}

}  // namespace

// A linear search; an unknown key gives an empty view.
std::string_view firstHintText(std::string_view key) {
  for (const FirstHint& h : kFirstHints)
    if (h.key == key) return h.text;
  return {};
}

// Positions 0 to 3 of met match the first four entries of kFirstHints, so the keys come out in
// their telling order; "finalize" never comes from here. The scans stop at the highest used index
// or the scan limit, whichever is lower.
std::vector<std::string> hintsMet(const Level& level) {
  bool met[4] = {false, false, false, false};  // goal box, wire, no-build zone, stock
  for (int i = 0; i <= level.highestplatform && i <= kPlatformScanLast; ++i) {
    const Platform& p = level.platforms[static_cast<size_t>(i)];
    if (!p.inuse) continue;
    met[0] = met[0] || (p.kind == Kind::LogicBox && hasOption(p, Option::Goal));
    met[2] = met[2] || p.kind == Kind::NoBuild;
  }
  for (int w = 0; w <= level.highestwire && w <= kWireScanLast; ++w) met[1] = met[1] || level.wires[static_cast<size_t>(w)].inuse;
  // Stock is met when any allowance offers at least one part.
  for (int k = 0; k <= kAllowanceScanLast; ++k) met[3] = met[3] || level.info.amt[static_cast<size_t>(k)] > 0;
  std::vector<std::string> keys;
  for (size_t k = 0; k < 4; ++k)
    if (met[k]) keys.emplace_back(kFirstHints[k].key);
  return keys;
}

// The panel is top-level and starts hidden; its label is a child placed 14 by 5 inside it.
void buildFirstHints(Game& game) {
  Ui& ui = game.ui;
  LevelNotesState& n = game.screens.notes;
  n.firstHint = addControl(ui, kNoControl, ControlKind::Panel, "firsthint", 0, 0, 400, 30);
  control(ui, n.firstHint).visible = false;
  n.lblFirstHint = addControl(ui, n.firstHint, ControlKind::Label, "lblFirstHint", 14, 5, 380, 20);
  control(ui, n.lblFirstHint).textSize = 13;
}

// Replaces the queue with the level's met keys that hintSeen does not report.
void meetLevel(Game& game) {
  LevelNotesState& n = game.screens.notes;
  n.hintsDue.clear();
  for (std::string& key : hintsMet(game.level))
    if (!hintSeen(game, key)) n.hintsDue.push_back(std::move(key));
}

void updateFirstHints(Game& game, uint32_t now) {
  LevelNotesState& n = game.screens.notes;
  if (n.firstHint == kNoControl) return;
  Ui& ui = game.ui;
  const bool inLevel = game.screens.playedFrom == 1 && !game.campaign.fromEditor &&
                       (game.loop.mode == Mode::GameEdit || game.loop.mode == Mode::Game);
  // Leaving the campaign level drops whatever was still queued.
  if (!inLevel) n.hintsDue.clear();
  // The shown hint stays only while in campaign edit and for less than kFirstHintMs since it
  // appeared; otherwise it is hidden and cleared.
  const bool current = !n.hintShown.empty() && inCampaignEdit(game) && now - n.hintSince < kFirstHintMs;
  if (!current && !n.hintShown.empty()) {
    n.hintShown.clear();
    setVisible(ui, n.firstHint, false);
  }
  if (!inCampaignEdit(game)) return;
  // The first part placed asks for Finalize next, before what else is waiting.
  const auto queued = [&n](std::string_view key) {
    return n.hintShown == key || std::find(n.hintsDue.begin(), n.hintsDue.end(), key) != n.hintsDue.end();
  };
  // Put at the front so it is the next one shown; queued and hintSeen keep it from being added
  // twice.
  if (partPlaced(game.level.info) && !queued("finalize") && !hintSeen(game, "finalize"))
    n.hintsDue.insert(n.hintsDue.begin(), "finalize");
  // One hint at a time, and none while the level card is showing.
  if (!n.hintShown.empty() || n.hintsDue.empty() || isShown(ui, n.levelCard)) return;
  const std::string key = n.hintsDue.front();
  n.hintsDue.erase(n.hintsDue.begin());
  showFirstHint(game, key, now);
}

// Fixed texts first, then the computed ones. The functions capture game by reference, so game must
// stay alive while any hint can still be read.
void assignHints(Game& game) {
  Ui& ui = game.ui;
  for (const NamedHint& h : kHints) setHint(ui, findControl(ui, h.name), std::string(h.text));
  const ScreenControls& c = game.screens.c;
  setHintText(ui, c.cmdSpeed, [&game] { return speedHint(game); });
  setHintText(ui, c.cmdMenu, [&game] { return menuButtonHint(game); });
  // An author's test play goes back to the edit mode it was started from.
  setHintText(ui, c.cmdEdit, [&game]() -> std::string {
    if (game.campaign.fromEditor && game.screens.authorMode == Mode::MapEdit)
      return "Edit: stop the run and go back to editing the map";
    return "Edit: stop the run and go back to placing your parts";
  });
  // The entry box over a settings row or a palette cell: a label's caption is text, the
  // rest are numbers.
  setHintText(ui, game.editor.entry.textControl, [&game]() -> std::string {
    return game.editor.entry.tag == "label_caption" ? "Type the label's text, then Return; Escape leaves it as it was"
                                                    : "Type a number, then Return; Escape leaves it as it was";
  });
  levelPropertiesHints(game);
  taskMenuHints(game);
  catalogueHints(game);
}

}  // namespace fizz
