// Progress records: their names, their text both ways, and saving them safely.
#include "campaign/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "../support/test_support.h"

namespace fizz {
namespace {

namespace fs = std::filesystem;

constexpr int16_t N = kNoResult;

TEST(Progress, RecordTextIsReadFieldByFieldUntilOneIsUnreadable) {
  struct Case {
    const char* text;
    ProgressRecord expected;
  };
  const Case cases[] = {
      {"", {N, N, N, N, N, N}},
      {"12", {N, N, N, N, N, N}},                          // one part: nothing is taken
      {"12,3", {12, 3, N, N, N, N}},
      {"12,3,90,1,2,3\r\n", {12, 3, 90, 1, 2, 3}},
      {"-123,-123,-123,-123,-123,-123\r\n", {N, N, N, N, N, N}},
      {"12,x,90,1,2,3\r\n", {12, N, N, N, N, N}},          // a bad field stops the reading
      {"12,3,40000,1,2,3\r\n", {12, 3, N, N, N, N}},       // out of 16 bits: refused, not wrapped
      {"12,3,-32768,1,2,3,7,8", {12, 3, -32768, 1, 2, 3}},  // extra fields are ignored
  };
  for (const Case& c : cases) EXPECT_EQ(parseRecord(c.text), c.expected) << c.text;
  EXPECT_EQ(recordText({12, 3, 90, 1, 2, N}), "12,3,90,1,2,-123\r\n");
}

TEST(Progress, RecordNamesComeFromThePathBelowTheLevelsFolder) {
  test::TempDir dir;
  // An install path that itself holds a folder named "levels" names records all the same.
  const fs::path levels = dir / "levels" / "game" / "levels";
  fs::create_directories(levels / "task2");
  EXPECT_EQ(recordNameFor(levels, levels / "task1" / "simplepuzzle01.physm"), "task1$_$simplepuzzle01.sav");
  EXPECT_EQ(recordNameFor(levels, levels / "task2" / ".." / "task2" / "t2_05.physm"), "task2$_$t2_05.sav");
  EXPECT_EQ(recordNameFor(levels, dir / "levels" / "game" / "mine.physm"), "");
  EXPECT_EQ(recordNameFor(levels, dir / "levelsx" / "task1" / "a.physm"), "");  // a shared prefix is not a folder
  EXPECT_EQ(recordNameFor(levels, levels / "task1" / "notes.txt"), "");
}

TEST(Progress, LoadAndSaveKeepTheRecordOfACampaignLevelOnly) {
  test::TempDir dir;
  auto game = test::makeGame(dir / "user");
  game->folders.app = dir / "app";
  const fs::path level = dir / "app" / "levels" / "task2" / "t2_05.physm";
  loadProgress(*game, level);
  EXPECT_EQ(game->campaign.record, ProgressRecord{});
  game->campaign.record = {20, 3, 88, 2, 1, 3};
  ASSERT_TRUE(saveProgress(*game));  // "saves" is made on the way
  EXPECT_EQ(test::readFile(dir / "user" / "saves" / "task2$_$t2_05.sav"), "20,3,88,2,1,3\r\n");
  game->campaign.record = {};
  loadProgress(*game, level);
  EXPECT_EQ(game->campaign.record, (ProgressRecord{20, 3, 88, 2, 1, 3}));

  // A level from elsewhere keeps nothing; a folder named like a record reads as none.
  loadProgress(*game, dir / "mine.physm");
  EXPECT_EQ(game->campaign.recordName, "");
  EXPECT_FALSE(saveProgress(*game));
  fs::create_directories(dir / "user" / "saves" / "task1$_$simplepuzzle01.sav");
  loadProgress(*game, dir / "app" / "levels" / "task1" / "simplepuzzle01.physm");
  EXPECT_EQ(game->campaign.record, ProgressRecord{});
  EXPECT_FALSE(saveProgress(*game));  // and is never replaced
  EXPECT_TRUE(fs::is_directory(dir / "user" / "saves" / "task1$_$simplepuzzle01.sav"));
}

TEST(Progress, AFailedSaveLeavesTheOldRecordWhole) {
  test::TempDir dir;
  auto game = test::makeGame(dir / "user");
  game->folders.app = dir / "app";
  loadProgress(*game, dir / "app" / "levels" / "task1" / "simplepuzzle02.physm");
  game->campaign.record = {9, 1, 100, 1, 1, 1};
  ASSERT_TRUE(saveProgress(*game));
  const fs::path saves = dir / "user" / "saves";
  fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec);
  game->campaign.record = {30, 4, 50, 3, 3, 3};
  const bool saved = saveProgress(*game);
  fs::permissions(saves, fs::perms::owner_all);
  if (::geteuid() != 0) {
    EXPECT_FALSE(saved);  // the superuser writes anyway
  }
  const std::string text = test::readFile(saves / "task1$_$simplepuzzle02.sav");
  EXPECT_TRUE(text == "9,1,100,1,1,1\r\n" || (saved && text == "30,4,50,3,3,3\r\n")) << text;
  for (const auto& entry : fs::directory_iterator(saves))
    EXPECT_EQ(entry.path().filename(), "task1$_$simplepuzzle02.sav");  // no temporary file left

  // The tools' runs keep no records unless asked.
  game->campaign.keepRecords = false;
  EXPECT_FALSE(saveProgress(*game));
}

TEST(Progress, MarkersAreCreatedOnceAndNeverTruncated) {
  test::TempDir dir;
  auto game = test::makeGame(dir / "user");
  EXPECT_FALSE(markerExists(*game, "g$gs1.sav"));
  EXPECT_TRUE(createMarker(*game, "g$gs1.sav"));
  EXPECT_TRUE(markerExists(*game, "g$gs1.sav"));
  test::writeFile(dir / "user" / "saves" / "g$all.sav", "kept");
  EXPECT_TRUE(createMarker(*game, "g$all.sav"));
  EXPECT_EQ(test::readFile(dir / "user" / "saves" / "g$all.sav"), "kept");
}

}  // namespace
}  // namespace fizz
