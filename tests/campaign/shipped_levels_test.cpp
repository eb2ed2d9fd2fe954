// The campaign as shipped: three tasks of ten levels, opened at 0, 10 and 30 stars, every
// level well-formed, titled, by the game's own author, with dots and ordered goals.
#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "campaign/tasks.h"
#include "level/level.h"
#include "level/map_file.h"

namespace fizz {
namespace {

namespace fs = std::filesystem;

TEST(ShippedLevels, ThreeTasksOfTenWellMadeLevels) {
  const fs::path assets = fs::path(FIZZ_SOURCE_DIR) / "assets";
  struct Task {
    const char* folder;
    int required;
    const char* first;
  };
  const Task tasks[] = {{"task1", 0, "simplepuzzle01.physm"}, {"task2", 10, "t2_01.physm"}, {"task3", 30, "task3-01.physm"}};
  for (const Task& t : tasks) {
    SCOPED_TRACE(t.folder);
    const fs::path folder = assets / "levels" / t.folder;
    // requiredStars reads how many stars a task folder needs. The shipped tasks need 0, 10 and 30.
    EXPECT_EQ(requiredStars(folder), t.required);
    const auto levels = taskLevels(folder);
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_EQ(levels.front().filename(), t.first);
    for (size_t n = 0; n < levels.size(); ++n) {
      SCOPED_TRACE(levels[n].filename().string());
      EXPECT_EQ(campaignLevelNumber(levels[n]), static_cast<int>(n + 1));
      auto game = test::makeGame();
      std::string error;
      const auto text = readMapFile(levels[n], error);
      ASSERT_TRUE(text) << error;
      const LoadReport report = readLevelText(*game, *text);
      // gtest evaluates the streamed message only when the expectation fails, so front() is only
      // called when the list has an entry.
      EXPECT_TRUE(report.skipped.empty()) << report.skipped.front();
      EXPECT_TRUE(report.goals.empty()) << report.goals.front();
      const LevelInfo& info = game->level.info;
      EXPECT_EQ(info.author, "Fizzmarsh");
      EXPECT_GE(info.name.size(), 8u) << info.name;
      EXPECT_GE(info.maxdots, 1);
      int goals = 0, stock = 0;
      // The scan includes kPlatformScanLast. A goal is an in-use LogicBox with the Goal option,
      // and adding the bool counts each one.
      for (int i = 0; i <= kPlatformScanLast; ++i) {
        const Platform& p = game->level.platforms[i];
        goals += p.inuse && p.kind == Kind::LogicBox && hasOption(p, Option::Goal);
      }
      // This sums the player's allowance over every kind up to kAllowanceScanLast, so every level
      // must give at least one object to place.
      for (int k = 0; k <= kAllowanceScanLast; ++k) stock += info.amt[k];
      EXPECT_GE(goals, 1);
      EXPECT_GE(stock, 1);
    }
  }
}

}  // namespace
}  // namespace fizz
