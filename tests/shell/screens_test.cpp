// The shell's screens through the window's own entry points: events queued on the fake
// host and run by the loop's turn, as the window delivers them.
#include "shell/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "../support/test_support.h"
#include "../support/window_session.h"
#include "campaign/completion.h"
#include "campaign/scoring.h"
#include "editor/history.h"
#include "editor/write_rules.h"
#include "level/map_file.h"
#include "level/level.h"
#include "shell/level_commands.h"
#include "sim/dots.h"
#include "shell/fake_host.h"
#include "shell/frame_loop.h"
#include "shell/hints.h"
#include "shell/level_notes.h"
#include "shell/modes.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "ui/dialogs.h"
#include "ui/ui.h"

namespace fizz {
namespace {

using test::TempDir;

class Screens : public ::testing::Test {
 protected:
  void SetUp() override { boot(1280, 800); }

  void boot(int w, int h) {
    test::bootWindow(dir.path(), w, h, game, host, store, true);
    takeSoundRequests(*game);
  }

  void turns(int n) { test::runTurns(*game, *host, n); }

  ControlId id(const char* name) {
    const ControlId c = findControl(game->ui, name);
    EXPECT_NE(c, kNoControl) << name;
    return c;
  }
  bool shown(const char* name) { return isShown(game->ui, id(name)); }
  UiBox box(const char* name) { return screenBox(game->ui, id(name)); }

  void event(InputEvent::Type type, int x, int y, int button = kLeftButton, uint8_t mods = 0) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    e.modifiers = mods;
    host->queued.push_back(e);
  }
  void moveTo(int x, int y) {
    event(InputEvent::Type::MouseMove, x, y);
    turns(1);
  }
  void move(const char* name) {
    const UiBox b = box(name);
    moveTo(b.x + b.w / 2, b.y + b.h / 2);
  }
  void click(const char* name, int button = kLeftButton) {
    ASSERT_TRUE(shown(name)) << name;
    const UiBox b = box(name);
    event(InputEvent::Type::MouseMove, b.x + b.w / 2, b.y + b.h / 2);
    event(InputEvent::Type::MouseDown, b.x + b.w / 2, b.y + b.h / 2, button);
    event(InputEvent::Type::MouseUp, b.x + b.w / 2, b.y + b.h / 2, button);
    turns(1);
  }
  void key(const std::string& name, uint8_t mods = 0) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.text = name;
    e.modifiers = mods;
    host->queued.push_back(e);
    e.type = InputEvent::Type::KeyUp;
    host->queued.push_back(e);
    turns(1);
  }
  // A quick tap of a polled key, as the window delivers it: its press and release between
  // two frames, and the key's state seen by the next frame alone.
  void tap(Key k, const std::string& name) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.text = name;
    host->queued.push_back(e);
    e.type = InputEvent::Type::KeyUp;
    host->queued.push_back(e);
    host->press(k);
    host->press(k, false);
    turns(1);
  }
  std::vector<std::string> soundNames() {
    std::vector<std::string> names;
    for (const auto& r : takeSoundRequests(*game)) names.push_back(r.name);
    return names;
  }
  std::string stored(const char* key) { return SettingsStore(dir / "settings.ini").get("Fizzmarsh", "Settings", key, "-"); }

  // Every top-level control shown, with its box.
  std::vector<std::pair<std::string, UiBox>> shownTopLevel() {
    std::vector<std::pair<std::string, UiBox>> out;
    for (const ControlId c : game->ui.zorder)
      if (isShown(game->ui, c)) out.emplace_back(control(game->ui, c).name, screenBox(game->ui, c));
    return out;
  }

  TempDir dir;
  std::unique_ptr<Game> game;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<SettingsStore> store;
};

TEST_F(Screens, TheIntroEndsOnTheMainMenuAndASecondVisitShowsItAtOnce) {
  EXPECT_TRUE(shown("mainmenu"));
  EXPECT_TRUE(shown("altmenu"));
  EXPECT_FALSE(shown("menubutton"));
  click("cmdMapEditor");
  takeSoundRequests(*game);
  click("cmdMenu");
  EXPECT_EQ(game->loop.mode, Mode::Menu);
  EXPECT_TRUE(shown("mainmenu"));
  EXPECT_EQ(game->loop.introcountdown, 0);
  const auto names = soundNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "vk"), 0);
}

