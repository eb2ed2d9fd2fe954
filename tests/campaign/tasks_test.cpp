// Task discovery and the stored task: only folders with a "task.jpg" are tasks, and a stored
// "lasttask" never points past them.
#include "campaign/tasks.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "campaign/progress.h"
#include "shell/modes.h"
#include "shell/screens.h"
#include "shell/settings_store.h"

namespace fizz {
namespace {

TEST(Tasks, FoldersWithATaskPictureInNameOrder) {
  test::TempDir dir;
  // "notes" has no task.jpg and loose.jpg sits outside any folder, so neither counts. The folders
  // are made out of order to show that the result is sorted by name.
  for (const char* name : {"task2", "task1", "notes", "task3"}) std::filesystem::create_directories(dir / "levels" / name);
  for (const char* name : {"task2", "task1", "task3"}) test::writeFile(dir / "levels" / name / "task.jpg", "x");
  test::writeFile(dir / "levels" / "loose.jpg", "x");
  const auto tasks = findTasks(dir.path());
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0].filename(), "task1");
  EXPECT_EQ(tasks[2].filename(), "task3");
  // A levels folder that does not exist yields an empty list.
  EXPECT_TRUE(findTasks(dir / "missing").empty());
}

TEST(Tasks, TheStoredTaskIsKeptWithinTheTasksThatExist) {
  struct Case {
    const char* stored;
    int tasks, shown;
  };
  // Task indices start at 0. A stored "7" with three tasks shows the last index, 2. "-4", text
  // that is not a number and an empty value all show 0, and so does any value when there are no
  // tasks.
  const Case cases[] = {{"1", 3, 1}, {"7", 3, 2}, {"-4", 3, 0}, {"two", 3, 0}, {"", 3, 0}, {"2", 0, 0}};
  for (const Case& c : cases) {
    test::TempDir dir;
    for (int k = 0; k < c.tasks; ++k) {
      const auto folder = dir / "app" / "levels" / ("task" + std::to_string(k));
      std::filesystem::create_directories(folder);
      test::writeFile(folder / "task.jpg", "x");
    }
    SettingsStore store(dir / "settings.ini");
    store.set("Fizzmarsh", "Settings", "lasttask", c.stored);
    auto game = test::makeGame(dir / "user");
    game->folders.app = dir / "app";
    // goToMenu reads "lasttask" through this pointer, so the store must outlive that call.
    game->settings.store = &store;
    goToMenu(*game);
    EXPECT_EQ(game->campaign.task, c.shown) << c.stored << " of " << c.tasks;
  }
}


// An asset folder with tasks of `levels` levels each and the given task.dat values, and
// records in the user folder giving `stars` gold medals over the first task's levels.
struct Campaign {
  Campaign(std::vector<int> required, int stars, int levels = 10) {
    for (size_t k = 0; k < required.size(); ++k) {
      const auto folder = dir / "app" / "levels" / ("task" + std::to_string(k + 1));
      std::filesystem::create_directories(folder);
      test::writeFile(folder / "task.jpg", "x");
      test::writeFile(folder / "task.dat", std::to_string(required[k]) + "\r\n");
      // Level files are empty and named level01 to level10: the digits of 100 + n without the
      // first one, so n = 7 gives "107" and then "07".
      for (int n = 1; n <= levels; ++n) test::writeFile(folder / ("level" + std::to_string(100 + n).substr(1) + ".physm"), "");
    }
    std::filesystem::create_directories(dir / "user" / "saves");
    // Each record gives gold (1) for its first `here` medals and silver (2) for the rest, three
    // medals per level. For example, stars = 7 writes level01 and level02 with three golds each
    // and level03 with one gold and two silvers.
    for (int n = 1; stars > 0; ++n) {
      const int here = std::min(stars, 3);
      std::string record = "10,1,90";
      for (int m = 0; m < 3; ++m) record += m < here ? ",1" : ",2";
      test::writeFile(dir / "user" / "saves" / ("task1$_$level" + std::to_string(100 + n).substr(1) + ".sav"), record + "\r\n");
      stars -= here;
    }
    game = test::makeGame(dir / "user");
    game->folders.app = dir / "app";
  }
  test::TempDir dir;
  std::unique_ptr<Game> game;
};

TEST(Tasks, ATaskOpensWhenTheStarsReachWhatItNeeds) {
  struct Case {
    int stars, asked, shown;
  };
  // 9 stars fall short of task 1's 10, and a task asked for with too few stars, or past the three
  // tasks (index 5), leaves task 0 shown.
  const Case cases[] = {{9, 1, 0}, {10, 1, 1}, {10, 2, 0}, {30, 2, 2}, {12, 5, 0}};
  for (const Case& c : cases) {
    Campaign campaign({0, 10, 30}, c.stars);
    selectTask(*campaign.game, c.asked);
    EXPECT_EQ(campaign.game->campaign.stars, c.stars);
    EXPECT_EQ(campaign.game->campaign.task, c.shown) << c.stars << " stars, task " << c.asked;
  }
}

