// The player-level screens through the window's own loop against a loopback server: the
// catalogue's orders, filters and pages, opening a level, the vote and its memory, the
// paged list, and the one request line shared with the news check.
#include "online/browser.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "../support/loopback_server.h"
#include "../support/test_support.h"
#include "../support/window_session.h"
#include "game.h"
#include "online/news.h"
#include "shell/fake_host.h"
#include "shell/frame_loop.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "ui/ui.h"

namespace fizz {
namespace {

using test::SilentServer;
using test::TempDir;

// Two entries, each followed by "<br>": id 3 easy 4.5 (a name with a space), id 7 hard 2.
constexpr const char* kTwoEntries =
    "3 : Bubble Run : ann : 4.5 : easy<br>\r\n7 : Steel Maze : bob : 2 : hard<br>\r\n";
constexpr const char* kLevelPath = "fizzup/upload/Bubble%20Run.physm";

std::string levelText() { return test::readFile(std::filesystem::path(FIZZ_TEST_DATA) / "spout_only.physm"); }

class Browser : public ::testing::Test {
 protected:
  void boot(std::map<std::string, std::string> bodies) {
    server = std::make_unique<test::LoopbackServer>(std::move(bodies));
    test::bootWindow(dir.path(), 1280, 800, game, host, store, true);
    settle();    // the start-up check, against the test environment's closed port
    game->online.server = server->base();
    game->online.limits.connectMs = 1000;
    game->online.limits.idleMs = 400;
    game->online.limits.totalMs = 2000;
  }

  void turns(int n) { test::runTurns(*game, *host, n); }
  // Turns until every request has been answered and taken.
  void settle() {
    for (int i = 0; i < 40; ++i) {
      game->online.requests->wait(5000);
      turns(1);
      const OnlineState& o = game->online;
      if (o.asker == Asker::None && o.queue.empty() && !browserWaiting(*game)) return;
    }
    ADD_FAILURE() << "the requests never ended";
  }

  const BrowserControls& bc() { return game->online.bc; }
  bool shown(ControlId id) { return isShown(game->ui, id); }
  std::string caption(ControlId id) { return control(game->ui, id).caption; }
  void event(InputEvent::Type type, int x, int y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = kLeftButton;
    host->queued.push_back(e);
  }
  void moveTo(int x, int y) {
    event(InputEvent::Type::MouseMove, x, y);
    turns(1);
  }
  void click(ControlId id) {
    ASSERT_TRUE(shown(id)) << control(game->ui, id).name;
    const UiBox b = screenBox(game->ui, id);
    event(InputEvent::Type::MouseMove, b.x + b.w / 2, b.y + b.h / 2);
    event(InputEvent::Type::MouseDown, b.x + b.w / 2, b.y + b.h / 2);
    event(InputEvent::Type::MouseUp, b.x + b.w / 2, b.y + b.h / 2);
    turns(1);
  }
  void click(const char* name) { click(findControl(game->ui, name)); }
  void openCatalogueScreen() {
    click("cmdPlayerLevels");
    settle();
  }
  // The titles of the tiles shown, in slot order.
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (int k = 0; k < kCatalogueTiles; ++k)
      if (shown(bc().tiles[static_cast<size_t>(k)]))
        out.push_back(caption(bc().titles[static_cast<size_t>(k)]));
    return out;
  }
  size_t asked(const std::string& path) {
    const auto paths = server->paths();
    return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
  }
  // Opens the catalogue's first tile and plays it for `hundreds` hundreds of frames.
  void playFirstTile(int hundreds) {
    click(bc().tiles[0]);
    settle();
    ASSERT_EQ(game->loop.mode, Mode::GameEdit);
    game->loop.playhundreds = static_cast<int16_t>(hundreds);
  }
  void leaveLevel() {
    click("cmdMenu");
    settle();
  }
  // Moves onto the star (or difficulty box) and clicks it.
  void vote(ControlId star) {
    const UiBox b = screenBox(game->ui, star);
    moveTo(b.x + b.w / 2, b.y + b.h / 2);
    turns(5);  // the vote timer's 50 ms
    click(star);
    settle();
  }