TEST_F(Screens, EveryEntryLeadsToItsModeAndScreens) {
  struct Case {
    std::vector<const char*> clicks;
    Mode mode;
    std::vector<const char*> shownNames, hiddenNames;
    int speed;
  };
  const Case cases[] = {
      {{"cmdCampaign"}, Mode::Challenges, {"taskmenu", "menubutton"}, {"mainmenu", "altmenu"}, 1},
      {{"cmdAlt0"}, Mode::Challenges, {"taskmenu"}, {"mainmenu"}, 1},
      {{"cmdPlayerLevels"}, Mode::UserMade, {"browser"}, {"mainmenu", "pagedlist"}, 1},
      {{"cmdAlt2"}, Mode::UserMade, {"pagedlist"}, {"mainmenu", "browser"}, 1},
      {{"cmdMapEditor"}, Mode::MapEdit, {"menubar", "menubutton", "cmdSpeed", "cmdReset"}, {"mainmenu", "finalize"}, 1},
      {{"cmdAlt1"}, Mode::MapEdit, {"menubar"}, {"mainmenu"}, 1},
      // The map editor's three modes keep its menu bar; Edit returns to where the author
      // tested from.
      {{"cmdMapEditor", "mnuMode", "mnuGameEdit"}, Mode::GameEdit, {"finalize", "menubutton", "menubar"}, {"edit"}, 1},
      {{"cmdMapEditor", "mnuMode", "mnuGameEdit", "cmdFinalize"}, Mode::Game, {"edit", "menubar"}, {"finalize", "cmdReset"}, 2},
      {{"cmdMapEditor", "mnuMode", "mnuGameEdit", "cmdFinalize", "cmdEdit"}, Mode::GameEdit, {"finalize", "menubar"}, {"edit"}, 1},
      {{"cmdMapEditor", "mnuMode", "mnuGame"}, Mode::Game, {"edit", "menubar"}, {"finalize"}, 1},
      {{"cmdMapEditor", "mnuMode", "mnuGame", "cmdEdit"}, Mode::MapEdit, {"menubar", "cmdReset"}, {"edit", "finalize"}, 1},
      {{"cmdMapEditor", "mnuMode", "mnuGame", "mnuMode", "mnuMapEdit"}, Mode::MapEdit, {"menubar"}, {"edit"}, 1},
      // Leaving: the map editor, in any of its modes, returns to the menu; a level being
      // played returns to the campaign.
      {{"cmdMapEditor", "cmdMenu"}, Mode::Menu, {"mainmenu"}, {"menubar", "menubutton"}, 1},
      {{"cmdMapEditor", "mnuMode", "mnuGameEdit", "cmdMenu"}, Mode::Menu, {"mainmenu"}, {"taskmenu", "menubar"}, 1},
      {{"cmdMapEditor", "mnuMode", "mnuGame", "cmdMenu"}, Mode::Menu, {"mainmenu"}, {"taskmenu", "menubar"}, 1},
      {{"cmdCampaign", "tile0", "cmdMenu"}, Mode::Challenges, {"taskmenu"}, {"mainmenu", "menubar"}, 1},
      {{"cmdCampaign", "tile0", "cmdFinalize"}, Mode::Game, {"edit"}, {"menubar"}, 2},
      {{"cmdCampaign", "cmdTaskPrev"}, Mode::Menu, {"mainmenu"}, {"taskmenu"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks.back());
    boot(1280, 800);
    for (const char* name : c.clicks) click(name);
    EXPECT_EQ(game->loop.mode, c.mode);
    EXPECT_EQ(game->loop.speed, c.speed);
    for (const char* name : c.shownNames) EXPECT_TRUE(shown(name)) << name;
    for (const char* name : c.hiddenNames) EXPECT_FALSE(shown(name)) << name;
    // The Mode menu checks the mode.
    EXPECT_EQ(control(game->ui, id("mnuGame")).checked, game->loop.mode == Mode::Game);
  }
}

TEST_F(Screens, ModeGameTwiceDoesNotResetAgain) {
  click("cmdMapEditor");
  click("mnuMode");
  click("mnuGame");
  turns(5);
  const int16_t frames = game->loop.playtime;
  ASSERT_GT(frames, 0);
  game->loop.resetcountdown = 0;
  modeGame(*game);
  EXPECT_EQ(game->loop.playtime, frames);
  EXPECT_EQ(game->loop.playtimeMarked, kTrue);
}

// An author's loop: a map of the author's own, edited, tested in Game and in Game Edit and
// brought back with Mode > Map Edit or Edit. The map comes back as it was: the same tables,
// the file Ctrl+S writes, the undo history and the unsaved mark; the selection is cleared.
TEST_F(Screens, ATestPlayReturnsToTheMapExactlyAsItWas) {
  click("cmdMapEditor");
  const auto file = dir / "user" / "levels" / "mine.physm";
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::copy_file(std::filesystem::path(FIZZ_SOURCE_DIR) / "tests" / "data" / "button_goal.physm", file);
  ASSERT_TRUE(loadLevel(*game, file).ok);
  modeMapEdit(*game);
  // One edit: a block, made as a gesture, and selected.
  beginGesture(*game);
  const int r = createPlatform(*game, 100, 100, 40, 20);
  endGesture(*game);
  game->selection.selplatform = static_cast<int16_t>(r);
  // The map as a reset leaves it, one frame on (the frame places the wires' anchors).
  resetLevel(*game);
  turns(1);
  const std::string before = levelText(*game, authorWriteRules(false));
  const size_t steps = undoSteps(*game);
  ASSERT_EQ(steps, 1u);
  ASSERT_TRUE(game->editor.history.unsaved);

  struct Case {
    const char* what;
    std::vector<const char*> there;
    int frames;  // of play: enough for the level's goal to fire, or not
    std::vector<const char*> back;
  } cases[] = {
      {"Mode > Game, Mode > Map Edit", {"mnuMode", "mnuGame"}, 300, {"mnuMode", "mnuMapEdit"}},
      {"Mode > Game, Edit", {"mnuMode", "mnuGame"}, 20, {"cmdEdit"}},
      {"Mode > Game, the goal, Retry", {"mnuMode", "mnuGame"}, 300, {"lblTallyValue", "cmdRetry"}},
      {"Mode > Game Edit, Finalize, Edit, Mode > Map Edit", {"mnuMode", "mnuGameEdit", "cmdFinalize"}, 5,
       {"cmdEdit", "mnuMode", "mnuMapEdit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : c.there) click(name);
    ASSERT_EQ(game->loop.mode, Mode::Game);
    turns(c.frames);  // the dots fall, the button counts, the machines move
    for (const char* name : c.back) {
      if (std::string(name) == "cmdRetry") turns(400);  // the tally, hurried by the click before
      click(name);
    }
    EXPECT_EQ(game->loop.mode, Mode::MapEdit);
    EXPECT_TRUE(shown("menubar"));
    EXPECT_EQ(levelText(*game, authorWriteRules(false)), before);
    EXPECT_EQ(game->editor.history.lastFile, file);
    EXPECT_TRUE(game->editor.history.unsaved);
    EXPECT_EQ(undoSteps(*game), steps);
    EXPECT_EQ(game->selection.selplatform, -1);
  }
  // Saved, then to the menu and back: the same file, not called unsaved, nothing else written.
  key("S", kCtrlHeld);
  EXPECT_FALSE(game->editor.history.unsaved);
  click("cmdMenu");
  EXPECT_EQ(game->loop.mode, Mode::Menu);
  click("cmdMapEditor");
  EXPECT_EQ(game->editor.history.lastFile, file);
  EXPECT_FALSE(game->editor.history.unsaved);
  EXPECT_FALSE(std::filesystem::exists(dir / "user" / "levels" / "newmap.physm"));
}

// Level Properties closes like every panel, and never outlives the level it edits.
TEST_F(Screens, LevelPropertiesClosesOnEscapeAndWithTheLevel) {
  click("cmdMapEditor");
  const std::array<int16_t, 3> goals = game->level.info.timegoal;
  struct Case {
    const char* what;
    std::function<void()> close;
    Mode mode;
  } cases[] = {
      {"Escape tapped", [&] { key("Escape"); }, Mode::MapEdit},
      {"Escape held", [&] {
         InputEvent e;
         e.type = InputEvent::Type::KeyDown;
         e.text = "Escape";
         host->queued.push_back(e);
         host->keys[static_cast<size_t>(Key::Escape)] = true;
         turns(40);
         host->keys[static_cast<size_t>(Key::Escape)] = false;
         e.type = InputEvent::Type::KeyUp;
         host->queued.push_back(e);
         turns(1);
       }, Mode::MapEdit},
      {"the menu button", [&] { click("cmdMenu"); }, Mode::Menu},
      {"goToMenu", [&] { goToMenu(*game); }, Mode::Menu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (game->loop.mode != Mode::MapEdit) click("cmdMapEditor");
    click("mnuFile");
    click("mnuLevelProperties");
    ASSERT_TRUE(shown("frameLevel"));
    // A goal typed but not applied.
    click("txtTimeGold");
    InputEvent t;
    t.type = InputEvent::Type::Text;
    t.text = "9";
    host->queued.push_back(t);
    turns(1);
    ASSERT_NE(control(game->ui, id("txtTimeGold")).text.find('9'), std::string::npos);
    c.close();
    EXPECT_FALSE(shown("frameLevel"));
    EXPECT_EQ(game->loop.mode, c.mode);
    EXPECT_EQ(game->level.info.timegoal, goals) << "nothing applied";
  }
}

TEST_F(Screens, LeavingTheMapEditorKeepsItsLevelForTheNextVisit) {
  click("cmdMapEditor");
  game->level.info.name = "Kept map";
  click("cmdMenu");
  EXPECT_NE(test::readFile(dir / "user" / "levels" / "mapedit.physm").find("Kept map"), std::string::npos);
  click("cmdMapEditor");
  EXPECT_EQ(game->level.info.name, "Kept map");
}

TEST_F(Screens, MenuButtonsPlayMouse2OnceOnHoverAndMouseOnClick) {
  move("cmdCampaign");
  moveTo(box("cmdCampaign").x + 3, box("cmdCampaign").y + 3);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"mouse2"});
  EXPECT_TRUE(control(game->ui, id("cmdCampaign")).highlighted);
  move("cmdExit");
  EXPECT_FALSE(control(game->ui, id("cmdCampaign")).highlighted);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"mouse2"});
  // The pointer leaves the window: nothing is hovered.
  InputEvent leave;
  leave.type = InputEvent::Type::Leave;
  host->queued.push_back(leave);
  turns(1);
  EXPECT_EQ(game->ui.hover, kNoControl);
  click("cmdSettings");
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"mouse2", "mouse"}));
}

