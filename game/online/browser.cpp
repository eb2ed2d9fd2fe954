/*
 * Builds and runs the online level browser, which has three screens: a catalogue of tiles with
 * sort tabs and difficulty toggles, a modal vote panel that asks how much fun and how difficult a
 * played level was, and a server-paged list with option buttons, scroll arrows and a list box.
 * Every server request goes through ask(), which stores the request's kind in
 * BrowserState.waiting. runBrowser, polled with a millisecond clock, takes the answer, clears
 * waiting and hands the body to the matching reader, so only one request is in flight and most
 * presses do nothing while it is. The catalogue is read whole and sorted locally. The paged list
 * first asks for a page count, then chains a request for one page. A level from either screen is
 * written to one temp file and opened through the playLevel callback; onlinelevel and onlineindex
 * then tell offerVote what to rate.
 */
#include "online/browser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "audio/sound_bank.h"
#include "base/paths.h"
#include "base/text.h"
#include "online/online_state.h"
#include "ui/dialogs.h"
#include "ui/ui.h"

namespace fizz {

namespace fs = std::filesystem;

namespace {

// Section names passed to the voted and rememberVote callbacks, together with onlinelevel. One
// records that a fun vote was given, the other a difficulty vote.
constexpr const char* kFunVotes = "UserCreatedVV";
constexpr const char* kDifficultyVotes = "UserCreatedHH";
constexpr const char* kLoading = "Loading...";
constexpr const char* kNoLevels = "No levels to show.";
constexpr const char* kUnreachable = "The level server could not be reached.";

// The catalogue screen: two columns of three tiles under the tabs and toggles.
constexpr int kBrowserWidth = 660, kBrowserHeight = 470;
// Slot k sits at column k % 2 and row k / 2. For example, slot 3 is at x = 20 + 320 = 340 and y =
// 84 + 110 = 194.
constexpr int kCatTileWidth = 300, kCatTileHeight = 100;
constexpr int kCatTileLeft = 20, kCatTileTop = 84, kCatTileStepX = 320, kCatTileStepY = 110;
// Result icons are 14 pixels square and 18 apart, lined up against a tile's right edge. Icon j = 0
// is at 300 - 14 - 3*18 = 232, and icon j = 2 is at 268.
constexpr int kResultSize = 14, kResultStep = 18;
const Rgb kFrame = rgb(50, 50, 150);
const Rgb kTitleHover = rgb(30, 30, 30), kAuthorHover = rgb(130, 60, 60);
const Rgb kTitlePlain = rgb(80, 80, 80), kAuthorPlain = rgb(160, 80, 80);
// Indexes into the option arrays and frames in the order buildCatalogue creates them. Tabs come
// before toggles, and the code relies on this (k < 2 means a tab).
enum CatalogueOption { kRecent, kPopular, kEasy, kMedium, kHard };

// The vote panel.
constexpr int kVoteWidth = 360, kVoteHeight = 210;
// Fun star k is at x = 70 + 46k. The fifth star spans 254..294 inside the 360-wide panel.
constexpr int kStarSize = 40, kFunLeft = 70, kFunStep = 46, kRowTop = 70;
constexpr int kDiffWidth = 80, kDiffLeft = 50, kDiffStep = 90;
// After a row press or after the panel opens, presses on the rows are ignored until runBrowser has
// seen this many milliseconds pass. This keeps a quick double click from answering two questions.
constexpr uint32_t kVoteTimerMs = 50;

// The paged list: tiles 100 units apart in a window of four, the list box and Load below.
constexpr int kPagedWidth = 720, kPagedHeight = 570;
// With kPagedRows visible at a time, the tile window fills 4 * 100 = 400 units below kPagedTop.
// The list box and the Load button go just under it.
constexpr int kPagedTileWidth = 460, kPagedTileHeight = 92, kPagedStep = 100;
constexpr int kPagedTop = 80, kPagedRows = 4;
constexpr int kStarPixels = 12;  // the paged list's stars: "uipstar0".."uipstar12", filled this far
// Same order as the paged options array. A BrowserState.pagedOption of -1 means no option is
// chosen.
enum PagedOption { kPagedEasy, kPagedMedium, kPagedHard, kPagedPopular, kPagedUpcoming };
// A paged-list tile's texts, each drawn twice (a light copy one unit right and down, under
// the dark one).
constexpr int kPagedTexts = 5;

// Every browser sound is played through playSound with the same fixed arguments.
void sound(OnlineContext& game, const char* name) { playSound(game, name, 190, false, -1); }

// Short accessors for the browser's shared state and control ids, both kept in game.online.
BrowserState& state(OnlineContext& game) { return game.online.browser; }
BrowserControls& controls(OnlineContext& game) { return game.online.bc; }

// Catalogue and paged downloads share this one file. Each new download overwrites the last.
fs::path downloadedLevel(const OnlineContext& game) {
  return gamePath(game.folders.user, "\\temp\\map.physm");
}

// A number as the tiles and the list show it ("4.5", "2").
std::string ratingText(float v) { return formatFloat(v); }

// Both loading labels follow browserWaiting. A screen whose label has not been built (kNoControl)
// is skipped.
void showLoading(OnlineContext& game) {
  const BrowserControls& c = controls(game);
  const bool waiting = browserWaiting(game);
  for (const ControlId id : {c.lblLoading, c.lblPagedLoading})
    if (id != kNoControl) setVisible(game.ui, id, waiting);
}

// Sets waiting before sending so that runBrowser knows how to read the answer. Callers check
// browserWaiting first, because a second ask would overwrite the remembered kind.
void ask(OnlineContext& game, ScreenRequest what, std::string url) {
  state(game).waiting = what;
  askServer(game.online, Asker::Screens, std::move(url));
  showLoading(game);
}

// ---- the catalogue ----

void rebuildOrders(BrowserState& b) {
  b.recentorder = recentOrder(b.entries, b.filter);
  b.popularorder = popularOrder(b.entries, b.filter);
  b.pageoffset = 0;
}

// sortmode 1 selects the recent order; any other value selects the popular order.
const std::vector<int16_t>& currentOrder(const BrowserState& b) {
  return b.sortmode == 1 ? b.recentorder : b.popularorder;
}

// The tile of slot k: highlighted (the pointer is on it) or plain.
void paintTile(OnlineContext& game, int k, bool hot) {
  BrowserControls& c = controls(game);
  const size_t s = static_cast<size_t>(k);
  control(game.ui, c.tiles[s]).picture = hot ? "uicattilehi" : "uicattile";
  control(game.ui, c.titles[s]).colour = hot ? kTitleHover : kTitlePlain;
  control(game.ui, c.authors[s]).colour = hot ? kAuthorHover : kAuthorPlain;
}

// Ignored while a request is pending. Repaints every slot so that only slot k is highlighted, and
// remembers k as the hovered tile.
void hoverTile(OnlineContext& game, int k) {
  BrowserState& b = state(game);
  if (browserWaiting(game)) return;
  for (int i = 0; i < kCatalogueTiles; ++i) paintTile(game, i, i == k);
  b.hoveredTile = k;
  sound(game, "mouse2");
}

// A medal grade (1 gold, 2 silver, 3 pass) as the campaign's medal pictures name it.
std::string medalPicture(int16_t grade) { return std::string("uistar") + std::to_string(4 - grade); }

// The click sound plays even when the press is ignored because a request is pending.
void pressOption(OnlineContext& game, int option) {
  BrowserState& b = state(game);
  sound(game, "mouse");
  if (browserWaiting(game)) return;
  switch (option) {
    case kRecent:
    case kPopular: {
      const int16_t mode = option == kRecent ? 1 : 0;
      // Pressing the tab that is already chosen neither resets the page nor redraws it.
      if (b.sortmode == mode) return;
      b.sortmode = mode;
      // Both orders are always kept, so switching between them needs no rebuild; it only returns
      // to the first page.
      b.pageoffset = 0;
      break;
    }
    case kEasy:
      // A toggle changes which entries pass the filter. The orders are rebuilt, which also returns
      // to the first page.
      b.filter.easy = !b.filter.easy;
      rebuildOrders(b);
      break;
    case kMedium:
      b.filter.medium = !b.filter.medium;
      rebuildOrders(b);
      break;
    case kHard:
      b.filter.hard = !b.filter.hard;
      rebuildOrders(b);
      break;
    default:
      return;
  }
  showCataloguePage(game);
}

void buildCatalogue(OnlineContext& game) {
  Ui& ui = game.ui;
  BrowserControls& c = controls(game);
  c.panel = addControl(ui, kNoControl, ControlKind::Panel, "browser", 0, 0, kBrowserWidth, kBrowserHeight,
                       "Player Levels");
  control(ui, c.panel).placement = Anchor::Centre;
  control(ui, c.panel).visible = false;

  struct Option {
    const char* name;
    const char* caption;
    int x;
  };
  // Tabs are 90 wide and toggles 80 wide. The toggles start at x 380 so they sit apart from the
  // tabs.
  const Option options[5] = {{"optRecent", "Recent", 20},
                             {"optPopular", "Popular", 116},
                             {"chkEasy", "Easy", 380},
                             {"chkMedium", "Medium", 466},
                             {"chkHard", "Hard", 552}};
  for (int k = 0; k < 5; ++k) {
    const Option& o = options[k];
    const size_t s = static_cast<size_t>(k);
    // The frame first, so the button lies on it and only its edge shows.
    c.frames[s] = addControl(ui, c.panel, ControlKind::Picture, std::string("fra") + (o.name + 3), o.x - 3,
                             37, (k < 2 ? 90 : 80) + 6, 34);
    control(ui, c.frames[s]).colour = kFrame;
    c.options[s] =
        addControl(ui, c.panel, ControlKind::Button, o.name, o.x, 40, k < 2 ? 90 : 80, 28, o.caption);
    control(ui, c.options[s]).picture = k < 2 ? "uicattab" : "uicattoggle";
    // The handlers capture the context by reference, so it must outlive the controls. k is
    // captured by value so each button knows its own option.
    control(ui, c.options[s]).onClick = [&game, k] { pressOption(game, k); };
  }

  for (int k = 0; k < kCatalogueTiles; ++k) {
    const size_t s = static_cast<size_t>(k);
    const int x = kCatTileLeft + (k % 2) * kCatTileStepX, y = kCatTileTop + (k / 2) * kCatTileStepY;
    const ControlId tile = addControl(ui, c.panel, ControlKind::Tile, std::string("tile") + std::to_string(k),
                                      x, y, kCatTileWidth, kCatTileHeight);
    c.tiles[s] = tile;
    c.titles[s] = addControl(ui, tile, ControlKind::Label, std::string("lblCatTitle") + std::to_string(k), 14,
                             8, 272, 26);
    control(ui, c.titles[s]).textSize = 15;
    c.authors[s] = addControl(ui, tile, ControlKind::Label, std::string("lblCatAuthor") + std::to_string(k),
                              14, 36, 272, 20);
    control(ui, c.authors[s]).textSize = 10;
    c.ratings[s] = addControl(ui, tile, ControlKind::Label, std::string("lblCatRating") + std::to_string(k),
                              14, 66, 70, 20);
    control(ui, c.ratings[s]).textSize = 10;
    control(ui, c.ratings[s]).colour = rgb(90, 90, 120);
    c.difficulties[s] = addControl(ui, tile, ControlKind::Label,
                                   std::string("lblCatDifficulty") + std::to_string(k), 90, 66, 90, 20);
    control(ui, c.difficulties[s]).textSize = 10;
    control(ui, c.difficulties[s]).colour = rgb(90, 90, 120);
    // Each tile owns three result icons with global indexes 3k + j; for example, slot 2 holds
    // icons 6, 7 and 8. They stay hidden until showCataloguePage finds a result for them.
    for (int j = 0; j < 3; ++j) {
      const int n = 3 * k + j;
      const ControlId icon =
          addControl(ui, tile, ControlKind::Picture, std::string("pctResult") + std::to_string(n),
                     kCatTileWidth - 14 - (3 - j) * kResultStep, 69, kResultSize, kResultSize);
      control(ui, icon).visible = false;
      c.results[static_cast<size_t>(n)] = icon;
    }
    control(ui, tile).onHover = [&game, k] { hoverTile(game, k); };
    // The click goes through tileEntry, which showCataloguePage filled. A slot therefore opens
    // whatever entry the current page shows there.
    control(ui, tile).onClick = [&game, k] {
      sound(game, "mouse");
      openCatalogueLevel(game, k);
    };
    paintTile(game, k, false);
  }

  c.cmdCatPrev = addControl(ui, c.panel, ControlKind::Button, "cmdCatPrev", 20, 418, 100, 34, "Prev");
  c.cmdCatNext =
      addControl(ui, c.panel, ControlKind::Button, "cmdCatNext", kBrowserWidth - 120, 418, 100, 34, "Next");
  // Prev is refused on the first page, so pageoffset never goes below 0.
  control(ui, c.cmdCatPrev).onClick = [&game] {
    BrowserState& b = state(game);
    sound(game, "mouse");
    if (browserWaiting(game) || b.pageoffset < kCatalogueTiles) return;
    b.pageoffset = static_cast<int16_t>(b.pageoffset - kCatalogueTiles);
    showCataloguePage(game);
  };
  // The Next button's visibility is decided by showCataloguePage. This handler refuses only when
  // the offset has already passed the number of entries.
  control(ui, c.cmdCatNext).onClick = [&game] {
    BrowserState& b = state(game);
    sound(game, "mouse");
    if (browserWaiting(game) || b.pageoffset >= static_cast<int>(b.entries.size())) return;
    b.pageoffset = static_cast<int16_t>(b.pageoffset + kCatalogueTiles);
    showCataloguePage(game);
  };
  c.lblLoading = addControl(ui, c.panel, ControlKind::Label, "lblLoading", kBrowserWidth / 2 - 45, 424, 120,
                            24, kLoading);
  control(ui, c.lblLoading).textSize = 14;
  control(ui, c.lblLoading).visible = false;
  // Its caption, width and x are set again by showCataloguePage, depending on whether the server
  // was reachable.
  c.lblEmpty = addControl(ui, c.panel, ControlKind::Label, "lblCatEmpty", kBrowserWidth / 2 - 80, 220, 220,
                          24, kNoLevels);
  control(ui, c.lblEmpty).textSize = 14;
  control(ui, c.lblEmpty).visible = false;
}

// The answer for a level: written to the temp file (an empty or failed answer leaves the
// old one) and opened in play-edit, unless the player has left the screen meanwhile.
bool takeLevel(OnlineContext& game, const HttpResult& answer, ControlId screen,
               const std::string& recordName) {
  // Returns false with no message when the player has left user-made mode or closed the screen
  // that asked. A late answer is dropped silently.
  if (game.loop.mode != Mode::UserMade || !isShown(game.ui, screen)) return false;
  // A copy, so that marking an empty body as a failure does not change the caller's answer.
  HttpResult body = answer;
  if (body.body.empty()) body.ok = false;
  const fs::path file = downloadedLevel(game);
  if (!saveDownload(body, file)) {
    showMessage(game, "The level could not be downloaded. Please try again later.");
    return false;
  }
  // playLevel returns an empty string on success and a reason otherwise. With no callback set, the
  // load is reported as failed with a fixed reason.
  const std::string why =
      game.online.playLevel ? game.online.playLevel(file, recordName) : "nobody opens levels";
  if (!why.empty()) {
    showMessage(game, "The level could not be loaded: " + why);
    return false;
  }
  return true;
}

void takeCatalogueLevel(OnlineContext& game, const HttpResult& answer) {
  BrowserState& b = state(game);
  // pendingIndex was stored by openCatalogueLevel when the request was made. It is checked against
  // the entries again before use.
  const int i = b.pendingIndex;
  if (i < 0 || i >= static_cast<int>(b.entries.size())) return;
  // A copy of the entry, taken before takeLevel runs the playLevel callback.
  const CatalogueEntry entry = b.entries[static_cast<size_t>(i)];
  // The record under the level's name, so a completion keeps the best result there.
  if (!takeLevel(game, answer, controls(game).panel, entry.name)) return;
  // On success, onlinelevel holds the entry's id as text and onlineindex holds its place in
  // entries. offerVote and submitVotes read both of these.
  game.online.onlinelevel = std::to_string(entry.id);
  game.online.onlineindex = static_cast<int16_t>(i);
}

// ---- the vote ----

bool remembered(const OnlineContext& game, const char* section) {
  // Counts as not remembered when no voted callback is set.
  return game.online.voted && game.online.voted(section, game.online.onlinelevel);
}

void remember(OnlineContext& game, const char* section) {
  if (game.online.rememberVote) game.online.rememberVote(section, game.online.onlinelevel);
}

// The player's saved result file for that catalogue entry exists; its medals in `medals`.
bool savedResult(OnlineContext& game, int entry, std::array<int16_t, 3>& medals) {
  // Filled first so that a failed read leaves values outside 1..3, which showCataloguePage treats
  // as "no medal".
  medals.fill(-123);
  const BrowserState& b = state(game);
  if (entry < 0 || entry >= static_cast<int>(b.entries.size()) || !game.online.savedResult) return false;
  return game.online.savedResult(b.entries[static_cast<size_t>(entry)].name, medals);
}

bool hasSavedResult(OnlineContext& game) {
  // Checks the level just played. onlineindex is -1 for paged-list levels, so this is false for
  // them.
  std::array<int16_t, 3> medals{};
  return savedResult(game, game.online.onlineindex, medals);
}

void startVoteTimer(BrowserState& b) {
  b.voteTimerOn = true;
  // Only the start time is cleared. runBrowser records the clock at its next call, so the delay
  // counts from there.
  b.voteClockSet = false;
}

void lightRow(OnlineContext& game) {
  const BrowserState& b = state(game);
  BrowserControls& c = controls(game);
  // Stars below the vote are lit. For example, funvote 3 lights stars 0..2 ("uivotestar1") and
  // leaves 3..4 as "uivotestar0".
  for (int k = 0; k < 5; ++k)
    control(game.ui, c.fun[static_cast<size_t>(k)]).picture = k < b.funvote ? "uivotestar1" : "uivotestar0";
  // Difficulty pictures take the number k + 1 and a lit flag. For example, diffvote 2 gives
  // "uivotediff11", "uivotediff21" and "uivotediff30".
  for (int k = 0; k < 3; ++k)
    control(game.ui, c.diff[static_cast<size_t>(k)]).picture =
        std::string("uivotediff") + std::to_string(k + 1) + (k < b.diffvote ? "1" : "0");
}

void askQuestion(OnlineContext& game, bool difficulty) {
  BrowserState& b = state(game);
  BrowserControls& c = controls(game);
  b.askingDifficulty = difficulty;
  control(game.ui, c.lblQuestion).caption =
      difficulty ? "How difficult was it?" : "How much fun was this level?";
  // The two rows share one place on the panel; only the row being asked about is visible.
  setVisible(game.ui, c.funRow, !difficulty);
  setVisible(game.ui, c.diffRow, difficulty);
  lightRow(game);
}

void submitVotes(OnlineContext& game) {
  BrowserState& b = state(game);
  // voteUrl may give an empty string. In that case nothing is sent, though the votes are still
  // remembered below.
  const std::string url = voteUrl(game.online.server, game.online.onlinelevel, b.funvote, b.diffvote);
  // Remembered before the answer: a vote whose submission fails is not asked again.
  if (b.funvote > 0) remember(game, kFunVotes);
  if (b.diffvote > 0) remember(game, kDifficultyVotes);
  // The catalogue shows the player's fun vote at once, counted as the server counts it.
  const int i = game.online.onlineindex;
  // Only a catalogue level (onlineindex >= 0) has a local entry whose rating can be updated.
  if (b.funvote > 0 && i >= 0 && i < static_cast<int>(b.entries.size())) {
    float& rating = b.entries[static_cast<size_t>(i)].rating;
    rating = ratingWithVote(rating, b.funvote);
    const int16_t page = b.pageoffset;
    // Rebuilding zeroes pageoffset, so the page is restored right after so the player returns to
    // where they were.
    rebuildOrders(b);
    b.pageoffset = page;
  }
  setVisible(game.ui, controls(game).vote, false);
  // The vote goes first: the catalogue is read again only at its next opening, after it.
  if (!url.empty()) ask(game, ScreenRequest::Vote, url);
  returnToCatalogue(game);
  // Set only when a vote was sent, so the next openCatalogue reads the server's updated catalogue.
  if (!url.empty()) b.cataloguestale = true;
}

void pressFunRow(OnlineContext& game) {
  BrowserState& b = state(game);
  // Ignored while the difficulty question is showing, before the pointer has chosen a value
  // (funvote < 1), and while the timer runs.
  if (b.askingDifficulty || b.funvote < 1 || b.voteTimerOn) return;
  sound(game, "mouse");
  startVoteTimer(b);
  // Difficulty is asked only if it has not been voted on already and the player has a saved result
  // for this catalogue level. Otherwise the fun vote is sent on its own.
  if (remembered(game, kDifficultyVotes) || !hasSavedResult(game))
    submitVotes(game);
  else
    askQuestion(game, true);
}

void pressDifficultyRow(OnlineContext& game) {
  BrowserState& b = state(game);
  // Ignored unless the difficulty question is showing, a value has been chosen, and the timer has
  // run out.
  if (!b.askingDifficulty || b.diffvote < 1 || b.voteTimerOn) return;
  sound(game, "mouse");
  submitVotes(game);
}

// Closes the panel without remembering or sending anything, so the same questions can be asked
// after the next play.
void skipVote(OnlineContext& game) {
  setVisible(game.ui, controls(game).vote, false);
  returnToCatalogue(game);
  sound(game, "mouse");
}

void buildVotePanel(OnlineContext& game) {
  Ui& ui = game.ui;
  BrowserControls& c = controls(game);
  c.vote = addControl(ui, kNoControl, ControlKind::Panel, "vote", 0, 0, kVoteWidth, kVoteHeight,
                      "Rate this level");
  control(ui, c.vote).placement = Anchor::Centre;
  control(ui, c.vote).visible = false;
  control(ui, c.vote).modal = true;
  // Cancelling the modal panel behaves the same as pressing Skip.
  control(ui, c.vote).onCancel = [&game] { skipVote(game); };
  c.lblQuestion = addControl(ui, c.vote, ControlKind::Label, "lblVoteQuestion", 30, 36, 300, 24);
  control(ui, c.lblQuestion).textSize = 13;
  // Each row is a transparent strip holding its pictures, so the pointer's place along it
  // is read from the pictures' own boxes.
  c.funRow = addControl(ui, c.vote, ControlKind::Panel, "pnlFunVote", 0, kRowTop, kVoteWidth, kStarSize);
  control(ui, c.funRow).transparent = true;
  for (int k = 0; k < 5; ++k) {
    const ControlId star =
        addControl(ui, c.funRow, ControlKind::Picture, std::string("pctFun") + std::to_string(k + 1),
                   kFunLeft + k * kFunStep, 0, kStarSize, kStarSize);
    // Every star shares one handler. The value comes from where votePointer last saw the pointer,
    // not from which star was clicked.
    control(ui, star).onClick = [&game] { pressFunRow(game); };
    c.fun[static_cast<size_t>(k)] = star;
  }
  c.diffRow =
      addControl(ui, c.vote, ControlKind::Panel, "pnlDiffVote", 0, kRowTop, kVoteWidth, kStarSize + 24);
  control(ui, c.diffRow).transparent = true;
  // A caption sits under each difficulty picture, inside the taller difficulty strip.
  const char* words[3] = {"Easy", "Medium", "Hard"};
  for (int k = 0; k < 3; ++k) {
    const int x = kDiffLeft + k * kDiffStep;
    const ControlId d =
        addControl(ui, c.diffRow, ControlKind::Picture, std::string("pctDiff") + std::to_string(k + 1), x, 0,
                   kDiffWidth, kStarSize);
    control(ui, d).onClick = [&game] { pressDifficultyRow(game); };
    c.diff[static_cast<size_t>(k)] = d;
    addControl(ui, c.diffRow, ControlKind::Label, "", x + 14, kStarSize + 2, kDiffWidth, 20, words[k]);
  }
  c.cmdSkip =
      addControl(ui, c.vote, ControlKind::Button, "cmdSkip", kVoteWidth / 2 - 50, 156, 100, 36, "Skip");
  control(ui, c.cmdSkip).onClick = [&game] { skipVote(game); };
  // Sets the panel up for the fun question, so exactly one row is visible from the start.
  askQuestion(game, false);
}

// ---- the paged list ----

// A tile of the paged list in position `slot` (tile positions 100 units apart, the window
// showing kPagedRows of them from pagedScroll on).
void placePagedTile(OnlineContext& game, ControlId tile, int slot, bool used) {
  Control& t = control(game.ui, tile);
  const int row = slot - state(game).pagedScroll;
  // Centred across the panel: (720 - 460) / 2 = 130.
  t.x = (kPagedWidth - kPagedTileWidth) / 2;
  t.y = kPagedTop + row * kPagedStep;
  setVisible(game.ui, tile, used && row >= 0 && row < kPagedRows);
}

// Tiles are created on demand until index n exists, and are never removed. Tiles from a longer
// earlier page remain, and layoutPagedList hides them.
PagedTileControls& pagedTile(OnlineContext& game, size_t n) {
  Ui& ui = game.ui;
  BrowserControls& c = controls(game);
  while (c.pagedTiles.size() <= n) {
    PagedTileControls p;
    const int k = static_cast<int>(c.pagedTiles.size());
    p.tile = addControl(ui, c.paged, ControlKind::Tile, std::string("tilePaged") + std::to_string(k), 0, 0,
                        kPagedTileWidth, kPagedTileHeight);
    control(ui, p.tile).picture = "uipagedtile";
    control(ui, p.tile).visible = false;
    control(ui, p.tile).hint = "Click to download this level and play it";
    struct Text {
      int x, y;
      double size;
      Rgb dark, light;
    };
    const Rgb faint = rgb(240, 240, 255);
    // In order: title, author, rating, difficulty and date. This matches the order of the captions
    // that fillPagedTile writes.
    const Text texts[kPagedTexts] = {{15, 8, 22, rgb(20, 20, 50), rgb(200, 200, 255)},
                                     {15, 40, 8, rgb(60, 60, 80), faint},
                                     {300, 14, 8, rgb(90, 90, 100), faint},
                                     {270, 42, 8, rgb(90, 90, 100), faint},
                                     {345, 42, 8, rgb(90, 90, 100), faint}};
    for (int j = 0; j < kPagedTexts; ++j) {
      const Text& t = texts[j];
      // Label height is 1.6 times the text size, rounded. Size 22 gives 35 and size 8 gives 13.
      const int h = static_cast<int>(std::lround(t.size * 1.6));
      const int w = j == 0 ? 300 : j == 2 ? 30 : 120;
      for (int layer = 0; layer < 2; ++layer) {
        // Layer 0 is the light copy, offset by one unit and created first so it lies under the
        // dark one. Text j uses slots 2j (light) and 2j + 1 (dark).
        const ControlId l = addControl(ui, p.tile, ControlKind::Label, "", t.x + (layer == 0 ? 1 : 0),
                                       t.y + (layer == 0 ? 1 : 0), w, h);
        control(ui, l).textSize = t.size;
        control(ui, l).colour = layer == 0 ? t.light : t.dark;
        p.texts[static_cast<size_t>(2 * j + layer)] = l;
      }
    }
    for (int s = 0; s < 5; ++s) {
      const ControlId star =
          addControl(ui, p.tile, ControlKind::Picture, "", 330 + 14 * s, 14, kStarPixels, kStarPixels);
      p.stars[static_cast<size_t>(s)] = star;
    }
    // k is the tile's place in the reused tile list. The entry is looked up when the tile is
    // clicked, so it always belongs to the page currently shown, and an index beyond that page is
    // ignored.
    control(ui, p.tile).onClick = [&game, k] {
      const BrowserState& b = state(game);
      if (browserWaiting(game) || k >= static_cast<int>(b.paged.size())) return;
      const std::string file = b.paged[static_cast<size_t>(k)].file;
      // An entry with no file name cannot be downloaded, so the click does nothing.
      if (file.empty()) return;
      state(game).pendingFile = file;
      ask(game, ScreenRequest::PagedLevel, game.online.server + "fizzlevels/" + file);
    };
    c.pagedTiles.push_back(p);
  }
  return c.pagedTiles[n];
}

// The stars of a rating: star s full when rating > s + 1, the first that is not drawn
// full over the fraction |rating - s| of its width, the rest empty.
std::array<int, 5> starFills(float rating) {
  std::array<int, 5> fill{};
  bool partDone = false;
  for (int s = 0; s < 5; ++s) {
    if (rating > static_cast<float>(s + 1)) {
      fill[static_cast<size_t>(s)] = kStarPixels;
    } else if (!partDone) {
      partDone = true;
      const float part = std::min(1.0f, std::fabs(rating - static_cast<float>(s)));
      fill[static_cast<size_t>(s)] = static_cast<int>(std::lround(part * kStarPixels));
    }
  }
  return fill;
}

void fillPagedTile(OnlineContext& game, PagedTileControls& p, const PagedEntry& e) {
  Ui& ui = game.ui;
  std::string title = e.title, author = "Created by " + e.author,
              rating = std::string(" ") + ratingText(e.rating);
  const std::string texts[kPagedTexts] = {std::move(title), std::move(author), std::move(rating),
                                          e.difficultyText, " " + e.date};
  for (int j = 0; j < kPagedTexts; ++j)
    for (int layer = 0; layer < 2; ++layer)
      control(ui, p.texts[static_cast<size_t>(2 * j + layer)]).caption = texts[j];
  const auto fill = starFills(e.rating);
  for (int s = 0; s < 5; ++s)
    control(ui, p.stars[static_cast<size_t>(s)]).picture =
        std::string("uipstar") + std::to_string(fill[static_cast<size_t>(s)]);
}

// Places the tiles of the page shown: "Load previous..." first from the second page on,
// the levels, "Load more..." while pages follow.
void layoutPagedList(OnlineContext& game) {
  BrowserState& b = state(game);
  BrowserControls& c = controls(game);
  // For example, listpage 1, pagecount 3 and 10 entries gives prev and more both true, first = 1
  // and slots = 12. Previous is in slot 0, the levels in 1..10, and more in 11.
  const bool prev = b.listloaded && b.listpage > 0, more = b.listloaded && b.listpage < b.pagecount;
  const int first = prev ? 1 : 0;
  const int slots = first + static_cast<int>(b.paged.size()) + (more ? 1 : 0);
  // Keeps the window inside the slots. With four or fewer slots the only allowed scroll is 0.
  b.pagedScroll = std::clamp(b.pagedScroll, 0, std::max(0, slots - kPagedRows));
  placePagedTile(game, c.cmdLoadPrevious, 0, prev);
  for (size_t n = 0; n < c.pagedTiles.size(); ++n)
    placePagedTile(game, c.pagedTiles[n].tile, first + static_cast<int>(n), n < b.paged.size());
  placePagedTile(game, c.cmdLoadMore, first + static_cast<int>(b.paged.size()), more);
  setVisible(game.ui, c.cmdPagedUp, b.pagedScroll > 0);
  // Up shows while anything is above the window and Down while anything is below it; with 12 slots
  // and scroll 8, Down hides.
  setVisible(game.ui, c.cmdPagedDown, b.pagedScroll + kPagedRows < slots);
  // The options' values say which is chosen, as their frames show (traces read them).
  for (int k = 0; k < 5; ++k) {
    setVisible(game.ui, c.pagedFrames[static_cast<size_t>(k)], b.pagedOption == k);
    control(game.ui, c.pagedOptions[static_cast<size_t>(k)]).value = b.pagedOption == k ? 1 : 0;
  }
}

void showPagedPage(OnlineContext& game, std::string_view body) {
  BrowserState& b = state(game);
  BrowserControls& c = controls(game);
  // A failed read arrives as an empty body, which leaves the page with no entries and the list box
  // empty.
  b.paged = parsePagedList(body);
  std::vector<std::string> lines;
  for (size_t n = 0; n < b.paged.size(); ++n) {
    const PagedEntry& e = b.paged[n];
    // List box lines look like "Title - Author -- 4.5 / 5". Line n matches b.paged[n], which the
    // Load button relies on.
    std::string line = e.title;
    line += " - ";
    line += e.author;
    line += " -- ";
    line += ratingText(e.rating);
    line += " / 5";
    lines.push_back(std::move(line));
    fillPagedTile(game, pagedTile(game, n), e);
  }
  control(game.ui, c.lstPaged).items = std::move(lines);
  // The old selection and scroll are cleared, so Load cannot open an entry from the previous page.
  control(game.ui, c.lstPaged).value = -1;
  control(game.ui, c.lstPaged).scroll = 0;
  b.listloaded = true;
  b.pagedScroll = 0;
  layoutPagedList(game);
}

void takePagedLevel(OnlineContext& game, const HttpResult& answer) {
  // Copied before takeLevel, which may run the level.
  const std::string file = state(game).pendingFile;
  if (!takeLevel(game, answer, controls(game).paged, "")) return;
  // A paged level is identified by its file name. onlineindex -1 marks it as having no catalogue
  // entry, so hasSavedResult is false and submitVotes leaves local ratings alone.
  game.online.onlinelevel = file;
  game.online.onlineindex = -1;
  sound(game, "mouse");
}

void pressPagedOption(OnlineContext& game, int option) {
  BrowserState& b = state(game);
  sound(game, "mouse");
  if (browserWaiting(game)) return;
  // Pressing the chosen option again clears it, which sets pagedOption to -1. Either way the list
  // goes back to its first page.
  b.pagedOption = b.pagedOption == option ? -1 : option;
  b.listpage = 0;
  refreshPagedList(game);
}

void buildPagedList(OnlineContext& game) {
  Ui& ui = game.ui;
  BrowserControls& c = controls(game);
  c.paged = addControl(ui, kNoControl, ControlKind::Panel, "pagedlist", 0, 0, kPagedWidth, kPagedHeight,
                       "Player Levels");
  control(ui, c.paged).placement = Anchor::Centre;
  control(ui, c.paged).visible = false;
  struct Option {
    const char* name;
    const char* caption;
  };
  const Option options[5] = {{"optPagedEasy", "Easy"},
                             {"optPagedMedium", "Medium"},
                             {"optPagedHard", "Hard"},
                             {"optPagedPopular", "Popular"},
                             {"optPagedUpcoming", "Upcoming"}};
  for (int k = 0; k < 5; ++k) {
    const size_t s = static_cast<size_t>(k);
    // Option k is at x = 40 + 130k; the fifth spans 560..670 inside the 720-wide panel.
    const int x = 40 + k * 130, w = 110;
    c.pagedFrames[s] = addControl(ui, c.paged, ControlKind::Picture, "", x - 3, 35, w + 6, 34);
    control(ui, c.pagedFrames[s]).colour = kFrame;
    control(ui, c.pagedFrames[s]).visible = false;
    c.pagedOptions[s] =
        addControl(ui, c.paged, ControlKind::Button, options[k].name, x, 38, w, 28, options[k].caption);
    control(ui, c.pagedOptions[s]).picture = "uipagedopt";
    control(ui, c.pagedOptions[s]).onClick = [&game, k] { pressPagedOption(game, k); };
  }
  // Makes a tile-shaped button with one centred caption. It is used for the Load previous and Load
  // more slots that layoutPagedList places.
  const auto wordTile = [&](ControlId& id, const char* name, const char* caption) {
    id = addControl(ui, c.paged, ControlKind::Tile, name, 0, 0, kPagedTileWidth, kPagedTileHeight);
    control(ui, id).picture = "uipagedtile";
    control(ui, id).visible = false;
    const ControlId l = addControl(ui, id, ControlKind::Label, "", 150, 30, 200, 32, caption);
    control(ui, l).textSize = 18;
    control(ui, l).colour = rgb(20, 20, 50);
  };
  wordTile(c.cmdLoadPrevious, "cmdLoadPrevious", "Load previous...");
  control(ui, c.cmdLoadPrevious).onClick = [&game] {
    BrowserState& b = state(game);
    // Refused on the first page, so listpage never goes below 0.
    if (browserWaiting(game) || b.listpage <= 0) return;
    b.listpage = static_cast<int16_t>(b.listpage - 1);
    refreshPagedList(game);
  };
  wordTile(c.cmdLoadMore, "cmdLoadMore", "Load more...");
  control(ui, c.cmdLoadMore).onClick = [&game] {
    BrowserState& b = state(game);
    if (browserWaiting(game)) return;
    // Capped so the page number still fits the int16_t field.
    b.listpage = static_cast<int16_t>(std::min(32767, b.listpage + 1));
    refreshPagedList(game);
  };
  // The arrows sit 14 units right of the tiles: (720 + 460) / 2 + 14 = 604.
  const int arrowX = (kPagedWidth + kPagedTileWidth) / 2 + 14;
  c.cmdPagedUp = addControl(ui, c.paged, ControlKind::Button, "cmdPagedUp", arrowX, kPagedTop, 60, 30, "Up");
  // Down lines up with the bottom of the window: 80 + 400 - 38 = 442.
  c.cmdPagedDown = addControl(ui, c.paged, ControlKind::Button, "cmdPagedDown", arrowX,
                              kPagedTop + kPagedRows * kPagedStep - 38, 60, 30, "Down");
  for (const ControlId id : {c.cmdPagedUp, c.cmdPagedDown}) control(ui, id).visible = false;
  // The arrows move by a whole window. layoutPagedList clamps the result, so repeated presses stop
  // at the ends.
  control(ui, c.cmdPagedUp).onClick = [&game] {
    state(game).pagedScroll -= kPagedRows;
    layoutPagedList(game);
  };
  control(ui, c.cmdPagedDown).onClick = [&game] {
    state(game).pagedScroll += kPagedRows;
    layoutPagedList(game);
  };
  c.lstPaged = addControl(ui, c.paged, ControlKind::ListBox, "lstPaged", 20,
                          kPagedTop + kPagedRows * kPagedStep + 4, 560, 72);
  c.cmdLoad = addControl(ui, c.paged, ControlKind::Button, "cmdLoad", 600,
                         kPagedTop + kPagedRows * kPagedStep + 4, 100, 34, "Load");
  // Opens the entry selected in the list box and sends the same request a tile click does. Nothing
  // happens with no selection (value -1).
  control(ui, c.cmdLoad).onClick = [&game] {
    const BrowserState& b = state(game);
    const int line = control(game.ui, controls(game).lstPaged).value;
    if (browserWaiting(game) || line < 0 || line >= static_cast<int>(b.paged.size())) return;
    state(game).pendingFile = b.paged[static_cast<size_t>(line)].file;
    ask(game, ScreenRequest::PagedLevel, game.online.server + "fizzlevels/" + state(game).pendingFile);
  };
  c.lblPagedLoading = addControl(ui, c.paged, ControlKind::Label, "lblPagedLoading", 600,
                                 kPagedTop + kPagedRows * kPagedStep + 44, 110, 24, kLoading);
  control(ui, c.lblPagedLoading).textSize = 14;
  control(ui, c.lblPagedLoading).visible = false;
}

}  // namespace

// ---- what the rest of the game calls ----

bool browserWaiting(const OnlineContext& game) { return game.online.browser.waiting != ScreenRequest::None; }

// Creates all three screens hidden. Must run before the other entry points, which use the control
// ids it stores.
void buildBrowser(OnlineContext& game) {
  buildCatalogue(game);
  buildVotePanel(game);
  buildPagedList(game);
}

void openCatalogue(OnlineContext& game) {
  BrowserState& b = state(game);
  const BrowserControls& c = controls(game);
  bringToFront(game.ui, c.panel);
  setVisible(game.ui, c.panel, true);
  // Read once per run, and again after the player's vote or upload changed it.
  if ((!b.catalogueloaded || b.cataloguestale) && !browserWaiting(game)) {
    // Marked loaded when the request is sent, not when it answers, so reopening the screen does
    // not ask twice.
    b.catalogueloaded = true;
    b.cataloguestale = false;
    ask(game, ScreenRequest::Catalogue, game.online.server + "fizzup/index.php");
  }
  // Shows the entries already held at once; a fresh answer redraws the page when it arrives.
  showCataloguePage(game);
}

void returnToCatalogue(OnlineContext& game) {
  // Clearing onlinelevel means a later offerVote does not ask about the same level again.
  game.online.onlinelevel.clear();
  if (game.online.showPlayerLevels) game.online.showPlayerLevels(false);
}

void showCataloguePage(OnlineContext& game) {
  BrowserState& b = state(game);
  BrowserControls& c = controls(game);
  Ui& ui = game.ui;
  if (c.panel == kNoControl) return;
  for (int k = 0; k < 5; ++k) {
    // The frame and value of each option show the current sort mode for the tabs and the filter
    // flags for the toggles.
    const bool on = k == kRecent    ? b.sortmode == 1
                    : k == kPopular ? b.sortmode == 0
                    : k == kEasy    ? b.filter.easy
                    : k == kMedium  ? b.filter.medium
                                    : b.filter.hard;
    setVisible(ui, c.frames[static_cast<size_t>(k)], on);
    control(ui, c.options[static_cast<size_t>(k)]).value = on ? 1 : 0;  // as the frame shows it
  }
  setVisible(ui, c.cmdCatPrev, b.pageoffset >= kCatalogueTiles);
  // Next stays visible only when every slot on the page is filled. The first empty slot hides it.
  bool next = true;
  const std::vector<int16_t>& order = currentOrder(b);
  for (int k = 0; k < kCatalogueTiles; ++k) {
    const size_t s = static_cast<size_t>(k);
    const size_t at = static_cast<size_t>(b.pageoffset + k);
    const int i = at < order.size() ? order[at] : -1;
    // tileEntry maps each slot to an entry index, or -1 for an empty slot. openCatalogueLevel
    // reads this map.
    b.tileEntry[s] = static_cast<int16_t>(i);
    if (i < 0 || i >= static_cast<int>(b.entries.size())) {
      setVisible(ui, c.tiles[s], false);
      next = false;
      continue;
    }
    const CatalogueEntry& e = b.entries[static_cast<size_t>(i)];
    setVisible(ui, c.tiles[s], true);
    control(ui, c.titles[s]).caption = e.name;
    control(ui, c.authors[s]).caption = "by " + e.author;
    control(ui, c.ratings[s]).caption = ratingText(e.rating);
    control(ui, c.difficulties[s]).caption = e.difficulty;
    // The player's results on this level, read by its name.
    std::array<int16_t, 3> grades{};
    savedResult(game, i, grades);
    for (int j = 0; j < 3; ++j) {
      const ControlId icon = c.results[static_cast<size_t>(3 * k + j)];
      const int16_t g = grades[static_cast<size_t>(j)];
      // Only grades 1..3 show a medal. Values left at 0 or -123 hide the icon.
      const bool has = g >= 1 && g <= 3;
      if (has) control(ui, icon).picture = medalPicture(g);
      setVisible(ui, icon, has);
    }
    paintTile(game, k, false);
  }
  b.hoveredTile = -1;
  setVisible(ui, c.cmdCatNext, next);
  // An empty page says why: nothing on the server matches, or the server was not there.
  Control& empty = control(ui, c.lblEmpty);
  empty.caption = b.catalogueUnreachable ? kUnreachable : kNoLevels;
  empty.w = b.catalogueUnreachable ? 340 : 220;
  empty.x = kBrowserWidth / 2 - (b.catalogueUnreachable ? 150 : 80);
  // The empty label is hidden while a request is pending, so it does not flash before the
  // catalogue arrives.
  setVisible(ui, c.lblEmpty, order.empty() && !browserWaiting(game));
  showLoading(game);
}

void openCatalogueLevel(OnlineContext& game, int slot) {
  BrowserState& b = state(game);
  // The slot goes through tileEntry from the last drawn page. Empty slots (-1) and slots out of
  // range are ignored.
  if (browserWaiting(game) || slot < 0 || slot >= kCatalogueTiles) return;
  const int i = b.tileEntry[static_cast<size_t>(slot)];
  if (i < 0 || i >= static_cast<int>(b.entries.size())) return;
  // Remembered for takeCatalogueLevel, which reads it when the level's answer arrives.
  b.pendingIndex = static_cast<int16_t>(i);
  ask(game, ScreenRequest::Level,
      catalogueLevelUrl(game.online.server, b.entries[static_cast<size_t>(i)].name));
}

void offerVote(OnlineContext& game) {
  BrowserState& b = state(game);
  const std::string& level = game.online.onlinelevel;
  // No level, or one recorded as "-1", skips the vote and leaves onlinelevel as it is.
  if (level.empty() || level == "-1") return;
  b.funvote = 0;
  b.diffvote = 0;
  enum class Ask { Nothing, Fun, Difficulty } question = Ask::Fun;
  // If fun has not been voted on yet, it is asked first. If it has, difficulty is asked only when
  // it is still open and a saved result exists for the level; otherwise nothing is asked.
  if (remembered(game, kFunVotes))
    question = !remembered(game, kDifficultyVotes) && hasSavedResult(game) ? Ask::Difficulty : Ask::Nothing;
  // When playhundreds is below 10, nothing is asked and the code goes straight back to the
  // catalogue.
  if (game.loop.playhundreds < 10) question = Ask::Nothing;
  if (question == Ask::Nothing) {
    returnToCatalogue(game);
    return;
  }
  const BrowserControls& c = controls(game);
  // Starts the delay before either row accepts a press, so the click that ended play is not read
  // as a vote.
  startVoteTimer(b);
  askQuestion(game, question == Ask::Difficulty);
  setVisible(game.ui, c.mainMenu, false);
  bringToFront(game.ui, c.vote);
  setVisible(game.ui, c.vote, true);
  // Lays out the panels again at the current draw size so the centred panel is placed correctly.
  layoutPanels(game.ui, game.view.drawwidth, game.view.drawheight);
}

bool voteShown(const OnlineContext& game) {
  // False before buildBrowser has run, when the vote id is still kNoControl.
  const ControlId v = game.online.bc.vote;
  return v != kNoControl && isShown(game.ui, v);
}

void votePointer(OnlineContext& game, int x, int y) {
  if (!voteShown(game)) return;
  BrowserState& b = state(game);
  BrowserControls& c = controls(game);
  const bool difficulty = b.askingDifficulty;
  const int count = difficulty ? 3 : 5;
  const auto box = [&](int k) {
    return screenBox(game.ui, difficulty ? c.diff[static_cast<size_t>(k)] : c.fun[static_cast<size_t>(k)]);
  };
  const UiBox first = box(0), last = box(count - 1);
  // The pointer must be within the height of the first picture and between its left edge and the
  // right edge of the last picture. Otherwise the vote stays as it is.
  if (y < first.y || y >= first.y + first.h || x < first.x || x >= last.x + last.w) return;
  int value = 0;
  // The value is the number of pictures whose left edge lies left of the pointer. For example, a
  // pointer 50 units past the first star's left edge gives 2, and a pointer in the gap after a
  // star still counts as that star.
  for (int k = 0; k < count; ++k)
    if (box(k).x < x) value = k + 1;
  if (value < 1) return;
  int16_t& vote = difficulty ? b.diffvote : b.funvote;
  // The sound and repaint happen only when the value changes.
  if (vote == value) return;
  vote = static_cast<int16_t>(value);
  lightRow(game);
  sound(game, "mouse2");
}

void refreshPagedList(OnlineContext& game) {
  BrowserState& b = state(game);
  if (browserWaiting(game)) return;
  control(game.ui, controls(game).lstPaged).items.clear();
  control(game.ui, controls(game).lstPaged).value = -1;
  // Easy, medium and hard pick a suffix. Popular, upcoming and no option use the plain lists.
  b.pendingSuffix = b.pagedOption == kPagedEasy     ? "_easy"
                    : b.pagedOption == kPagedMedium ? "_medium"
                    : b.pagedOption == kPagedHard   ? "_hard"
                                                    : "";
  // Only the page count is asked here. When it arrives, runBrowser asks for the page with the same
  // suffix.
  ask(game, ScreenRequest::PageCount, game.online.server + "fizzlevels/recent" + b.pendingSuffix + ".txt");
  layoutPagedList(game);
}

void runBrowser(OnlineContext& game, uint32_t now) {
  BrowserState& b = state(game);
  if (b.voteTimerOn) {
    if (!b.voteClockSet) {
      b.voteClockSet = true;
      b.voteTimerStart = now;
    } else if (now - b.voteTimerStart >= kVoteTimerMs) {
      b.voteTimerOn = false;
      // The menu button stays away while the panel asks (it would leave the vote half done).
      if (voteShown(game)) setVisible(game.ui, controls(game).menuButton, false);
    }
  }
  // Nothing has arrived yet, so only the timer has run this frame.
  std::optional<HttpResult> answer = takeAnswer(game.online, Asker::Screens);
  if (!answer) return;
  const ScreenRequest what = b.waiting;
  // Cleared before dispatch, so a reader can send the next request, as the page-count answer does.
  b.waiting = ScreenRequest::None;
  showLoading(game);
  switch (what) {
    case ScreenRequest::Catalogue: {
      // A second read keeps the page the player was on while it still exists.
      const int16_t page = b.pageoffset;
      // A failed read leaves no entries and makes the empty label say the server could not be
      // reached.
      b.catalogueUnreachable = !answer->ok;
      b.entries = parseCatalogue(answer->ok ? answer->body : std::string());
      rebuildOrders(b);
      // The saved page is kept only while it still starts inside the new order. Otherwise the page
      // stays at 0, where rebuildOrders put it.
      if (page < static_cast<int>(currentOrder(b).size())) b.pageoffset = page;
      showCataloguePage(game);
      break;
    }
    case ScreenRequest::Level:
      takeCatalogueLevel(game, *answer);
      break;
    case ScreenRequest::PageCount: {
      // Line breaks and surrounding spaces are removed, then the body is read as a number in
      // 0..32767. An unreadable or failed answer keeps the old pagecount, and the page is asked
      // for anyway.
      const auto count =
          parseInteger(trimSpaces(replaceAll(replaceAll(answer->body, "\r", ""), "\n", "")), 0, 32767);
      if (answer->ok && count) b.pagecount = static_cast<int16_t>(*count);
      // The easy, medium and hard options use the recent list together with their suffix.
      const char* sort = b.pagedOption == kPagedUpcoming  ? "upcoming"
                         : b.pagedOption == kPagedPopular ? "rated"
                                                          : "recent";
      ask(game, ScreenRequest::Page, pagedListUrl(game.online.server, sort, b.listpage, b.pendingSuffix));
      break;
    }
    case ScreenRequest::Page:
      // A failed page is shown as an empty list and still marks the list as loaded.
      showPagedPage(game, answer->ok ? std::string_view(answer->body) : std::string_view());
      break;
    case ScreenRequest::PagedLevel:
      takePagedLevel(game, *answer);
      break;
    // The vote's answer is not read; the local rating was already updated when the vote was sent.
    case ScreenRequest::Vote:
    case ScreenRequest::None:
      break;
  }
  // A screen opened while another request held the line asks now.
  const BrowserControls& c = controls(game);
  // A screen opened while another request was pending asks now. Only one screen does so per
  // answer, because each ask sets waiting again.
  if (browserWaiting(game)) return;
  if (!b.catalogueloaded && isShown(game.ui, c.panel))
    openCatalogue(game);
  else if (!b.listloaded && isShown(game.ui, c.paged))
    refreshPagedList(game);
}

}  // namespace fizz
