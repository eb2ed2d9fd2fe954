// Task discovery and the stored task: only folders with a "task.jpg" are tasks, and a stored
// "lasttask" never points past them.
#include "campaign/tasks.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "shell/modes.h"
#include "shell/settings_store.h"

namespace fizz {
namespace {

TEST(Tasks, FoldersWithATaskPictureInNameOrder) {
  test::TempDir dir;
  for (const char* name : {"task2", "task1", "notes", "task3"}) std::filesystem::create_directories(dir / "levels" / name);
  for (const char* name : {"task2", "task1", "task3"}) test::writeFile(dir / "levels" / name / "task.jpg", "x");
  test::writeFile(dir / "levels" / "loose.jpg", "x");
  const auto tasks = findTasks(dir.path());
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0].filename(), "task1");
  EXPECT_EQ(tasks[2].filename(), "task3");
  EXPECT_TRUE(findTasks(dir / "missing").empty());
}

TEST(Tasks, TheStoredTaskIsKeptWithinTheTasksThatExist) {
  struct Case {
    const char* stored;
    int tasks, shown;
  };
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
    game->settings.store = &store;
    goToMenu(*game);
    EXPECT_EQ(game->campaign.task, c.shown) << c.stored << " of " << c.tasks;
  }
}

}  // namespace
}  // namespace fizz