TEST_F(Screens, SlidersWriteAtOnceAndStopAtTheirEnds) {
  click("cmdSettings");
  ASSERT_TRUE(shown("settings"));
  EXPECT_FALSE(shown("mainmenu"));
  const UiBox b = box("sldSound");
  event(InputEvent::Type::MouseDown, b.x + b.w / 4, b.y + b.h / 2);
  turns(1);
  EXPECT_EQ(game->audio.soundvolume, 25);
  EXPECT_EQ(stored("volume"), "25");
  event(InputEvent::Type::MouseMove, b.x - 500, b.y + 300);
  turns(1);
  EXPECT_EQ(game->audio.soundvolume, 0);
  event(InputEvent::Type::MouseMove, b.x + b.w + 500, b.y - 300);
  turns(1);
  EXPECT_EQ(game->audio.soundvolume, 100);
  EXPECT_EQ(stored("volume"), "100");
  event(InputEvent::Type::MouseUp, b.x + b.w + 500, b.y - 300);
  turns(1);
  const UiBox m = box("sldMusic");
  event(InputEvent::Type::MouseDown, m.x + m.w / 2, m.y + m.h / 2);
  event(InputEvent::Type::MouseUp, m.x + m.w / 2, m.y + m.h / 2);
  turns(1);
  EXPECT_EQ(game->audio.musicvolume, 50);
  EXPECT_EQ(stored("mvolume"), "50");
  click("cmdSettingsOK");
  EXPECT_TRUE(shown("mainmenu"));
  EXPECT_FALSE(shown("settings"));
}