TEST(Tasks, TilesShowTheMedalsOfTheirLevelsAndAreHoveredWithRoomForTheMedals) {
  Campaign campaign({0}, 0, 4);
  Game& game = *campaign.game;
  // A silver time, a gold entities and no efficiency medal: star images 2, 3 and 0.
  test::writeFile(campaign.dir / "user" / "saves" / "task1$_$level02.sav", "20,2,40,2,1,-123\r\n");
  buildTaskMenu(game);
  // The layout gives the tiles screen boxes for the pointer calls below to aim at.
  layoutPanels(game.ui, 1024, 768);
  setVisible(game.ui, game.campaign.menu.panel, true);
  selectTask(game, 0);
  // Only the gold entities medal counts as a star. The silver time medal and the missing
  // efficiency medal add nothing.
  EXPECT_EQ(game.campaign.stars, 1);
  const auto& medals = game.campaign.menu.medals;
  // Three medal controls per tile put indices 3 to 5 on tile 1, which is level02.
  EXPECT_EQ(control(game.ui, medals[3]).picture, "uistar2");
  EXPECT_EQ(control(game.ui, medals[4]).picture, "uistar3");
  EXPECT_EQ(control(game.ui, medals[5]).picture, "uistar0");

  std::vector<std::filesystem::path> played;
  game.campaign.playLevel = [&](const std::filesystem::path& p) { played.push_back(p); };
  const UiBox tile = screenBox(game.ui, game.campaign.menu.tiles[1]);
  const int x = tile.x + tile.w / 2, bottom = tile.y + tile.h;
  // 15 pixels below the tile still hovers it and shows its highlight, leaving room for the medals
  // under it, while 20 pixels below hovers nothing.
  taskMenuPointer(game, x, bottom + 15, false);
  EXPECT_EQ(game.campaign.hoveredTile, 1);
  EXPECT_TRUE(isShown(game.ui, game.campaign.menu.highlights[1]));
  taskMenuPointer(game, x, bottom + 20, false);
  EXPECT_EQ(game.campaign.hoveredTile, -1);
  EXPECT_FALSE(isShown(game.ui, game.campaign.menu.highlights[1]));
  // A press over the hovered tile hands its level to playLevel, which here only records the path.
  taskMenuPointer(game, x, bottom + 15, true);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].filename(), "level02.physm");
  // Tile 9 of a task with four levels does nothing.
  const UiBox empty = screenBox(game.ui, game.campaign.menu.tiles[9]);
  taskMenuPointer(game, empty.x + 10, empty.y + 10, true);
  EXPECT_EQ(played.size(), 1u);
}

TEST(Tasks, TheCampaignEntryShowsEachMilestoneOnce) {
  struct Case {
    int stars;
    const char* marker;  // the notice due, "" none
  };
  // 10 stars bring no notice. 11 bring the first one and 26 the second, each recorded by the
  // marker named here.
  const Case cases[] = {{10, ""}, {11, "g$gs1.sav"}, {26, "g$gs2.sav"}};
  for (const Case& c : cases) {
    Campaign campaign({0, 10, 25}, c.stars);
    Game& game = *campaign.game;
    campaignEntry(game);
    const bool notice = *c.marker != 0;
    EXPECT_EQ(game.loop.mode, notice ? Mode::NewTask : Mode::Challenges) << c.stars;
    if (notice) {
      EXPECT_EQ(game.loop.newtaskcountdown, 200);
      EXPECT_TRUE(markerExists(game, c.marker));
    }
    // The marker left by the first entry keeps the notice from showing again, so the second entry
    // always goes to Challenges.
    campaignEntry(game);  // once per installation
    EXPECT_EQ(game.loop.mode, Mode::Challenges) << c.stars;
  }
}

TEST(Tasks, EveryCampaignLevelPassedIsAnnouncedOnce) {
  Campaign campaign({0, 10, 30}, 0);
  Game& game = *campaign.game;
  // Both star-count markers exist beforehand, so only the notice for passing every level is left
  // to show.
  ASSERT_TRUE(createMarker(game, "g$gs1.sav") && createMarker(game, "g$gs2.sav"));
  const auto saves = campaign.dir / "user" / "saves";
  for (int n = 1; n <= 10; ++n) {
    const std::string nn = std::to_string(100 + n).substr(1);
    // Pass records (medals of 3) are written for the thirty shipped level names, all except
    // task3-10, which is written later.
    for (const char* prefix : {"task1$_$simplepuzzle", "task2$_$t2_", "task3$_$task3-"})
      if (!(n == 10 && std::string(prefix) == "task3$_$task3-")) test::writeFile(saves / (prefix + nn + ".sav"), "9,9,9,3,3,3\r\n");
  }
  campaignEntry(game);
  EXPECT_EQ(game.loop.mode, Mode::Challenges);  // 29 of 30
  test::writeFile(saves / "task3$_$task3-10.sav", "9,9,9,3,3,3\r\n");
  campaignEntry(game);
  EXPECT_EQ(game.loop.mode, Mode::NewTask);
  // The all-levels notice counts down 500, against 200 for a star-count notice, and leaves
  // g$all.sav so it shows only once.
  EXPECT_EQ(game.loop.newtaskcountdown, 500);
  EXPECT_TRUE(markerExists(game, "g$all.sav"));
}

}  // namespace
}  // namespace fizz
