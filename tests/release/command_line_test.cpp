// The game program's command line: what it asks for, and a level file opened at start-up
// (play-edit with the level's stock, or the main menu with the game's message).
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "base/paths.h"
#include "shell/fake_host.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "ui/ui.h"

namespace fizz {
namespace {

using Action = GameCommandLine::Action;

TEST(GameCommandLine, EachLineAsksForOneThing) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::string level;  // the file name of the level to play
    std::string error;  // a word of the sentence
  } cases[] = {
      {{}, Action::Play, "", ""},
      {{"shared.physm"}, Action::Play, "shared.physm", ""},
      {{"--", "-dash.physm"}, Action::Play, "-dash.physm", ""},
      {{"--version"}, Action::Version, "", ""},
      {{"a.physm", "--help"}, Action::Help, "", ""},
      {{"-h"}, Action::Help, "", ""},
      {{"--fullscreen"}, Action::Error, "", "--fullscreen"},
      {{"-x", "--version"}, Action::Error, "", "-x"},
      {{"a.physm", "b.physm"}, Action::Error, "", "b.physm"},
      {{""}, Action::Error, "", "empty"},
  };
  for (const auto& c : cases) {
    // "--" ends the options, so "-dash.physm" is a level. A help flag wins over a level named
    // before it, an unknown option is an error even when a valid one follows, and a second level
    // or an empty argument is also an error.
    const GameCommandLine line = parseGameCommandLine(c.args);
    const std::string what = c.args.empty() ? "(nothing)" : c.args[0];
    EXPECT_EQ(line.action, c.action) << what;
    if (c.action == Action::Play) {
      EXPECT_EQ(line.level.filename().string(), c.level) << what;
      // A level named on the command line comes back as an absolute path that keeps its file name.
      // With no level, the path stays empty and relative.
      EXPECT_EQ(line.level.is_absolute(), !c.level.empty()) << what;
    }
    // find("") is always 0, so for the cases without an error only the no-line-break check below
    // has any effect.
    EXPECT_NE(line.error.find(c.error), std::string::npos) << what << ": " << line.error;
    EXPECT_EQ(line.error.find('\n'), std::string::npos) << what;
  }
}

class OpenLevelFile : public ::testing::Test {
 protected:
  void SetUp() override {
    game = test::makeGame(dir / "user");
    store = std::make_unique<SettingsStore>(dir / "settings.ini");
    // Each test starts from a fully started game, with its user folder and settings file inside
    // the temporary folder.
    startGame(*game, host, *store, 1);
  }
  bool shown(std::string_view name) const { return isShown(game->ui, findControl(game->ui, name)); }

  test::TempDir dir;
  std::unique_ptr<Game> game;
  FakeHost host;
  std::unique_ptr<SettingsStore> store;
};

TEST_F(OpenLevelFile, ALevelOpensInPlayEditWithItsFullStockAndNoLogo) {
  openLevelFile(*game, std::string(FIZZ_TEST_DATA) + "/button_goal.physm");
  EXPECT_EQ(game->loop.mode, Mode::GameEdit);
  EXPECT_EQ(game->level.info.name, "Button Goal");
  EXPECT_EQ(game->loop.introcountdown, 0);
  EXPECT_FALSE(isShown(game->ui, game->screens.c.mainMenu));
  // Every allowance slot from 0 to kAllowanceScanLast has its remaining count equal to the level's
  // stock, so none has been used up.
  for (int k = 0; k <= kAllowanceScanLast; ++k) EXPECT_EQ(game->level.info.amtleft[k], game->level.info.amt[k]) << k;
  EXPECT_FALSE(shown("msgbox"));
}

TEST_F(OpenLevelFile, ALevelThatCannotBeReadLeavesTheMainMenuWithTheMessage) {
  // SetUp runs again on each pass so each file meets a freshly started game. The second path is
  // the temporary folder itself, which is not a readable level.
  for (const auto& file : {dir / "missing.physm", dir.path()}) {
    SetUp();
    openLevelFile(*game, file);
    EXPECT_EQ(game->loop.mode, Mode::Menu) << file;
    EXPECT_TRUE(isShown(game->ui, game->screens.c.mainMenu)) << file;
    EXPECT_EQ(game->loop.introcountdown, 0) << file;
    ASSERT_TRUE(shown("msgbox")) << file;
    EXPECT_NE(control(game->ui, findControl(game->ui, "txtMessage")).caption.find("could not be loaded"),
              std::string::npos);
  }
}

// A program folder with its own gfx folder is used as it stands. Otherwise ../share/fizzmarsh is
// used if it has gfx, and otherwise the program folder is used anyway.
TEST(AssetFolder, BesideTheProgramElseTheSharedFolderOfASystemInstall) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "portable" / "gfx");
  fs::create_directories(dir / "usr" / "bin");
  fs::create_directories(dir / "usr" / "share" / "fizzmarsh" / "gfx");
  fs::create_directories(dir / "bare" / "bin");
  EXPECT_EQ(assetFolderFor(dir / "portable"), dir / "portable");
  EXPECT_EQ(assetFolderFor(dir / "usr" / "bin"), dir / "usr" / "share" / "fizzmarsh");
  EXPECT_EQ(assetFolderFor(dir / "bare" / "bin"), dir / "bare" / "bin");
  // A program folder holding its own pictures wins over a shared folder beside it.
  fs::create_directories(dir / "usr" / "bin" / "gfx");
  EXPECT_EQ(assetFolderFor(dir / "usr" / "bin"), dir / "usr" / "bin");
}

}  // namespace
}  // namespace fizz