TEST_F(Screens, HudVolumeIconsDragTheirVolumesInEveryMode) {
  click("cmdMapEditor");
  const UiBox b = box("sldHudMusic");
  event(InputEvent::Type::MouseDown, b.x + 5, b.y + 5);
  event(InputEvent::Type::MouseMove, b.x + 5 + 45, b.y + 5);
  turns(1);
  EXPECT_EQ(game->audio.musicvolume, 50);
  EXPECT_EQ(game->render.volumeDrag, 2);
  EXPECT_EQ(stored("mvolume"), "50");
  event(InputEvent::Type::MouseUp, b.x + 50, b.y + 5);
  turns(1);
  EXPECT_EQ(game->render.volumeDrag, 0);
  // The press never reached the level.
  EXPECT_EQ(game->loop.mousebutton, 0);
  // A drag begun on the level takes the sound volume up when it comes onto its icon.
  const UiBox s = box("sldHudSound");
  event(InputEvent::Type::MouseDown, s.x - 200, s.y - 100);
  event(InputEvent::Type::MouseMove, s.x + 5 + 90, s.y + 5);
  turns(1);
  EXPECT_EQ(game->audio.soundvolume, 100);
  event(InputEvent::Type::MouseMove, s.x + 5 + 18, s.y + 5);
  turns(1);
  EXPECT_EQ(game->audio.soundvolume, 20);
  EXPECT_EQ(stored("volume"), "20");
  event(InputEvent::Type::MouseUp, s.x, s.y);
  turns(1);
  EXPECT_EQ(game->render.volumeDrag, 0);
}

TEST_F(Screens, HudSpeedButtonCyclesWithTheLeftAndGoesFastWithTheRight) {
  click("cmdMapEditor");
  // The control only takes the presses: the HUD's picture of the button, icon and all,
  // stays visible under it.
  const UiBox b = box("cmdSpeed");
  const Surface& w = game->render.window;
  int icon = 0;  // pixels unlike the button's face on the same row
  for (int y = b.y + 4; y < b.y + 19; ++y)
    for (int x = b.x + 23; x < b.x + 36; ++x) icon += w.getPixel(x, y) != w.getPixel(b.x + 6, y);
  EXPECT_GT(icon, 20);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    click("cmdSpeed");
    seen.push_back(game->loop.speed);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, -1, 0, 1}));
  click("cmdSpeed", kRightButton);
  EXPECT_EQ(game->loop.speed, 2);
}

TEST_F(Screens, OptionsAreWrittenWhenTheyChangeAndTheBlockDetailIsKept) {
  move("cmdAlt3");
  click("cmdAlt3");
  ASSERT_TRUE(shown("options"));
  EXPECT_EQ(control(game->ui, id("hVolume")).value, game->audio.soundvolume);
  click("chkShowFPS");
  EXPECT_EQ(stored("showfps"), "1");
  EXPECT_TRUE(shown("lblFps"));
  click("cboBlockDetail");
  const UiBox list = box("cboBlockDetail");
  event(InputEvent::Type::MouseDown, list.x + 10, list.y + list.h + 30);  // the second row: "Simple"
  event(InputEvent::Type::MouseUp, list.x + 10, list.y + list.h + 30);
  turns(1);
  EXPECT_EQ(game->render.blockdetail, 1);
  EXPECT_EQ(stored("blockdetail"), "1");
  // A mode switch hides the panel, and hiding closes it: nothing in memory is reloaded.
  click("cmdMapEditor");
  EXPECT_FALSE(shown("options"));
  EXPECT_EQ(game->render.blockdetail, 1);
  // The choice survives a restart.
  boot(1280, 800);
  EXPECT_EQ(game->render.blockdetail, 1);
  EXPECT_EQ(game->settings.showfps, 1);
}

