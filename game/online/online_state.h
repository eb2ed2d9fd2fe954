// The online subsystem's state (`online`): the server's address, the request in flight,
// the news and version check, the catalogue identity of a downloaded level; and
// OnlineContext, the game as the online subsystem sees it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/catalogue.h"
#include "online/http_client.h"
#include "ui/ui.h"

namespace fizz {

// This build's version number: the update check compares the server's with it, the build
// writes it into the game folder as "version.txt" for the updater, the settings panel
// shows it.
constexpr int kGameVersion = 15;
// The level server when neither the setting "server" nor FIZZMARSH_SERVER names one.
constexpr const char* kDefaultServer = "http://levels.fizzmarsh.net/";

// The start-up check's steps: the version, the update's description, the news.
enum class NewsStep : uint8_t { Idle, Version, UpdateInfo, News, Done };

// Who a request of the one line is for: each answer reaches whoever asked.
enum class Asker : uint8_t { None, News, Screens };
struct QueuedRequest {
  Asker who = Asker::None;
  std::string url;
};

// What the player-level screens wait for (one request at a time, on the line above).
enum class ScreenRequest : uint8_t { None, Catalogue, Level, Vote, PageCount, Page, PagedLevel };

constexpr int kCatalogueTiles = 6;

// Control ids not made yet.
template <size_t N>
constexpr std::array<ControlId, N> unmadeControls() {
  std::array<ControlId, N> ids{};
  ids.fill(kNoControl);
  return ids;
}

// One tile of the paged list: its texts (each a light copy under a dark one) and stars.
struct PagedTileControls {
  ControlId tile = kNoControl;
  std::array<ControlId, 10> texts = unmadeControls<10>();  // light, dark; title, author, rating, difficulty, date
  std::array<ControlId, 5> stars = unmadeControls<5>();
};

// The catalogue screen ("browser"), the vote panel ("vote") and the paged list ("pagedlist").
struct BrowserControls {
  ControlId mainMenu = kNoControl, menuButton = kNoControl;  // the shell's, which the screens hide
  ControlId panel = kNoControl, lblLoading = kNoControl, lblEmpty = kNoControl;
  std::array<ControlId, kCatalogueTiles> tiles = unmadeControls<kCatalogueTiles>(), titles = tiles, authors = tiles,
                                         ratings = tiles, difficulties = tiles;
  std::array<ControlId, 3 * kCatalogueTiles> results = unmadeControls<3 * kCatalogueTiles>();  // 3k, 3k + 1, 3k + 2 for tile k
  ControlId cmdCatNext = kNoControl, cmdCatPrev = kNoControl;
  // Recent, Popular, Easy, Medium, Hard, each with its frame behind it.
  std::array<ControlId, 5> options = unmadeControls<5>(), frames = options;

  ControlId vote = kNoControl, lblQuestion = kNoControl, funRow = kNoControl, diffRow = kNoControl,
            cmdSkip = kNoControl;
  std::array<ControlId, 5> fun = unmadeControls<5>();
  std::array<ControlId, 3> diff = unmadeControls<3>();

  ControlId paged = kNoControl, lstPaged = kNoControl, cmdLoad = kNoControl, lblPagedLoading = kNoControl,
            cmdLoadPrevious = kNoControl, cmdLoadMore = kNoControl, cmdPagedUp = kNoControl, cmdPagedDown = kNoControl;
  // Easy, Medium, Hard, Popular, Upcoming: one or none chosen (none: every level, recent first).
  std::array<ControlId, 5> pagedOptions = unmadeControls<5>(), pagedFrames = pagedOptions;
  std::vector<PagedTileControls> pagedTiles;  // one per record of the page; made as needed, never removed
};

struct BrowserState {
  // The catalogue.
  bool catalogueloaded = false;
  bool catalogueUnreachable = false;  // the one read of this run failed
  bool cataloguestale = false;     // a vote or an upload changed the server's catalogue since it
                                   // was read: the next opening of the screen reads it again
  std::vector<CatalogueEntry> entries;
  std::vector<int16_t> recentorder, popularorder;
  int16_t sortmode = 0;            // 1 recent, 0 popular
  CatalogueFilter filter;          // showeasy, showmedium, showhard
  int16_t pageoffset = 0;          // a multiple of 6
  std::array<int16_t, kCatalogueTiles> tileEntry{-1, -1, -1, -1, -1, -1};
  int hoveredTile = -1;

