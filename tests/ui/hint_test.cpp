// Hints: what a resting pointer shows, when, where, and over what.
#include <gtest/gtest.h>

#include <string>

#include "render/surface.h"
#include "ui_fixture.h"

namespace fizz::test {
namespace {

// A panel with a hinted button, a passive cell, a tile whose label says nothing itself, a
// menu bar with one menu, and a modal dialog kept hidden until a test shows it.
class UiHints : public UiFixture {
 protected:
  UiHints() {
    const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 40, 400, 300);
    c("panel").hint = "";
    addControl(ui, panel, ControlKind::Button, "cmdGo", 20, 20, 100, 30, "Go");
    c("cmdGo").hint = "Go: start";
    const ControlId tile = addControl(ui, panel, ControlKind::Tile, "tileLevel", 150, 20, 120, 80);
    c("tileLevel").hint = "Play this level";
    addControl(ui, tile, ControlKind::Label, "lblTitle", 10, 10, 100, 20, "Title");
    addControl(ui, panel, ControlKind::Button, "cmdSilent", 20, 120, 100, 30, "Silent");
    addControl(ui, kNoControl, ControlKind::Label, "cell", 500, 400, 60, 40);
    c("cell").passive = true;
    c("cell").hintText = [this] { return "cell, " + std::to_string(stock) + " left"; };
    const ControlId bar = addControl(ui, kNoControl, ControlKind::MenuBar, "bar", 0, 0, 400, 28);
    const ControlId file = addMenu(ui, bar, "mnuFile", "File");
    c("mnuFile").hint = "File menu";
    addMenuItem(ui, file, "mnuSave", "Save");
    c("mnuSave").hint = "Save the map";
    addMenuItem(ui, file, "mnuLoad", "Load");
    const ControlId modal = addControl(ui, kNoControl, ControlKind::Panel, "dialog", 0, 0, 800, 600);
    c("dialog").modal = true;
    c("dialog").visible = false;
    addControl(ui, modal, ControlKind::Button, "cmdOK", 600, 500, 80, 30, "OK");
    c("cmdOK").hint = "OK: close";
    host.now = 1000;
  }

  int stock = 2;