TEST_F(Screens, TheOptionsVolumeBarStopsTheSoundsPlayingButTheSettingsSliderDoesNot) {
  // A long sound in a low slot, playing while each volume control is moved.
  const auto playing = [&] {
    takeSoundRequests(*game);
    playSound(*game, "applause", 100, false, -1);
    const auto requests = takeSoundRequests(*game);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].played);
    return requests[0].slot;
  };
  click("cmdSettings");
  int16_t slot = playing();
  ASSERT_GE(slot, 0);
  ASSERT_LE(slot, 30);
  const UiBox s = box("sldSound");
  event(InputEvent::Type::MouseDown, s.x + s.w / 2, s.y + s.h / 2);
  event(InputEvent::Type::MouseUp, s.x + s.w / 2, s.y + s.h / 2);
  turns(1);
  EXPECT_EQ(game->audio.soundvolume, 50);
  EXPECT_TRUE(slotPlaying(*game, slot));
  click("cmdSettingsOK");

  move("cmdAlt3");
  click("cmdAlt3");
  slot = playing();
  const UiBox b = box("hVolume");
  event(InputEvent::Type::MouseDown, b.x + 2, b.y + b.h / 2);  // the left arrow
  event(InputEvent::Type::MouseUp, b.x + 2, b.y + b.h / 2);
  turns(1);
  EXPECT_EQ(game->audio.soundvolume, 45);
  EXPECT_EQ(stored("volume"), "45");
  EXPECT_FALSE(slotPlaying(*game, slot));
}

TEST_F(Screens, FullScreenFollowsTheCheckF11AndAltEnter) {
  ASSERT_FALSE(host->sizable);
  click("cmdSettings");
  click("chkFullscreen");
  EXPECT_TRUE(host->sizable);
  EXPECT_EQ(stored("fullscreen"), "0");
  EXPECT_EQ(control(game->ui, id("chkFullscreen")).value, 0);
  key("F11");
  EXPECT_FALSE(host->sizable);
  EXPECT_EQ(stored("fullscreen"), "1");
  key("Return", kAltHeld);
  EXPECT_TRUE(host->sizable);
  key("F11", kCtrlHeld);  // the developer's key, not full screen
  EXPECT_TRUE(host->sizable);
  EXPECT_EQ(control(game->ui, id("chkFullscreen")).value, 0);
}

TEST_F(Screens, EscapeClosesTheTopmostThingBeforeItLeavesTheLevel) {
  // A panel: the options panel closes, the menu stays.
  move("cmdAlt3");
  click("cmdAlt3");
  key("Escape");
  EXPECT_FALSE(shown("options"));
  EXPECT_EQ(game->loop.mode, Mode::Menu);
  // The settings panel closes as by its OK button.
  click("cmdSettings");
  key("Escape");
  EXPECT_FALSE(shown("settings"));
  EXPECT_TRUE(shown("mainmenu"));
  // In the map editor an open menu closes first; holding that Escape does not leave.
  click("cmdMapEditor");
  click("mnuFile");
  ASSERT_EQ(game->ui.openPopup, id("mnuFile"));
  InputEvent down;
  down.type = InputEvent::Type::KeyDown;
  down.text = "Escape";
  host->queued.push_back(down);
  host->press(Key::Escape);
  turns(40);
  EXPECT_EQ(game->ui.openPopup, kNoControl);
  EXPECT_EQ(game->loop.mode, Mode::MapEdit);
  // A fresh press of Escape, held, leaves.
  host->press(Key::Escape, false);
  InputEvent up;
  up.type = InputEvent::Type::KeyUp;
  up.text = "Escape";
  host->queued.push_back(up);
  turns(1);
  host->queued.push_back(down);
  host->press(Key::Escape);
  turns(40);
  EXPECT_EQ(game->loop.mode, Mode::Menu);
}

// A tap of Escape that closes a message is over before the frame sees it: that frame must
// not take it for a fresh Escape and leave the screen too. The next tap leaves.
TEST_F(Screens, AnEscapeTapThatClosesAMessageDoesNotAlsoLeave) {
  move("cmdAlt0");
  click("cmdAlt0");
  ASSERT_EQ(game->loop.mode, Mode::Challenges);
  showMessage(*game, "a message");
  turns(1);
  ASSERT_TRUE(modalOpen(game->ui));
  tap(Key::Escape, "Escape");
  turns(3);
  EXPECT_FALSE(modalOpen(game->ui));
  EXPECT_EQ(game->loop.mode, Mode::Challenges);
  tap(Key::Escape, "Escape");
  EXPECT_EQ(game->loop.mode, Mode::Menu);
}

// A press on the level hurries the counting tally, as a press on the tally does; the
// summary keeps its own pace.
TEST_F(Screens, APressOnTheLevelHurriesTheTallyButNotTheSummary) {
  click("cmdMapEditor");
  click("mnuMode");
  click("mnuGame");
  ASSERT_EQ(game->loop.mode, Mode::Game);
  for (const int stage : {0, 3}) {
    SCOPED_TRACE(stage);
    stopCompletion(*game);
    completeLevel(*game);
    layoutWindow(*game);
    while (game->campaign.tally.stage < stage) tallyTick(*game);
    ASSERT_EQ(game->campaign.tally.interval, 40);
    soundNames();
    event(InputEvent::Type::MouseDown, 60, 400);
    event(InputEvent::Type::MouseUp, 60, 400);
    turns(1);
    const std::vector<std::string> heard = soundNames();
    const bool hurried = std::find(heard.begin(), heard.end(), "mouse") != heard.end();
    EXPECT_EQ(game->campaign.tally.interval, stage == 0 ? 1 : 40);
    EXPECT_EQ(hurried, stage == 0);
  }
}

