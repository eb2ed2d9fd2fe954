// File > Check Level in the map editor: the search on its own thread behind a live window,
// the results it lists, and Show, which places a solution in play-edit and leaves the
// author's map as it was.
#include "shell/level_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/test_support.h"
#include "../support/window_session.h"
#include "editor/history.h"
#include "editor/write_rules.h"
#include "level/level.h"
#include "level/map_file.h"
#include "shell/fake_host.h"
#include "shell/frame_loop.h"
#include "shell/level_commands.h"
#include "shell/level_search.h"
#include "shell/modes.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "sim/dots.h"
#include "ui/ui.h"

namespace fizz {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

class LevelCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test boots its own 1280 by 800 window over a fresh temporary folder, which fills game,
    // host and store, so no state carries over from one test to the next.
    test::bootWindow(dir.path(), 1280, 800, game, host, store);
  }

  void turns(int n) { test::runTurns(*game, *host, n); }
  // EXPECT rather than ASSERT: a missing control is reported by its name, and the test goes on
  // with kNoControl.
  ControlId id(const char* name) {
    const ControlId c = findControl(game->ui, name);
    EXPECT_NE(c, kNoControl) << name;
    return c;
  }
  bool shown(const char* name) { return isShown(game->ui, id(name)); }
  Control& ctl(const char* name) { return control(game->ui, id(name)); }
  // Queues a move, a press and a release at the centre of the control's screen box, then runs one
  // turn so the loop handles all three together. The ASSERT only returns from click, not from the
  // test.
  void click(const char* name) {
    ASSERT_TRUE(shown(name)) << name;
    const UiBox b = screenBox(game->ui, id(name));
    for (const auto type : {InputEvent::Type::MouseMove, InputEvent::Type::MouseDown, InputEvent::Type::MouseUp}) {
      InputEvent e;
      e.type = type;
      e.x = b.x + b.w / 2;
      e.y = b.y + b.h / 2;
      e.button = kLeftButton;
      host->queued.push_back(e);
    }
    turns(1);
  }
  // Loop turns, the window's way, until done() or a minute of real time has passed.
  bool turnsUntil(const std::function<bool()>& done) {
    // The deadline is on steady_clock, so a change to the wall clock can neither shorten nor
    // stretch the minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      turns(1);
      // The short sleep between turns leaves the search thread time to work, instead of turning as
      // fast as the loop can.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // The one-block level as the author's own map in the map editor, with one edit to undo.
  void openAuthorsMap() {
    click("cmdMapEditor");
    // The test level is copied into the user's levels folder, so the author edits and loads a
    // copy. copy_file throws if the file is already there, which holds only because each test
    // calls this once on a fresh folder.
    file = dir / "user" / "levels" / "one_block.physm";
    fs::create_directories(file.parent_path());
    fs::copy_file(fs::path(FIZZ_TEST_DATA) / "one_block.physm", file);
    ASSERT_TRUE(loadLevel(*game, file).ok);
    modeMapEdit(*game);
    // The gesture wraps the new platform, so the platform is the one undo step that
    // expectMapAsBefore later counts.
    beginGesture(*game);
    createPlatform(*game, 60, 700, 40, 20);
    endGesture(*game);
    resetLevel(*game);
    turns(1);
    // The text is taken after the edit, so it includes the new platform. Every later comparison is
    // against this edited map.
    before = levelText(*game, authorWriteRules(false));
    ASSERT_EQ(undoSteps(*game), 1u);
  }
  // The map counts as untouched only if all of these hold: map-edit mode, the same text, no
  // player-placed rows, the same single undo step, and the same unsaved state and file.
  void expectMapAsBefore() {
    EXPECT_EQ(game->loop.mode, Mode::MapEdit);
    EXPECT_EQ(levelText(*game, authorWriteRules(false)), before);
    EXPECT_EQ(playersRows(), 0);
    EXPECT_EQ(undoSteps(*game), 1u);
    EXPECT_TRUE(game->editor.history.unsaved);
    EXPECT_EQ(game->editor.history.lastFile, file);
  }
  int playersRows() {
    int n = 0;
    // Each bool adds 0 or 1. The scan bounds are inclusive, so index kPlatformScanLast is counted
    // too.
    for (int i = 0; i <= kPlatformScanLast; ++i) n += game->level.platforms[i].inuse && game->level.platforms[i].playerplaced;
    for (int w = 0; w <= kWireScanLast; ++w) n += game->level.wires[w].inuse && game->level.wires[w].playerplaced;
    return n;
  }
  void checkLevel(long tries) {
    // The try count is set on the dialog's state before the menu opens it.
    game->screens.check.tries = tries;
    click("mnuFile");
    click("mnuCheckLevel");
  }

  TempDir dir;
  std::unique_ptr<Game> game;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<SettingsStore> store;
  fs::path file;
  std::string before;
};