  // The pointer comes to p and rests there for ms.
  std::string restAt(Point p, uint32_t ms) {
    moveTo(p);
    return after(ms);
  }
  std::string after(uint32_t ms) {
    host.now += ms;
    updateHint(ui, host.now);
    return ui.hint.text;
  }
};

TEST_F(UiHints, WhatTheRestingPointerNames) {
  struct Case {
    const char* what;
    Point p;
    std::string expected;
  };
  const Case cases[] = {
      {"a button", centre("cmdGo"), "Go: start"},
      {"a tile's label names its tile", centre("lblTitle"), "Play this level"},
      {"a passive cell, worked out as it shows", centre("cell"), "cell, 2 left"},
      {"a control without a hint shows none", centre("cmdSilent"), ""},
      {"nor does its panel's bare ground", {390, 330}, ""},
      {"a menu title", centre("mnuFile"), "File menu"},
      {"the level, where no control lies", {700, 200}, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(restAt(k.p, kHintDelay), k.expected) << k.what;

  // An open menu's entry, over whatever lies below it.
  clickOn("mnuFile");
  EXPECT_EQ(restAt(centre("mnuSave"), kHintDelay), "Save the map");
  key("Escape");

  // A modal dialog hides every hint below it.
  c("dialog").visible = true;
  EXPECT_EQ(restAt(centre("cmdGo"), kHintDelay), "");
  EXPECT_EQ(restAt(centre("cmdOK"), kHintDelay), "OK: close");
}

TEST_F(UiHints, HalfASecondOfRestThenGoneAtTheNextMove) {
  EXPECT_EQ(restAt(centre("cmdGo"), kHintDelay - 1), "");
  EXPECT_EQ(after(1), "Go: start");
  EXPECT_EQ(after(5000), "Go: start");  // it stays while the pointer rests

  // One pixel is a move: the hint goes at once and needs a new rest.
  moveTo({centre("cmdGo").x + 1, centre("cmdGo").y});
  EXPECT_EQ(ui.hint.text, "");
  EXPECT_EQ(after(kHintDelay - 1), "");
  EXPECT_EQ(after(1), "Go: start");

  // A press takes it away until the pointer moves and rests again.
  press(centre("cmdGo"));
  release(centre("cmdGo"));
  EXPECT_EQ(after(kHintDelay * 4), "");
  EXPECT_EQ(restAt(centre("cmdGo"), kHintDelay), "Go: start");

  // No hint while a button is held, however long the rest.
  press(centre("cell"));
  moveTo(centre("cell"), kLeftButton);
  EXPECT_EQ(after(kHintDelay * 4), "");
  release(centre("cell"));

  // Leaving the window takes it away.
  EXPECT_EQ(restAt(centre("cell"), kHintDelay), "cell, 2 left");
  uiPointerLeft(ui);
  EXPECT_EQ(after(kHintDelay), "");
}

TEST_F(UiHints, SomethingNewUnderAStillPointerWaitsForItsOwnRest) {
  const Point p = centre("cmdOK");
  EXPECT_EQ(restAt(p, kHintDelay), "");  // the dialog is hidden: bare level
  c("dialog").visible = true;
  EXPECT_EQ(after(0), "");
  EXPECT_EQ(after(kHintDelay - 1), "");
  EXPECT_EQ(after(1), "OK: close");
}

TEST_F(UiHints, AHintFollowsTheGameWhileItShows) {
  EXPECT_EQ(restAt(centre("cell"), kHintDelay), "cell, 2 left");
  stock = 1;
  EXPECT_EQ(after(15), "cell, 1 left");
}

// The arrow covers kHintPointerW x kHintPointerH from the pointer's point; a hint never
// lies on it and never leaves the window, wherever the pointer is.
TEST(HintPlacement, InsideTheWindowAndNeverOnThePointer) {
  constexpr int kW = 800, kH = 600, kBoxW = 300, kBoxH = 22;
  struct Case {
    const char* where;
    int x, y;
  };
  const Case cases[] = {
      {"middle", 400, 300},       {"top left", 0, 0},        {"top right", 799, 0},
      {"bottom left", 0, 599},    {"bottom right", 799, 599}, {"right edge", 790, 300},
      {"bottom edge", 400, 590},  {"just room below", 400, kH - kHintPointerH - 2 - kBoxH},
      {"one pixel short below", 400, kH - kHintPointerH - 1 - kBoxH},
  };
  for (const Case& k : cases) {
    const UiBox b = placeHint(k.x, k.y, kBoxW, kBoxH, kW, kH);
    EXPECT_GE(b.x, 0) << k.where;
    EXPECT_GE(b.y, 0) << k.where;
    EXPECT_LE(b.x + b.w, kW) << k.where;
    EXPECT_LE(b.y + b.h, kH) << k.where;
    const UiBox arrow{k.x, k.y, kHintPointerW, kHintPointerH};
    const bool apart = b.x + b.w <= arrow.x || arrow.x + arrow.w <= b.x || b.y + b.h <= arrow.y || arrow.y + arrow.h <= b.y;
    EXPECT_TRUE(apart) << k.where << ": hint at " << b.x << "," << b.y;
  }
  // Below and to the right when there is room.
  const UiBox b = placeHint(100, 100, kBoxW, kBoxH, kW, kH);
  EXPECT_GT(b.x, 100);
  EXPECT_GE(b.y, 100 + kHintPointerH);
}

// The hint is drawn last: over an open menu's entries, in its own face colour.
TEST_F(UiHints, DrawnOverAnOpenMenu) {
  game->render.window.resize(800, 600);
  clickOn("mnuFile");
  const UiBox save = screenBox(ui, id("mnuSave")), load = screenBox(ui, id("mnuLoad"));
  const Point p = {save.x + 20, save.y + 2};
  EXPECT_EQ(restAt(p, kHintDelay), "Save the map");
  drawUi(*game);
  const UiBox b = hintBox(ui, ui.hint.text, 800, 600);
  ASSERT_TRUE(load.contains(b.x + 2, b.y + 2)) << "the hint should lie on the menu's next entry for this test";
  const Rgb face = rgb(255, 249, 222);
  EXPECT_EQ(game->render.window.getPixel(b.x + 2, b.y + 2), face);
  // The pointer's own place keeps the menu as it was drawn.
  EXPECT_NE(game->render.window.getPixel(p.x + 1, p.y + 1), face);
}

}  // namespace
}  // namespace fizz::test