TEST_F(Screens, KeysTypedIntoATextBoxNeverReachTheLevel) {
  click("cmdMapEditor");
  // A selected block: Delete typed into the box must not take it away.
  const int block = createPlatform(*game, 300, 300, 40, 20);
  game->selection.selplatform = static_cast<int16_t>(block);
  click("mnuFile");
  click("mnuSaveMap");
  ASSERT_TRUE(shown("filedialog"));
  ASSERT_EQ(game->ui.focus, id("txtFileName"));
  const int16_t speed = game->loop.speed;
  for (const Key k : {Key::Space, Key::R, Key::Delete, Key::D4, Key::D1}) host->press(k);
  turns(5);
  for (const Key k : {Key::Space, Key::R, Key::Delete, Key::D4, Key::D1}) host->press(k, false);
  turns(3);
  EXPECT_EQ(game->loop.resetcountdown, 0);
  EXPECT_EQ(game->loop.speed, speed);
  EXPECT_TRUE(game->level.platforms[block].inuse);
  // A dialog freezes the world: the frame counter stands still.
  const int16_t frames = game->loop.framecount;
  turns(5);
  EXPECT_EQ(game->loop.framecount, frames);
  key("Escape");
  EXPECT_FALSE(shown("filedialog"));
  turns(2);
  EXPECT_NE(game->loop.framecount, frames);
}

TEST_F(Screens, TheRecorderNumbersItsFramesAndStopsAtItsLimits) {
  click("chkRecord");
  turns(3);
  const auto folder = dir / "user" / "record";
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(std::filesystem::exists(folder / ("record" + std::to_string(n) + ".bmp"))) << n;
  EXPECT_TRUE(shown("lblRecord"));
  // Off and on again: the numbering starts over.
  click("chkRecord");
  std::filesystem::remove_all(folder);
  click("chkRecord");
  EXPECT_TRUE(std::filesystem::exists(folder / "record1.bmp"));
  EXPECT_FALSE(std::filesystem::exists(folder / "record3.bmp"));
  // The last number a recording takes: it stops with one message.
  game->settings.recordcount = 32766;
  turns(3);
  EXPECT_EQ(game->settings.recording, kFalse);
  EXPECT_TRUE(shown("msgbox"));
  EXPECT_EQ(control(game->ui, id("chkRecord")).value, 0);
  click("cmdMsgOK");
  // A folder that cannot be written: it stops at the first failure.
  std::filesystem::remove_all(folder);
  test::writeFile(folder, "not a folder");
  click("chkRecord");
  EXPECT_EQ(game->settings.recording, kFalse);
  EXPECT_TRUE(shown("msgbox"));
}

TEST_F(Screens, DonateIsHiddenWithoutAnAddressAndMinimisesOnlyWhenOneOpened) {
  EXPECT_FALSE(shown("cmdDonate"));
  store->set("Fizzmarsh", "Settings", "donate", "https://example.org/give");
  boot(1280, 800);
  click("cmdDonate");
  EXPECT_EQ(host->opened, std::vector<std::string>{"https://example.org/give"});
  EXPECT_TRUE(host->isMinimised);
  store->set("Fizzmarsh", "Settings", "donate", "file:///etc/passwd");
  boot(1280, 800);
  click("cmdDonate");
  EXPECT_TRUE(host->opened.empty());
  EXPECT_FALSE(host->isMinimised);
}

TEST_F(Screens, LayoutsKeepEveryControlInsideTheWindowAndApart) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{800, 600}, {1280, 720}, {1280, 800}, {1920, 1080}};
  // Each screen state: the clicks that reach it.
  const std::vector<std::vector<const char*>> states = {
      {},
      {"cmdSettings"},
      {"cmdAlt3"},
      {"cmdMapEditor"},
      {"cmdMapEditor", "mnuMode", "mnuGameEdit"},
      {"cmdMapEditor", "mnuMode", "mnuGame"},
      {"cmdCampaign"},
  };
  for (const Size s : sizes) {
    for (const auto& clicks : states) {
      boot(s.w, s.h);
      for (const char* name : clicks) {
        move(name);
        click(name);
      }
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + (clicks.empty() ? "menu" : clicks.back()));
      // Every shown control lies inside the window.
      for (size_t i = 0; i < game->ui.controls.size(); ++i) {
        const ControlId c = static_cast<ControlId>(i);
        if (!isShown(game->ui, c) || control(game->ui, c).name.empty()) continue;
        const UiBox b = screenBox(game->ui, c);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= s.w && b.y + b.h <= s.h) << control(game->ui, c).name;
      }
      // No two top-level ones overlap.
      const auto top = shownTopLevel();
      for (size_t i = 0; i < top.size(); ++i)
        for (size_t j = i + 1; j < top.size(); ++j) {
          const UiBox a = top[i].second, b = top[j].second;
          const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
          EXPECT_TRUE(apart) << top[i].first << " and " << top[j].first;
        }
    }
  }
}

