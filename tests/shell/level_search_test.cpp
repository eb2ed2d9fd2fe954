// The shortcut finder: a try plays exactly as fizzsim plays a solution, the search finds the
// one block a level falls to and tells which stock it needed, and it stops when told.
#include "shell/level_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "level/map_file.h"

namespace fizz {
namespace {

// A spout throwing its dots right, a button beyond a wall and a goal box wired to it; a
// block and an inverter in stock. One block over the spout turns the stream onto the button.
std::string oneBlockLevel() {
  std::string error;
  std::string text = readMapFile(std::string(FIZZ_TEST_DATA) + "/one_block.physm", error).value_or("");
  EXPECT_NE(text.find("$&!amt#0#1"), std::string::npos) << error;
  text.insert(text.find("$&!amt#0#1") + 10, "$&!amt#20#1");
  return text;
}

constexpr const char* kOneBlock =
    "$&!#info$&!legacy#1$&!#plat$&!100:-1:150:270:10:100:150:270:0:0:0:solid:80:150:270:30:0:False::False::0:False:"
    "$&!#wire\r\n";

TEST(LevelSearch, ATryPlaysAsASolutionDoes) {
  const std::string level = oneBlockLevel();
  std::string error;
  const RunOutcome played = runSolution(level, kOneBlock, "one_block.physm", 1, 3000, error);
  ASSERT_EQ(error, "");
  EXPECT_TRUE(played.completed);
  EXPECT_EQ(played.objects, 1);
  EXPECT_EQ(played.summary.rfind("{\"completed\":true,", 0), 0u) << played.summary;
  EXPECT_EQ(played.progress, 1000.0) << "the level's button was pressed";

  // What play-edit refuses is not played: a block in the spout's keep-out box, a block more
  // than the stock holds.
  const std::string inKeepOut =
      "$&!#info$&!legacy#1$&!#plat$&!100:-1:100:290:10:100:100:290:0:0:0:solid:20:100:290:30:0:False::False::0:False:"
      "$&!#wire\r\n";
  runSolution(level, inKeepOut, "one_block.physm", 1, 3000, error);
  EXPECT_NE(error.find("no-build"), std::string::npos) << error;
}

TEST(LevelSearch, FindsTheOneBlockAndTellsWhichStockItNeeds) {
  const std::string level = oneBlockLevel();
  SearchOptions options;
  options.tries = 300;
  options.jobs = 2;
  SearchProgress progress;
  const SearchReport report = searchLevel(level, "one_block.physm", options, progress);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.tries, 300);
  EXPECT_EQ(progress.done.load(), 300);
  EXPECT_GT(report.completed, 0);
  EXPECT_DOUBLE_EQ(report.share(), static_cast<double>(report.completed) / 300.0);
  ASSERT_FALSE(report.best.empty());
  EXPECT_TRUE(std::is_sorted(report.best.begin(), report.best.end(), betterSolution));
  ASSERT_TRUE(report.fewest);
  EXPECT_EQ(report.fewest->run.objects, 1);
  EXPECT_EQ(report.fewest->items, std::vector<std::string>{"Solid"});

  // Every completion used a block: nothing is found without one. The inverter is never needed.
  ASSERT_EQ(report.items.size(), 2u);
  EXPECT_EQ(report.items[0].item, "Solid");
  EXPECT_FALSE(report.items[0].bestWithout);
  EXPECT_EQ(report.items[0].usedInCompleted, report.completed);
  EXPECT_EQ(report.items[1].item, "not:LogicBox:");
  ASSERT_TRUE(report.items[1].bestWithout);
  EXPECT_TRUE(report.items[1].bestWithout->run.completed);

  // A found solution plays again to the same result.
  std::string error;
  const RunOutcome again = runSolution(level, report.best.front().text, "one_block.physm", 1, 3000, error);
  EXPECT_EQ(again.summary, report.best.front().run.summary) << error;
}

TEST(LevelSearch, StopsWhenToldAndCountsOnlyWhatItPlayed) {
  SearchOptions options;
  options.tries = 500;
  SearchProgress progress;
  progress.cancel = true;
  const SearchReport report = searchLevel(oneBlockLevel(), "one_block.physm", options, progress);
  EXPECT_TRUE(report.ok);
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.tries, 0);
  EXPECT_EQ(report.share(), 0.0);

  // A level with nothing in stock has nothing to try.
  std::string bare = oneBlockLevel();
  for (const char* amt : {"$&!amt#0#1", "$&!amt#20#1"}) bare.erase(bare.find(amt), std::string(amt).size());
  SearchProgress fresh;
  const SearchReport none = searchLevel(bare, "bare.physm", options, fresh);
  EXPECT_TRUE(none.ok);
  EXPECT_EQ(none.tries, 0);
  EXPECT_TRUE(none.items.empty());
}

}  // namespace
}  // namespace fizz
