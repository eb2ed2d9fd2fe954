// Start-up and shut-down: the first settings, the menu's live level, lastmap.tmp.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "shell/fake_host.h"
#include "shell/settings_store.h"

namespace fizz {
namespace {

using test::readFile;
using test::TempDir;

TEST(Startup, AnEmptyStoreStartsFullScreenOnTheMenuWithItsIntro) {
  TempDir dir;
  auto game = test::makeGame(dir / "user");
  FakeHost host;
  SettingsStore store(dir / "settings.ini");
  // With an empty store every setting falls back to its default, so fullscreen 1 leaves the host
  // frame unsizable.
  startGame(*game, host, store, 5);
  EXPECT_FALSE(host.sizable);
  EXPECT_EQ(game->settings.fullscreen, 1);
  EXPECT_EQ(game->render.dropshadow, 1);
  EXPECT_EQ(game->settings.showfps, 0);
  EXPECT_EQ(game->render.blockdetail, 0);
  EXPECT_EQ(game->loop.mode, Mode::Menu);
  EXPECT_EQ(game->loop.introcountdown, 150);
  EXPECT_EQ(game->loop.speed, 1);
  // The floor sits at twice the host's height.
  EXPECT_EQ(game->sim.floory, 2 * host.height);
  // The burst filled the first hundred rows; the menu's level has its spout.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(game->level.dots[i].alive, kTrue) << i;
  // Row 0 of the menu's level holds the spout, placed somewhere in x 40 to 119.
  EXPECT_EQ(game->level.platforms[0].kind, Kind::Spout);
  EXPECT_EQ(game->level.platforms[0].inuse, kTrue);
  EXPECT_GE(game->level.platforms[0].x, 40);
  EXPECT_LT(game->level.platforms[0].x, 120);
}

TEST(Startup, AStoredWindowedSettingKeepsTheFrame) {
  TempDir dir;
  // Both "0" and "2" leave the frame sizable; only the default 1 took it away above.
  for (const char* value : {"0", "2"}) {
    // Each pass reopens the same file, so "2" overwrites the "0" of the first pass.
    SettingsStore store(dir / "settings.ini");
    store.set("Fizzmarsh", "Settings", "fullscreen", value);
    auto game = test::makeGame(dir / "user");
    FakeHost host;
    startGame(*game, host, store, 1);
    EXPECT_TRUE(host.sizable) << value;
  }
}

TEST(Startup, ClosingTheWindowKeepsACopyOfTheLevelButExitDoesNot) {
  TempDir dir;
  auto game = test::makeGame(dir / "user");
  game->level.info.name = "Kept";
  // closeWindow returns true, asks the loop to exit, and saves the level under the game's user
  // folder.
  EXPECT_TRUE(closeWindow(*game));
  EXPECT_EQ(game->loop.exitrequested, kTrue);
  EXPECT_NE(readFile(dir / "user" / "lastmap.tmp").find("$&!name#Kept$&!"), std::string::npos);

  // A second game in its own folder shows that exitGame sets the same flag but writes no copy.
  auto other = test::makeGame(dir / "elsewhere");
  exitGame(*other);
  EXPECT_EQ(other->loop.exitrequested, kTrue);
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "lastmap.tmp"));
}

TEST(Startup, TextOfAFileOrNothing) {
  TempDir dir;
  test::writeFile(dir / "task.dat", "12\r\n");
  EXPECT_EQ(text2String(dir / "task.dat"), "12\r\n");
  EXPECT_EQ(text2String(dir / "missing.dat"), "");
  // A folder reads as empty text, just as a missing file does.
  EXPECT_EQ(text2String(dir.path()), "");
}

}  // namespace
}  // namespace fizz