TEST_F(Screens, SettingsSurviveARestart) {
  click("cmdSettings");
  const UiBox b = box("sldMusic");
  event(InputEvent::Type::MouseDown, b.x, b.y + 2);
  event(InputEvent::Type::MouseUp, b.x, b.y + 2);
  click("chkFullscreen");
  boot(1280, 800);
  EXPECT_EQ(game->audio.musicvolume, 0);
  EXPECT_EQ(game->settings.fullscreen, 0);
  EXPECT_TRUE(host->sizable);
}

TEST(Scale, AutoFollowsTheDisplayAndAChoiceWins) {
  struct Case {
    int setting;
    double dpi;
    int scale;
  };
  const Case cases[] = {{0, 96, 1}, {0, 140, 1}, {0, 150, 2}, {0, 192, 2}, {0, 288, 3}, {0, 600, 3},
                        {0, 0, 1},  {1, 288, 1}, {2, 96, 2},  {3, 96, 3},  {7, 192, 2}};
  for (const Case& c : cases) EXPECT_EQ(scaleFor(c.setting, c.dpi), c.scale) << c.setting << " " << c.dpi;
}

TEST_F(Screens, AScaleOfTwoDrawsAtHalfTheWindowAndLaysOutAgain) {
  boot(1920, 1200);
  click("cmdSettings");
  click("cboScale");
  const UiBox list = box("cboScale");
  event(InputEvent::Type::MouseDown, list.x + 10, list.y + list.h + 50);  // the third row: "2x"
  event(InputEvent::Type::MouseUp, list.x + 10, list.y + list.h + 50);
  turns(1);
  EXPECT_EQ(host->scale, 2);
  EXPECT_EQ(stored("scale"), "2");
  EXPECT_EQ(game->view.drawwidth, 960);
  const UiBox settings = box("settings");
  EXPECT_EQ(settings.x, (960 - settings.w) / 2);
  // A window too small for the game at that size keeps the game's pixels at 800 x 600.
  InputEvent resize;
  resize.type = InputEvent::Type::Resize;
  host->width = 1280;
  host->height = 800;
  resize.x = 1280;
  resize.y = 800;
  host->queued.push_back(resize);
  turns(1);
  EXPECT_EQ(host->scale, 1);
  EXPECT_EQ(game->view.drawwidth, 1280);
  // There 2x and 3x are greyed with the reason beside them, and the stored choice waits.
  const Control& choices = control(game->ui, findControl(game->ui, "cboScale"));
  EXPECT_EQ(choices.itemDisabled, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(control(game->ui, findControl(game->ui, "lblScaleNote")).caption,
            "2x needs a window of at least 1600x1200");
  EXPECT_EQ(stored("scale"), "2");
  // A greyed entry cannot be chosen: the list stays open and nothing changes; 1x can.
  const UiBox now = box("cboScale");
  click("cboScale");
  event(InputEvent::Type::MouseDown, now.x + 10, now.y + now.h + 50);  // "2x", greyed now
  event(InputEvent::Type::MouseUp, now.x + 10, now.y + now.h + 50);
  turns(1);
  EXPECT_EQ(stored("scale"), "2");
  EXPECT_NE(game->ui.openPopup, kNoControl);
  event(InputEvent::Type::MouseDown, now.x + 10, now.y + now.h + 30);  // "1x"
  event(InputEvent::Type::MouseUp, now.x + 10, now.y + now.h + 30);
  turns(1);
  EXPECT_EQ(stored("scale"), "1");
  EXPECT_EQ(game->ui.openPopup, kNoControl);
}

TEST(Scale, ChoicesFollowTheRoomTheWindowHas) {
  const struct {
    int w, h, room;
    const char* note;
  } cases[] = {
      {1280, 800, 1, "2x needs a window of at least 1600x1200"},
      {800, 600, 1, "2x needs a window of at least 1600x1200"},
      {640, 480, 1, "2x needs a window of at least 1600x1200"},  // below the minimum: 1x still
      {1600, 1199, 1, "2x needs a window of at least 1600x1200"},
      {1600, 1200, 2, "3x needs a window of at least 2400x1800"},
      {2560, 1440, 2, "3x needs a window of at least 2400x1800"},
      {2400, 1800, 3, ""},
      {7680, 4320, 3, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scaleRoom(c.w, c.h), c.room) << c.w << "x" << c.h;
    EXPECT_EQ(scaleNote(scaleRoom(c.w, c.h)), c.note) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace fizz

namespace fizz {
namespace {

// A campaign level introduces itself: the card with its title and goals for three seconds,
// a press on the card that does nothing else, then the first-meeting hints one after the
// other, each written to the store as it shows and never shown again.
TEST_F(Screens, ACampaignLevelShowsItsCardThenItsFirstMeetingHintsOnce) {
  click("cmdCampaign");
  click("tile0");
  ASSERT_EQ(game->loop.mode, Mode::GameEdit);
  ASSERT_TRUE(shown("levelcard"));
  EXPECT_EQ(control(game->ui, id("lblCardTitle")).caption, game->level.info.name);
  const auto& time = game->level.info.timegoal;  // the level's own goals, as the card words them
  EXPECT_EQ(control(game->ui, id("lblCardGoal0")).caption, "Time: gold " + std::to_string(time[0]) + " s, silver " +
                                                               std::to_string(time[1]) + " s, pass " +
                                                               std::to_string(time[2]) + " s");
  EXPECT_FALSE(shown("firsthint"));  // the hints wait for the card

  // A press on the card puts it away and reaches nothing under it.
  const int platforms = game->level.highestplatform;
  const UiBox card = box("levelcard");
  game->editor.createItem = "solid";
  event(InputEvent::Type::MouseDown, card.x + card.w / 2, card.y + card.h / 2);
  event(InputEvent::Type::MouseUp, card.x + card.w / 2, card.y + card.h / 2);
  turns(1);
  EXPECT_FALSE(shown("levelcard"));
  EXPECT_EQ(game->level.highestplatform, platforms);
  game->editor.createItem.clear();

  // The level's hints in turn: the goal box, the wire, the stock.
  const auto hintKey = [&] { return game->screens.notes.hintShown; };
  ASSERT_TRUE(shown("firsthint"));
  EXPECT_EQ(hintKey(), "goalbox");
  EXPECT_EQ(control(game->ui, id("lblFirstHint")).caption, std::string(firstHintText("goalbox")));
  EXPECT_EQ(SettingsStore(dir / "settings.ini").get("Fizzmarsh", "Hints", "goalbox", "-"), "1");
  turns(static_cast<int>(kFirstHintMs / 15) + 1);
  EXPECT_EQ(hintKey(), "wire");
  turns(static_cast<int>(kFirstHintMs / 15) + 1);
  EXPECT_EQ(hintKey(), "stock");
  turns(static_cast<int>(kFirstHintMs / 15) + 1);
  EXPECT_FALSE(shown("firsthint"));

  // The next visit shows the card again, but no hint.
  click("cmdMenu");
  click("tile0");
  EXPECT_TRUE(shown("levelcard"));
  turns(static_cast<int>(kLevelCardMs / 15) + 1);
  EXPECT_FALSE(shown("levelcard"));
  EXPECT_FALSE(shown("firsthint"));
}

// The finalize hint comes with the first part placed, before any hint still waiting.
TEST_F(Screens, TheFirstPartPlacedInACampaignLevelBringsTheFinalizeHint) {
  click("cmdCampaign");
  click("tile0");
  turns(static_cast<int>(kLevelCardMs / 15) + 1);
  ASSERT_EQ(game->screens.notes.hintShown, "goalbox");
  click("pal0");
  event(InputEvent::Type::MouseDown, 540, 240);
  event(InputEvent::Type::MouseMove, 560, 260);
  event(InputEvent::Type::MouseUp, 560, 260);
  turns(1);
  ASSERT_LT(game->level.info.amtleft[0], game->level.info.amt[0]);
  turns(static_cast<int>(kFirstHintMs / 15) + 1);
  EXPECT_EQ(game->screens.notes.hintShown, "finalize");
  EXPECT_EQ(SettingsStore(dir / "settings.ini").get("Fizzmarsh", "Hints", "finalize", "-"), "1");
}

// Past the pass time (or with every dot lost) the banner says so and the run goes on under it; its Retry and Edit go
// back to play-edit as the summary's Retry and the Edit button do, and it goes with the run.
TEST_F(Screens, TheNoMedalBannerComesOnlyPastThePassTimeAndLeadsBackToTheParts) {
  click("cmdCampaign");
  for (const char* button : {"cmdNoMedalRetry", "cmdNoMedalEdit"}) {
    click("tile0");
    click("cmdFinalize");
    ASSERT_EQ(game->loop.mode, Mode::Game);
    const int pass = game->level.info.timegoal[2];
    const LevelInfo& info = game->level.info;
    while (runSeconds(game->loop.playtime) <= pass && !game->loop.levelcomplete) {
      // Every dot lost says so too; before either, nothing.
      EXPECT_EQ(shown("nomedal"), runStanding(game->loop.playtime, game->loop.lostdots, info) != RunStanding::OnCourse)
          << game->loop.playtime;
      turns(1);
    }
    ASSERT_FALSE(game->loop.levelcomplete);
    EXPECT_TRUE(shown("nomedal"));
    EXPECT_EQ(control(game->ui, id("lblNoMedal")).caption,
              "No time medal now: the pass time was " + std::to_string(pass) + " s");
    const int playtime = game->loop.playtime;
    turns(5);
    EXPECT_GT(game->loop.playtime, playtime);  // the run goes on
    click(button);
    EXPECT_EQ(game->loop.mode, Mode::GameEdit) << button;
    EXPECT_EQ(game->loop.speed, 1);
    EXPECT_FALSE(shown("nomedal"));
    click("cmdMenu");
  }
}

}  // namespace
}  // namespace fizz