// The author checks the map, waits with the window live, picks the cheapest solution and
// runs it; Edit or Mode > Map Edit give the map back with nothing of the solution in it.
TEST_F(LevelCheck, ShowPlacesTheCheapestSolutionAndTheMapComesBackAsItWas) {
  openAuthorsMap();
  struct Case {
    const char* what;
    std::vector<const char*> back;
  } cases[] = {
      {"Finalize, Edit", {"cmdFinalize", "cmdEdit"}},
      {"Mode > Map Edit", {"mnuMode", "mnuMapEdit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sixty tries are few enough that the search ends well inside turnsUntil's minute. The summary
    // then reads "% of 60 tries".
    checkLevel(60);
    ASSERT_TRUE(shown("checklevel"));
    EXPECT_TRUE(shown("cmdCheckCancel"));
    EXPECT_FALSE(shown("lstCheckResults"));
    ASSERT_TRUE(turnsUntil([&] { return shown("lstCheckResults"); })) << "the search never ended";
    EXPECT_FALSE(shown("cmdCheckCancel"));
    EXPECT_NE(ctl("lblCheckSummary").caption.find("% of 60 tries completed"), std::string::npos)
        << ctl("lblCheckSummary").caption;
    const Control& list = ctl("lstCheckResults");
    ASSERT_FALSE(list.items.empty());
    // rfind from position 0 tests for a prefix: the first row must begin with the one-block
    // solution.
    EXPECT_EQ(list.items[0].rfind("1 object: Solid  -  ", 0), 0u) << list.items[0];
    // The list opens with its first row selected, the cheapest one, and that row is the one Show
    // places.
    EXPECT_EQ(list.value, 0);
    // Checking reads the map and changes nothing in it.
    EXPECT_EQ(levelText(*game, authorWriteRules(false)), before);

    // The stock of the first palette item is read before Show, so the placed block can be seen to
    // come out of it: amtleft should be one less.
    const int32_t stock = game->level.info.amt[0];
    click("cmdCheckShow");
    EXPECT_FALSE(shown("checklevel"));
    ASSERT_EQ(game->loop.mode, Mode::GameEdit);
    EXPECT_EQ(playersRows(), 1);
    EXPECT_EQ(game->level.info.amtleft[0], stock - 1) << "the block came from the stock";
    EXPECT_FALSE(ctl("mnuCheckLevel").enabled);
    turns(30);  // the level runs in play-edit
    // Each case goes back to map edit its own way, and both must bring back the same map.
    for (const char* name : c.back) click(name);
    expectMapAsBefore();
    EXPECT_TRUE(ctl("mnuCheckLevel").enabled);
  }
}

// Cancel and Escape close the dialog at once and leave the search to end on its own thread.
TEST_F(LevelCheck, CancelClosesAtOnceAndTheSearchEndsBehindTheWindow) {
  openAuthorsMap();
  struct Case {
    const char* what;
    bool escape;
  } cases[] = {{"Cancel", false}, {"Escape", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A hundred thousand tries keeps the search running long enough to be cancelled while it is
    // still going.
    checkLevel(100000);
    ASSERT_TRUE(shown("checklevel"));
    ASSERT_TRUE(levelCheckRunning(*game));
    turns(3);  // the window stays live while it runs
    EXPECT_TRUE(shown("cmdCheckCancel"));
    if (c.escape) {
      InputEvent e;
      e.type = InputEvent::Type::KeyDown;
      e.text = "Escape";
      host->queued.push_back(e);
      turns(1);
    } else {
      click("cmdCheckCancel");
    }
    EXPECT_FALSE(shown("checklevel"));
    // The dialog is already gone, and this checks that the thread behind it does stop.
    EXPECT_TRUE(turnsUntil([&] { return !levelCheckRunning(*game); })) << "the cancelled search went on";
    expectMapAsBefore();
  }
}

// Only the map editor checks: play-edit and a test run hold more than the author's map.
TEST_F(LevelCheck, OnlyMapEditOffersTheCheck) {
  openAuthorsMap();
  modeGameEdit(*game);
  turns(1);
  click("mnuFile");
  click("mnuCheckLevel");
  EXPECT_FALSE(shown("checklevel"));
  EXPECT_FALSE(levelCheckRunning(*game));
}

// Builds a completed solution with the given object count and medals. Its text, "solution N", lets
// a row be matched to the solution it shows.
FoundSolution found(long index, int objects, std::array<int, 3> medals, std::vector<std::string> items) {
  FoundSolution s;
  s.index = index;
  s.text = "solution " + std::to_string(index);
  s.items = std::move(items);
  s.run.completed = true;
  s.run.objects = objects;
  s.run.medals = medals;
  return s;
}

// Worked through: 72 of 600 is 12 %. Rows sort by object count, then by medals, where a lower
// value is better (1 gold, 2 silver, 3 pass). So solution 4, {1,1,2}, comes before solution 3,
// {2,1,3}. Of six best, only five are listed, and solution 6 drops out. Only the item whose best
// run without it is {1,1,1} gets a "Gold on all three without" row.
TEST(LevelCheckResults, CheapestFirstThenMedalsAtMostFiveAndWhatGoldDoesNotNeed) {
  SearchReport r;
  r.ok = true;
  r.tries = 600;
  r.completed = 72;
  r.best = {found(1, 2, {1, 1, 1}, {"Solid", "or:LogicBox:*or"}), found(2, 3, {1, 1, 1}, {"Solid"}),
            found(3, 1, {2, 1, 3}, {"Solid"}), found(4, 1, {1, 1, 2}, {"Solid"}), found(5, 4, {1, 2, 1}, {"Solid"}),
            found(6, 5, {1, 2, 2}, {"Solid"})};
  r.fewest = r.best[3];  // also among the best: listed once
  ItemReport notNeeded{"or:LogicBox:*or", 1, 3, found(9, 1, {1, 1, 1}, {"Solid"})};
  ItemReport needed{"Solid", 2, 72, found(8, 1, {1, 1, 2}, {"Wire"})};
  r.items = {needed, notNeeded};

  const CheckResults out = checkResults(r);
  EXPECT_EQ(out.summary, "12 % of 600 tries completed");
  const std::vector<std::pair<std::string, std::string>> want = {
      {"1 object: Solid  -  0 s gold, objects gold, 0 % kept silver", "solution 4"},
      {"1 object: Solid  -  0 s silver, objects gold, 0 % kept pass", "solution 3"},
      {"2 objects: Solid, Or  -  0 s gold, objects gold, 0 % kept gold", "solution 1"},
      {"3 objects: Solid  -  0 s gold, objects gold, 0 % kept gold", "solution 2"},
      {"4 objects: Solid  -  0 s gold, objects silver, 0 % kept gold", "solution 5"},
      {"Gold on all three without: Or", "solution 9"},
  };
  ASSERT_EQ(out.rows.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(out.rows[k].text, want[k].first);
    EXPECT_EQ(out.rows[k].solution, want[k].second);
  }
}

TEST(LevelCheckResults, SaysPlainlyWhenNothingCompletedOrTheCheckCouldNotRun) {
  SearchReport none;
  none.ok = true;
  none.tries = 600;
  CheckResults out = checkResults(none);
  EXPECT_EQ(out.summary, "None of the 600 tries completed the level.");
  EXPECT_TRUE(out.rows.empty());

  SearchReport failed;
  failed.error = "the level has no stock to try";
  out = checkResults(failed);
  EXPECT_EQ(out.summary, "The level could not be checked: the level has no stock to try");
  EXPECT_TRUE(out.rows.empty());

  SearchReport few;
  few.ok = true;
  few.tries = 600;
  // 1 of 600 is about 0.17 %, which shows as "under 1 %". Medal 3 reads "pass", and -123 reads "no
  // medal".
  few.completed = 1;
  few.fewest = found(7, 1, {3, 1, -123}, {"Solid"});
  out = checkResults(few);
  EXPECT_EQ(out.summary, "under 1 % of 600 tries completed");
  ASSERT_EQ(out.rows.size(), 1u);
  EXPECT_EQ(out.rows[0].text, "1 object: Solid  -  0 s pass, objects gold, 0 % kept no medal");
}

}  // namespace
}  // namespace fizz