  TempDir dir;
  std::unique_ptr<test::LoopbackServer> server;
  std::unique_ptr<Game> game;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<SettingsStore> store;
};

TEST_F(Browser, TheCatalogueShowsItsOrdersAndFiltersAndIsReadOncePerRun) {
  boot({{"fizzup/index.php", kTwoEntries}});
  openCatalogueScreen();
  EXPECT_EQ(game->loop.mode, Mode::UserMade);
  EXPECT_TRUE(shown(bc().panel));
  EXPECT_TRUE(shown(game->screens.c.menuButton));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Bubble Run", "Steel Maze"}));  // popular at start
  EXPECT_EQ(caption(bc().authors[0]), "by ann");
  EXPECT_EQ(caption(bc().ratings[0]), "4.5");
  EXPECT_EQ(caption(bc().difficulties[1]), "hard");
  EXPECT_FALSE(shown(bc().cmdCatNext));
  EXPECT_FALSE(shown(bc().cmdCatPrev));
  EXPECT_FALSE(shown(bc().frames[0]));  // Recent
  EXPECT_TRUE(shown(bc().frames[1]));   // Popular
  EXPECT_EQ(control(game->ui, bc().options[1]).value, 1);

  click(bc().options[0]);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Steel Maze", "Bubble Run"}));
  EXPECT_TRUE(shown(bc().frames[0]));
  EXPECT_FALSE(shown(bc().frames[1]));
  click(bc().options[4]);  // Hard off
  EXPECT_EQ(titles(), (std::vector<std::string>{"Bubble Run"}));
  EXPECT_FALSE(shown(bc().frames[4]));
  EXPECT_EQ(control(game->ui, bc().options[4]).value, 0);

  // Back to the menu and in again: the same entries, filter and sort, no second read.
  click("cmdMenu");
  openCatalogueScreen();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Bubble Run"}));
  EXPECT_EQ(game->online.browser.sortmode, 1);
  EXPECT_EQ(asked("fizzup/index.php"), 1u);
}

TEST_F(Browser, AnEmptyCatalogueSaysWhetherTheServerWasThere) {
  boot({{"fizzup/index.php", ""}});
  openCatalogueScreen();
  EXPECT_TRUE(shown(bc().lblEmpty));
  EXPECT_EQ(caption(bc().lblEmpty), "No levels to show.");

  // Read once per run: a server that did not answer is named until the next start.
  game->online.browser.catalogueloaded = false;
  game->online.server = "http://127.0.0.1:9/";
  click("cmdMenu");
  openCatalogueScreen();
  EXPECT_TRUE(shown(bc().lblEmpty));
  EXPECT_EQ(caption(bc().lblEmpty), "The level server could not be reached.");
}

TEST_F(Browser, PrevAndNextFollowThePage) {
  std::string body;
  for (int i = 1; i <= 13; ++i) {  // L1 rated highest, L13 lowest
    const std::string n = std::to_string(i);
    body += n + " : L" + n + " : a : " + std::to_string(20 - i) + " : easy<br>";
  }
  boot({{"fizzup/index.php", body}});
  openCatalogueScreen();
  struct Step {
    ControlId press;  // kNoControl: the first page
    size_t tiles;
    bool prev, next;
    const char* first;
  };
  const Step steps[] = {{kNoControl, 6, false, true, "L1"},
                        {bc().cmdCatNext, 6, true, true, "L7"},
                        {bc().cmdCatNext, 1, true, false, "L13"},
                        {bc().cmdCatPrev, 6, true, true, "L7"}};
  for (const Step& s : steps) {
    if (s.press != kNoControl) click(s.press);
    const auto t = titles();
    ASSERT_EQ(t.size(), s.tiles) << s.first;
    EXPECT_EQ(t[0], s.first);
    EXPECT_EQ(shown(bc().cmdCatPrev), s.prev) << s.first;
    EXPECT_EQ(shown(bc().cmdCatNext), s.next) << s.first;
  }
}

TEST_F(Browser, ATileDownloadsItsLevelAndOpensItInPlayEditWithItsRecord) {
  boot({{"fizzup/index.php", kTwoEntries}, {kLevelPath, levelText()}});
  // A saved result for "Bubble Run": gold time, pass efficiency.
  std::filesystem::create_directories(dir / "user" / "saves");
  test::writeFile(dir / "user" / "saves" / "Bubble Run.sav", "12,3,80,1,-123,3\r\n");
  openCatalogueScreen();
  EXPECT_TRUE(shown(bc().results[0]));
  EXPECT_EQ(control(game->ui, bc().results[0]).picture, "uistar3");
  EXPECT_FALSE(shown(bc().results[1]));
  EXPECT_EQ(control(game->ui, bc().results[2]).picture, "uistar1");
  EXPECT_FALSE(shown(bc().results[3]));  // Steel Maze: no results

  // (The wait itself is OnlineCommandsWaitForTheRequestInFlight's, on a silent server: a
  // loopback answer may already be in by the end of the click's turn.)
  click(bc().tiles[0]);
  settle();
  EXPECT_EQ(asked(kLevelPath), 1u);
  EXPECT_EQ(game->loop.mode, Mode::GameEdit);
  EXPECT_FALSE(shown(bc().panel));
  EXPECT_EQ(game->online.onlinelevel, "3");
  EXPECT_EQ(game->online.onlineindex, 0);
  EXPECT_TRUE(game->campaign.fromServer);
  EXPECT_EQ(game->campaign.recordName, "Bubble Run.sav");
  EXPECT_EQ(game->campaign.record.besttime, 12);
  EXPECT_EQ(test::readFile(dir / "user" / "temp" / "map.physm"), levelText());
}

TEST_F(Browser, AFailedDownloadStaysOnTheCatalogueAndKeepsTheOldFile) {
  boot({{"fizzup/index.php", kTwoEntries}, {"fizzup/upload/Steel%20Maze.physm", ""}});
  std::filesystem::create_directories(dir / "user" / "temp");
  test::writeFile(dir / "user" / "temp" / "map.physm", "old");
  openCatalogueScreen();
  for (const int slot : {0, 1}) {  // a 404, then an empty answer
    click(bc().tiles[static_cast<size_t>(slot)]);
    settle();
    EXPECT_EQ(game->loop.mode, Mode::UserMade) << slot;
    EXPECT_TRUE(modalOpen(game->ui)) << slot;  // the message
    EXPECT_EQ(game->online.onlinelevel, "") << slot;
    EXPECT_EQ(test::readFile(dir / "user" / "temp" / "map.physm"), "old") << slot;
    uiEscape(*game, *host);
  }
}

TEST_F(Browser, LeavingACatalogueLevelOffersTheVotesOnce) {
  boot({{"fizzup/index.php", kTwoEntries}, {kLevelPath, levelText()}});
  openCatalogueScreen();

  // Fewer than 1000 frames: straight back to the catalogue.
  playFirstTile(9);
  leaveLevel();
  EXPECT_FALSE(voteShown(*game));
  EXPECT_EQ(game->loop.mode, Mode::UserMade);
  EXPECT_TRUE(shown(bc().panel));
  EXPECT_EQ(game->online.onlinelevel, "");

  // Unfinished: the fun question only; 4 stars.
  playFirstTile(10);
  leaveLevel();
  ASSERT_TRUE(voteShown(*game));
  EXPECT_TRUE(shown(bc().fun[0]));
  EXPECT_FALSE(shown(bc().diff[0]));
  vote(bc().fun[3]);
  EXPECT_EQ(asked("fizzup/incr.php?id=3&v=4"), 1u);
  EXPECT_FALSE(voteShown(*game));
  EXPECT_EQ(game->loop.mode, Mode::UserMade);
  EXPECT_EQ(SettingsStore(dir / "settings.ini").get("Fizzmarsh", "UserCreatedVV", "3", ""), "1");
  // The catalogue counts the vote at once as the server does: 4.5 is two votes summing 9.
  EXPECT_EQ(caption(bc().ratings[0]), "4.333");
  EXPECT_EQ(asked("fizzup/index.php"), 1u);

  // Again without a saved result: nothing asked; the catalogue, opened again after the
  // vote, is read again (this server still says 4.5).
  playFirstTile(10);
  leaveLevel();
  EXPECT_FALSE(voteShown(*game));
  EXPECT_EQ(game->loop.mode, Mode::UserMade);
  EXPECT_EQ(asked("fizzup/index.php"), 2u);
  EXPECT_EQ(caption(bc().ratings[0]), "4.5");

  // With a saved result: the difficulty question only, then never again.
  std::filesystem::create_directories(dir / "user" / "saves");
  test::writeFile(dir / "user" / "saves" / "Bubble Run.sav", "12,3,80,1,2,3\r\n");
  playFirstTile(10);
  leaveLevel();
  ASSERT_TRUE(voteShown(*game));
  EXPECT_FALSE(shown(bc().fun[0]));
  vote(bc().diff[1]);
  EXPECT_EQ(asked("fizzup/incr.php?id=3&h=2"), 1u);
  EXPECT_EQ(SettingsStore(dir / "settings.ini").get("Fizzmarsh", "UserCreatedHH", "3", ""), "1");
  playFirstTile(10);
  leaveLevel();
  EXPECT_FALSE(voteShown(*game));
  // The index three times (at first and after each vote), five downloads, two votes.
  EXPECT_EQ(server->paths().size(), 10u);
  EXPECT_EQ(asked("fizzup/index.php"), 3u);
}

TEST_F(Browser, AFinishedLevelsFunVoteGoesOnToTheDifficultyAndAFailedSubmissionIsRemembered) {
  boot({{"fizzup/index.php", kTwoEntries}, {kLevelPath, levelText()}});  // incr.php answers 404
  std::filesystem::create_directories(dir / "user" / "saves");
  test::writeFile(dir / "user" / "saves" / "Bubble Run.sav", "12,3,80,1,2,3\r\n");
  openCatalogueScreen();
  playFirstTile(10);
  leaveLevel();
  vote(bc().fun[4]);
  ASSERT_TRUE(voteShown(*game));  // now the difficulty
  EXPECT_TRUE(shown(bc().diff[0]));
  vote(bc().diff[2]);
  EXPECT_EQ(asked("fizzup/incr.php?id=3&v=5&h=3"), 1u);
  SettingsStore reread(dir / "settings.ini");
  EXPECT_EQ(reread.get("Fizzmarsh", "UserCreatedVV", "3", ""), "1");
  EXPECT_EQ(reread.get("Fizzmarsh", "UserCreatedHH", "3", ""), "1");
}

TEST(VoteMemory, KeysWithOddCharactersReadBackAsWritten) {
  TempDir dir;
  const std::vector<std::string> keys = {"3",           "a=b",         " padded ",
                                         ";comment",    "#hash",       "[section]",
                                         "back\\slash", "line\nbreak", "Big Drop_2009-03-07_x_y_5.physm"};
  {
    SettingsStore store(dir / "s.ini");
    for (const auto& k : keys) ASSERT_TRUE(store.set("Fizzmarsh", "UserCreatedVV", k, "1")) << k;
    store.set("Fizzmarsh", "Settings", "lasttask", "2");
  }
  const SettingsStore reread(dir / "s.ini");
  for (const auto& k : keys) EXPECT_EQ(reread.get("Fizzmarsh", "UserCreatedVV", k, "0"), "1") << k;
  EXPECT_EQ(reread.get("Fizzmarsh", "UserCreatedVV", "a", "0"), "0");
  EXPECT_EQ(reread.getInt("Fizzmarsh", "Settings", "lasttask", 0), 2);
}

TEST_F(Browser, ThePagedListShowsItsRecordsAndPageTiles) {
  const std::string record = "4.5_x_2009-03-07_Big+Drop_ann_5.physm^";
  boot({{"fizzlevels/recent.txt", "2\r\n"},
        {"fizzlevels/recent_0.txt", record},
        {"fizzlevels/recent_1.txt", record},
        {"fizzlevels/recent_2.txt", record},
        {"fizzlevels/x_2009-03-07_Big+Drop_ann_5.physm", levelText()}});
  click("cmdAlt2");
  settle();
  ASSERT_TRUE(shown(bc().paged));
  ASSERT_EQ(bc().pagedTiles.size(), 1u);
  const PagedTileControls& t = bc().pagedTiles[0];
  EXPECT_EQ(control(game->ui, t.tile).name, "tilePaged0");
  // Each text twice: the light copy one unit right and down, then the dark one.
  const std::pair<int, const char*> texts[] = {
      {0, "Big Drop"}, {2, "Created by ann"}, {4, " 4.5"}, {6, "Medium (5)"}, {8, " March 07, 2009"}};
  for (const auto& [at, text] : texts) {
    const Control& light = control(game->ui, t.texts[static_cast<size_t>(at)]);
    const Control& dark = control(game->ui, t.texts[static_cast<size_t>(at + 1)]);
    EXPECT_EQ(light.caption, text);
    EXPECT_EQ(dark.caption, text);
    EXPECT_EQ(light.x, dark.x + 1);
    EXPECT_EQ(light.y, dark.y + 1);
  }
  EXPECT_EQ(control(game->ui, t.texts[1]).x, 15);
  EXPECT_EQ(control(game->ui, t.texts[1]).y, 8);
  const char* stars[] = {"uipstar12", "uipstar12", "uipstar12", "uipstar12", "uipstar6"};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(control(game->ui, t.stars[static_cast<size_t>(s)]).picture, stars[s]);
  EXPECT_EQ(control(game->ui, bc().lstPaged).items, (std::vector<std::string>{"Big Drop - ann -- 4.5 / 5"}));

  struct Page {
    int listpage;
    bool prev, more;
  };
  const Page pages[] = {{0, false, true}, {1, true, true}, {2, true, false}};
  for (const Page& p : pages) {
    if (p.listpage > 0) {
      click(bc().cmdLoadMore);
      settle();
    }
    EXPECT_EQ(game->online.browser.listpage, p.listpage);
    EXPECT_EQ(shown(bc().cmdLoadPrevious), p.prev) << p.listpage;
    EXPECT_EQ(shown(bc().cmdLoadMore), p.more) << p.listpage;
    // The level tile lies below "Load previous..." when that is there.
    EXPECT_EQ(screenBox(game->ui, t.tile).y - screenBox(game->ui, bc().paged).y, 80 + (p.prev ? 100 : 0));
  }
  EXPECT_EQ(asked("fizzlevels/recent.txt"), 3u);

  // A level tile, or Load with a line chosen (and nothing without one), opens the level,
  // its file the identity.
  const std::string file = "x_2009-03-07_Big+Drop_ann_5.physm";
  click(bc().cmdLoad);
  EXPECT_EQ(game->loop.mode, Mode::UserMade);
  EXPECT_EQ(asked("fizzlevels/" + file), 0u);
  for (const bool tile : {true, false}) {
    game->online.showPlayerLevels(true);
    if (tile) {
      click(t.tile);
    } else {
      setValue(game->ui, bc().lstPaged, 0);
      click(bc().cmdLoad);
    }
    settle();
    EXPECT_EQ(game->loop.mode, Mode::GameEdit) << tile;
    EXPECT_EQ(game->online.onlinelevel, file) << tile;
  }
  EXPECT_EQ(asked("fizzlevels/" + file), 2u);
}

TEST_F(Browser, OnlineCommandsWaitForTheRequestInFlight) {
  boot({{"fizzup/index.php", kTwoEntries}});
  openCatalogueScreen();
  SilentServer silent;
  game->online.server = silent.base();
  click(bc().tiles[0]);
  ASSERT_TRUE(browserWaiting(*game));
  EXPECT_TRUE(shown(bc().lblLoading));
  click(bc().options[0]);  // Recent: ignored
  click(bc().options[2]);  // Easy: ignored
  click(bc().tiles[1]);    // another level: ignored
  EXPECT_EQ(game->online.browser.sortmode, 0);
  EXPECT_TRUE(game->online.browser.filter.easy);
  EXPECT_EQ(game->online.browser.pendingIndex, 0);
  EXPECT_TRUE(game->online.queue.empty());
  settle();  // the silence runs out: a failure, and the screen stays
  EXPECT_EQ(game->loop.mode, Mode::UserMade);
  EXPECT_FALSE(shown(bc().lblLoading));

  // Quitting while a request waits ends it and its thread.
  uiEscape(*game, *host);  // the message
  click(bc().tiles[0]);
  ASSERT_TRUE(browserWaiting(*game));
  game.reset();
}

TEST_F(Browser, AScreenOpenedWhileTheOtherWaitsAsksWhenTheLineIsFree) {
  boot({{"fizzup/index.php", kTwoEntries}, {"fizzlevels/recent_0.txt", ""}});
  SilentServer silent;
  game->online.server = silent.base();
  click("cmdAlt2");  // the paged list asks first, and waits
  click("cmdMenu");
  click("cmdPlayerLevels");
  ASSERT_TRUE(browserWaiting(*game));
  EXPECT_EQ(asked("fizzup/index.php"), 0u);
  game->online.server = server->base();
  settle();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Bubble Run", "Steel Maze"}));
  EXPECT_EQ(asked("fizzup/index.php"), 1u);
}

TEST_F(Browser, TheNewsCheckAndTheCatalogueShareTheLine) {
  boot({{"fizzup/index.php", kTwoEntries}, {"onversion.txt", "15"}, {"news.txt", "Fresh levels"}});
  checkNewsAndVersion(*game, false, false);
  // Even with the version's answer already in, the line is the news check's until a frame
  // takes that answer: the press, handled between frames (the clock stands, no frame runs),
  // queues the catalogue behind it.
  game->online.requests->wait(5000);
  const UiBox b = screenBox(game->ui, findControl(game->ui, "cmdPlayerLevels"));
  for (InputEvent::Type type : {InputEvent::Type::MouseMove, InputEvent::Type::MouseDown, InputEvent::Type::MouseUp})
    event(type, b.x + b.w / 2, b.y + b.h / 2);
  loopTurn(*game, *host);
  EXPECT_FALSE(game->online.queue.empty());
  settle();
  EXPECT_EQ(game->render.tickerText, "Fresh levels");
  EXPECT_EQ(titles(), (std::vector<std::string>{"Bubble Run", "Steel Maze"}));
}

}  // namespace
}  // namespace fizz