  // The vote.
  int16_t funvote = 0, diffvote = 0;
  bool askingDifficulty = false;
  bool voteTimerOn = false, voteClockSet = false;
  uint32_t voteTimerStart = 0;

  // The paged list.
  int16_t listpage = 0, pagecount = 0;
  bool listloaded = false;
  int pagedOption = -1;            // index into pagedOptions, -1 none
  std::vector<PagedEntry> paged;
  int pagedScroll = 0;             // the first tile position shown

  // The request in flight.
  ScreenRequest waiting = ScreenRequest::None;
  int16_t pendingIndex = -1;       // the catalogue entry being downloaded
  std::string pendingFile;         // the paged-list file being downloaded
  std::string pendingSuffix;       // the paged list's suffix between its two requests
};

// The level upload in flight (online/upload.h): its own request, apart from the line the
// catalogue and the news share, so an author never waits behind them.
struct UploadState {
  std::unique_ptr<HttpRequests> request = std::make_unique<HttpRequests>();
  // The server reads and checks the whole map before it answers, on a line that may be
  // slow: a longer silence is allowed than for the small answers (tests shorten them).
  HttpLimits limits{5000, 20000, 120000};
  bool running = false;
  std::string title;  // the level's title, for the progress line and the answer
};

struct OnlineState {
  std::string onlinelevel;         // the player level being played: the catalogue id as text or the
                                   // paged list's file; "" (or "-1") = none; cleared by every map load
  int16_t onlineindex = -1;        // its catalogue index
  std::string server = kDefaultServer;  // the base address, ending in "/"
  std::string home = kDefaultServer;    // shown in the ticker when there is no news
  std::unique_ptr<HttpRequests> requests = std::make_unique<HttpRequests>();
  HttpLimits limits;               // the game's own; tests shorten them
  NewsStep newsStep = NewsStep::Idle;
  bool developer = false;          // the developer setting: the ticker shows the home address
  ControlId updatePanel = kNoControl, txtupd = kNoControl, cmdUpdate = kNoControl, lblUpdClose = kNoControl;
  std::function<void()> startUpdater;  // the shell's: starts update/update and ends the game

  // The one request line: `asker` owns the request in flight (or the answer not yet
  // taken); the others wait in `queue`, in order.
  Asker asker = Asker::None;
  std::deque<QueuedRequest> queue;

  BrowserState browser;
  BrowserControls bc;
  UploadState upload;

  // What the player-level screens ask of the shell, which owns modes, loading, the
  // records and the settings store (set by the shell).
  // Loads the downloaded level into play-edit with the record of that name ("" keeps
  // none); "" when it was opened, else why not.
  std::function<std::string(const std::filesystem::path& file, const std::string& recordName)> playLevel;
  // The catalogue (false) or the paged list (true), in mode "usermade".
  std::function<void(bool pagedList)> showPlayerLevels;
  // The player's saved record of that name exists; its time, entities and efficiency
  // medals (kNoResult when none).
  std::function<bool(const std::string& recordName, std::array<int16_t, 3>& medals)> savedResult;
  // The vote memory: "1" under section and key once voted.
  std::function<bool(const char* section, const std::string& key)> voted;
  std::function<void(const char* section, const std::string& key)> rememberVote;
};

struct OnlineContext : virtual UiContext {
  OnlineState online;
};

// Asks the server for url on behalf of who: at once when the line is free, else after
// the requests already waiting.
inline void askServer(OnlineState& o, Asker who, std::string url) {
  if (o.asker == Asker::None && o.requests->start(url, o.limits)) {
    o.asker = who;
    return;
  }
  o.queue.push_back({who, std::move(url)});
}

// The answer to who's request once it has come; the line then serves the next in queue.
inline std::optional<HttpResult> takeAnswer(OnlineState& o, Asker who) {
  if (o.asker != who) return std::nullopt;
  std::optional<HttpResult> answer = o.requests->take();
  if (!answer) return std::nullopt;
  o.asker = Asker::None;
  while (!o.queue.empty()) {
    QueuedRequest next = std::move(o.queue.front());
    o.queue.pop_front();
    if (o.requests->start(next.url, o.limits)) {
      o.asker = next.who;
      break;
    }
  }
  return answer;
}

}  // namespace fizz
