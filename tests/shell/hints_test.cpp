// Hints in the whole game: what each kind of thing says when the pointer rests on it, that
// every control a player can point at has one, and the rest measured in the game's ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "../editor/editor_fixture.h"
#include "editor/palette.h"
#include "editor/panel.h"
#include "shell/screens.h"
#include "ui/dialogs.h"

namespace fizz::test {
namespace {

struct Point {
  int x, y;
};

class Hints : public EditorFixture {
 protected:
  ControlId id(const char* name) {
    const ControlId c = findControl(game->ui, name);
    EXPECT_NE(c, kNoControl) << name;
    return c;
  }
  Point centreOf(ControlId c) {
    const UiBox b = screenBox(game->ui, c);
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  // Turns of the loop that make up the hint's half second at the current speed.
  int restTurns() { return (static_cast<int>(kHintDelay) + game->loop.frameinterval - 1) / game->loop.frameinterval; }
  // The pointer comes onto the control and rests there; the hint then shown.
  std::string restOn(ControlId c) {
    EXPECT_TRUE(isShown(game->ui, c)) << control(game->ui, c).name;
    const Point p = centreOf(c);
    moveTo(p.x, p.y);
    turns(restTurns());
    return game->ui.hint.text;
  }
  std::string restOn(const char* name) { return restOn(id(name)); }
  void clickOn(const char* name) {
    const Point p = centreOf(id(name));
    click(p.x, p.y);
  }
  struct Expect {
    const char* control;
    std::string contains;
  };
  void expectHints(const char* screen, const std::vector<Expect>& cases) {
    for (const Expect& k : cases) {
      const std::string hint = restOn(k.control);
      EXPECT_NE(hint.find(k.contains), std::string::npos)
          << screen << ", " << k.control << ": \"" << hint << "\" lacks \"" << k.contains << "\"";
    }
  }
  int entry(std::string_view text) {
    const LevelInfo& info = game->level.info;
    for (int k = 0; k < kPaletteEntries; ++k)
      if (info.paletteText[k] == text) return k;
    ADD_FAILURE() << "no palette entry " << text;
    return 0;
  }
};

TEST_F(Hints, WhatEachKindOfThingSaysWhenThePointerRestsOnIt) {
  // The map editor: its menus, the HUD, the palette, a settings row, Level Properties.
  expectHints("map editor", {
                                {"mnuFile", "File: new, save and load"},
                                {"cmdSpeed", "Speed, now paused"},
                                {"cmdReset", "Reset"},
                                {"sldHudSound", "Sound volume"},
                                {"sldHudMusic", "Music volume"},
                                {"cmdMenu", "leave the map editor"},
                                {"palTabSolid", "Solid: blocks"},
                            });
  EXPECT_EQ(restOn("pal3"), "Conveyor: carries dots along its top; right-click to offer it to players");
  clickOn("mnuFile");
  expectHints("the File menu", {{"mnuSaveMap", "Save Map"}, {"mnuLevelProperties", "medal goals"}});
  // An open menu follows the pointer along the bar.
  restOn("mnuMode");
  expectHints("the Mode menu", {{"mnuGameEdit", "try the level as a player"}, {"mnuGame", "run the level"}});
  key("Escape");

  placeRow(game->level, 5, Kind::Conveyor, 600, 300, 80, 20);
  buildDrawOrder(game->level);
  game->selection.selplatform = 5;
  turns(1);
  expectHints("a conveyor's rows", {{"row0", "Inactive"}, {"row1", "Clockwise"}, {"row2", "faster belt"}});
  game->selection.selplatform = -1;

  clickOn("mnuFile");
  clickOn("mnuLevelProperties");
  expectHints("Level Properties", {{"txtTimeGold", "Seconds"}, {"hDots", "Dots"}, {"chkSize5", "tiny"}, {"cmdUpload", "Upload"}});
  clickOn("lblfx");

  // The main menu, its column, the settings and options panels.
  clickOn("cmdMenu");
  expectHints("main menu", {{"cmdCampaign", "Campaign"}, {"cmdExit", "close the game"}, {"cmdAlt3", "Options"}});
  clickOn("cmdSettings");
  expectHints("settings", {{"sldSound", "Sound"}, {"chkFullscreen", "Full screen"}, {"cmdSettingsOK", "OK"}});
  clickOn("cmdSettingsOK");
  clickOn("cmdAlt3");
  expectHints("options", {{"chkDropShadows", "shadows"}, {"cboBlockDetail", "Block detail"}});
  clickOn("cmdAlt3");

  // The task menu, then play-edit of its first level, then play.
  clickOn("cmdCampaign");
  expectHints("task menu", {{"tile0", "Level 1: click to play it"}, {"pctMedal1", "Objects medal"}, {"cmdTaskPrev", "Back"}});
  clickOn("tile0");
  ASSERT_EQ(game->loop.mode, Mode::GameEdit);
  expectHints("play-edit", {{"cmdFinalize", "Finalize"}, {"cmdMenu", "task menu"}});
  const PaletteState& pal = game->editor.palette;
  const int k = pal.slotEntry[0];
  ASSERT_GE(k, 0);
  const std::string left = std::to_string(game->level.info.amtleft[k]) + " left";
  EXPECT_NE(restOn(pal.entryControls[k]).find(left), std::string::npos) << left;
  clickOn("cmdFinalize");
  expectHints("play", {{"cmdEdit", "Edit"}, {"cmdSpeed", "now fast"}});
}

// A control a player can point at: one that takes presses (not a plain picture or label, not
// a passive place that the palette and the rows name for themselves).
bool pointable(const Control& c) {
  if (c.name.empty() || c.passive) return false;
  switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::Slider:
    case ControlKind::ScrollBar:
    case ControlKind::DropDown:
    case ControlKind::ListBox:
    case ControlKind::TextBox:
    case ControlKind::Menu:
    case ControlKind::MenuItem:
    case ControlKind::Tile:
      return true;
    default:
      return static_cast<bool>(c.onClick);
  }
}

TEST_F(Hints, EveryControlAPlayerCanPointAtHasOne) {
  // The dialogs are made the first time they open.
  showMessage(*game, "made");
  openColourChooser(*game, rgb(1, 2, 3), [](Rgb) {});
  FileDialogRequest r;
  r.folder = dir.path();
  openFileDialog(*game, *host, r);
  std::vector<std::string> missing;
  for (size_t i = 0; i < game->ui.controls.size(); ++i) {
    const ControlId c = static_cast<ControlId>(i);
    if (pointable(control(game->ui, c)) && hintOf(game->ui, c).empty()) missing.push_back(control(game->ui, c).name);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

std::string lowerTrimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s;
}

// Each shown row's hint begins with the row's own word, so no row explains its neighbour.
TEST_F(Hints, EveryRowOfEveryKindNamesItsOwnSetting) {
  struct Case {
    Kind kind;
    const char* options;
  };
  const Case cases[] = {
      {Kind::Fan, ""},       {Kind::Attract, ""},        {Kind::Repel, ""},           {Kind::Trampoline, ""},
      {Kind::Boost, ""},     {Kind::Sludge, ""},         {Kind::Push, ""},            {Kind::Conveyor, ""},
      {Kind::Button, ""},    {Kind::InArea, ""},         {Kind::InArea, "*pulse"},    {Kind::Hydraulic, ""},
      {Kind::CircleHydraulic, ""}, {Kind::Nail, ""},     {Kind::Label, ""},           {Kind::LogicBox, "*pushbutton"},
      {Kind::LogicBox, "*buffer"}, {Kind::LogicBox, "*timer"}, {Kind::LogicBox, "*counter"},
      {Kind::LogicBox, "*counter*cnt"},
  };
  game->loop.mousex = game->loop.mousey = 0;  // off the panel: sliders show their words
  for (const Case& k : cases) {
    emptyTables();
    placeRow(game->level, 3, k.kind, 600, 300, 60, 30);
    if (*k.options) setOptions(game->level, 3, k.options);
    game->selection.selplatform = 3;
    fillPanelRows(*game);
    int shown = 0;
    for (int r = 0; r < kPanelRows; ++r) {
      const PanelRow& row = game->editor.panel.rows[r];
      if (!row.shown) {
        EXPECT_EQ(panelRowHint(*game, r), "");
        continue;
      }
      ++shown;
      const std::string word = lowerTrimmed(row.label) + ":";
      EXPECT_EQ(lowerTrimmed(panelRowHint(*game, r)).rfind(word, 0), 0u)
          << kindName(k.kind) << k.options << " row " << r << ": " << panelRowHint(*game, r);
    }
    EXPECT_GT(shown, 0) << kindName(k.kind) << k.options;
  }
  // While a pick is on, the row says what to click next.
  game->selection.attachMode = kTrue;
  emptyTables();
  placeRow(game->level, 3, Kind::Hydraulic, 600, 300, 60, 30);
  fillPanelRows(*game);
  EXPECT_EQ(panelRowHint(*game, 1), "Now click the object the piston should carry");
  game->selection.attachMode = kFalse;
}

TEST_F(Hints, PaletteItemsSayWhatTheyDoAndWhatIsLeft) {
  LevelInfo& info = game->level.info;
  const int conveyor = entry("Conveyor"), goal = entry("goal:LogicBox:*goal"), buffer = entry("goal:LogicBox:*buffer");
  info.amt[conveyor] = 3;
  EXPECT_EQ(paletteHint(*game, conveyor), "Conveyor: carries dots along its top; players get 3, right-click to change");
  EXPECT_EQ(paletteHint(*game, goal), "Goal box: the level is solved when its input switches on");
  EXPECT_EQ(paletteHint(*game, buffer).rfind("Buffer box:", 0), 0u);
  modeGameEdit(*game);
  info.amt[conveyor] = 3;
  info.amtleft[conveyor] = 1;
  EXPECT_EQ(paletteHint(*game, conveyor), "Conveyor: carries dots along its top; 1 left");
  info.amtleft[conveyor] = 0;
  EXPECT_EQ(paletteHint(*game, conveyor), "Conveyor: carries dots along its top; none left");
  EXPECT_EQ(paletteHint(*game, kPaletteEntries - 1), "");  // an entry without an item
}

TEST_F(Hints, HalfASecondOfTheGamesTicksAndGoneAtTheNextMove) {
  const Point p = centreOf(id("cmdReset"));
  moveTo(p.x, p.y);
  const int interval = game->loop.frameinterval;
  int waited = 0;
  while (waited + interval < static_cast<int>(kHintDelay)) {
    turns(1);
    waited += interval;
    ASSERT_EQ(game->ui.hint.text, "") << "after " << waited << " ms";
  }
  turns(1);
  EXPECT_NE(game->ui.hint.text, "");
  moveTo(p.x + 1, p.y);
  EXPECT_EQ(game->ui.hint.text, "");
}

// In the window's corners the hint stays inside and off the pointer's arrow.
TEST_F(Hints, NearTheWindowsEdgesTheHintStaysInsideAndOffThePointer) {
  const int w = game->view.drawwidth, h = game->view.drawheight;
  for (const char* name : {"sldHudMusic", "cmdMenu", "cmdSpeed"}) {
    const ControlId c = id(name);
    const UiBox b = screenBox(game->ui, c);
    for (const Point p : {Point{b.x + 1, b.y + 1}, Point{b.x + b.w - 1, b.y + b.h - 1}}) {
      moveTo(p.x, p.y);
      turns(restTurns());
      const std::string& text = game->ui.hint.text;
      ASSERT_NE(text, "") << name;
      const UiBox hint = hintBox(game->ui, text, w, h);
      EXPECT_TRUE(hint.x >= 0 && hint.y >= 0 && hint.x + hint.w <= w && hint.y + hint.h <= h) << name;
      const bool apart = hint.y >= p.y + kHintPointerH || hint.y + hint.h <= p.y || hint.x >= p.x + kHintPointerW ||
                         hint.x + hint.w <= p.x;
      EXPECT_TRUE(apart) << name << " at " << p.x << "," << p.y;
    }
  }
}

}  // namespace
}  // namespace fizz::test
