// The pointer and keyboard rules every control keeps: hit testing by z-order, capture,
// hover, the kinds' own press rules, popups, menus, keysCaptured and the panels' layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/sprites.h"
#include "ui/ui_text.h"
#include "ui_fixture.h"

namespace fizz::test {
namespace {

// Two overlapping panels: "back" below "front". Front holds two overlapping buttons (the
// later one on top) and a tile with a picture on it; back holds a button and a plain label.
class UiHitTest : public UiFixture {
 protected:
  // Counts presses that reach cmdBack, to tell whether a press on the back panel gets through.
  int backClicks = 0;

  // On screen, back spans 0..300 and front spans 150..450. cmdBack covers 10..210, cmdLow 160..260
  // and cmdHigh 200..300 on both axes. The tile spans x 350..430 and y 160..240, and its picture
  // spans x 360..380 and y 170..190.
  UiHitTest() {
    const ControlId back = addControl(ui, kNoControl, ControlKind::Panel, "back", 0, 0, 300, 300);
    addControl(ui, back, ControlKind::Button, "cmdBack", 10, 10, 200, 200);
    addControl(ui, back, ControlKind::Label, "lblBack", 10, 250, 100, 20, "label");
    const ControlId front = addControl(ui, kNoControl, ControlKind::Panel, "front", 150, 150, 300, 300);
    addControl(ui, front, ControlKind::Button, "cmdLow", 10, 10, 100, 100);
    addControl(ui, front, ControlKind::Button, "cmdHigh", 50, 50, 100, 100);
    const ControlId tile = addControl(ui, front, ControlKind::Tile, "tile", 200, 10, 80, 80);
    addControl(ui, tile, ControlKind::Picture, "picInTile", 10, 10, 20, 20);
    c("cmdBack").onClick = [this] { ++backClicks; };
  }

  std::string hitName(Point p) const {
    const ControlId k = hitTest(ui, p.x, p.y);
    return k == kNoControl ? "" : control(ui, k).name;
  }
};

TEST_F(UiHitTest, TopmostPanelAndLastChildFirst) {
  struct Case {
    Point p;
    const char* expected;
  };
  // (170, 170) lies in both cmdBack and cmdLow, and cmdLow wins because front is the later panel.
  // (420, 420) lies inside front but on none of its children. (500, 500) lies outside both panels.
  const Case cases[] = {
      {{20, 20}, "cmdBack"},    // only the back panel is there
      {{170, 170}, "cmdLow"},   // front's button over back's
      {{210, 210}, "cmdHigh"},  // the later child over the earlier
      {{365, 175}, "tile"},     // a tile's picture passes the press to the tile
      {{20, 260}, "back"},      // a plain label lets the press through to its panel
      {{420, 420}, "front"},   {{500, 500}, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(hitName(k.p), k.expected) << k.p.x << "," << k.p.y;

  // With back raised, (170, 170) now finds cmdBack. (420, 420) lies outside back, so front is
  // still found there.
  bringToFront(ui, id("back"));
  EXPECT_EQ(hitName({170, 170}), "cmdBack");
  EXPECT_EQ(hitName({420, 420}), "front");

  c("cmdHigh").visible = false;
  bringToFront(ui, id("front"));
  EXPECT_EQ(hitName({210, 210}), "cmdLow");  // a hidden control is not hit
}

// While front is modal, presses, moves and wheel turns outside it are all taken by the UI, which
// returns true, yet they reach nothing beneath.
TEST_F(UiHitTest, ModalTakesPressesOutsideIt) {
  c("front").modal = true;
  ASSERT_TRUE(modalOpen(ui));
  EXPECT_EQ(hitName({20, 20}), "");
  EXPECT_TRUE(press({20, 20}));  // taken, and it does nothing
  EXPECT_TRUE(release({20, 20}));
  EXPECT_EQ(backClicks, 0);
  EXPECT_TRUE(moveTo({20, 20}));
  EXPECT_EQ(ui.hover, kNoControl);
  EXPECT_TRUE(uiWheel(*game, 20, 20, 1));
  EXPECT_EQ(hitName({210, 210}), "cmdHigh");  // inside the modal all works

  // Hiding the modal panel makes the back panel answer presses again. A press where no control
  // lies returns false, leaving it to the level.
  setVisible(ui, id("front"), false);
  EXPECT_FALSE(modalOpen(ui));
  click({20, 20});
  EXPECT_EQ(backClicks, 1);
  EXPECT_FALSE(press({700, 500}));  // nothing there: the level gets the press
}

class UiControls : public UiFixture {};

// The slider spans screen x 150..350, 201 pixels, for values 0..50. A press at x 250 is 100 of 200
// pixels along, so the value is 100 / 200 * 50 = 25. Drags past either end clamp to 0 or 50 while
// the slider keeps the capture. onChange fires once per change: 25, 0, 50.
TEST_F(UiControls, SliderKeepsTheDragPastBothEnds) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 100, 100, 400, 100);
  const ControlId s = addControl(ui, panel, ControlKind::Slider, "sld", 50, 40, 201, 20);
  Control& sld = control(ui, s);
  sld.maxValue = 50;
  std::vector<int> changes;
  int releases = 0;
  sld.onChange = [&](int v) { changes.push_back(v); };
  sld.onRelease = [&] { ++releases; };

  press({250, 150});  // the middle of the track
  EXPECT_EQ(sld.value, 25);
  EXPECT_EQ(ui.captured, s);
  moveTo({-500, 900}, kLeftButton);
  EXPECT_EQ(sld.value, 0);
  moveTo({5000, -300}, kLeftButton);
  EXPECT_EQ(sld.value, 50);
  EXPECT_EQ(ui.captured, s);
  release({5000, -300});
  EXPECT_EQ(ui.captured, kNoControl);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(changes, (std::vector<int>{25, 0, 50}));
  moveTo({250, 150}, kLeftButton);  // no press held: the slider stays
  EXPECT_EQ(sld.value, 50);

  // The track's first and last pixels are its ends.
  press({150, 150});
  release({150, 150});
  EXPECT_EQ(sld.value, 0);
  press({350, 150});
  release({350, 150});
  EXPECT_EQ(sld.value, 50);
}

// The right button's press and release must not end the left button's capture. The later drag
// still moves the slider, to 100 at the far right.
TEST_F(UiControls, CaptureEndsWithTheLeftButtonOnly) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 100);
  const ControlId s = addControl(ui, panel, ControlKind::Slider, "sld", 0, 0, 101, 20);
  press({50, 10});
  press({50, 10}, kRightButton);
  release({50, 10}, kRightButton);
  EXPECT_EQ(ui.captured, s);
  moveTo({1000, 10}, kLeftButton);
  EXPECT_EQ(control(ui, s).value, 100);
}

TEST_F(UiControls, OneHoveredControlClearedWhenThePointerLeaves) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 100);
  addControl(ui, panel, ControlKind::Button, "a", 10, 10, 50, 30);
  addControl(ui, panel, ControlKind::Button, "b", 100, 10, 50, 30);
  int hoversA = 0;
  c("a").onHover = [&] { ++hoversA; };

  // Moving within "a" does not count as a new arrival, so onHover fires only once.
  moveTo(centre("a"));
  moveTo({centre("a").x + 3, centre("a").y});
  EXPECT_EQ(ui.hover, id("a"));
  EXPECT_TRUE(c("a").highlighted);
  EXPECT_EQ(hoversA, 1);  // once per arrival

  moveTo(centre("b"));
  EXPECT_EQ(ui.hover, id("b"));
  EXPECT_FALSE(c("a").highlighted);
  EXPECT_TRUE(c("b").highlighted);

  uiPointerLeft(ui);
  EXPECT_EQ(ui.hover, kNoControl);
  EXPECT_FALSE(c("b").highlighted);

  // Hiding a panel drops the hover within it, however deep, and its highlight with it.
  const ControlId inner = addControl(ui, panel, ControlKind::Panel, "inner", 200, 0, 100, 100);
  addControl(ui, inner, ControlKind::Button, "deep", 10, 10, 50, 30);
  moveTo(centre("deep"));
  ASSERT_TRUE(c("deep").highlighted);
  setVisible(ui, panel, false);
  EXPECT_EQ(ui.hover, kNoControl);
  EXPECT_FALSE(c("deep").highlighted);
}

TEST_F(UiControls, CheckBoxTogglesOnReleaseOverItOnly) {
  struct Case {
    const char* what;
    Point down, up;
    int button;
    bool enabled;
    int expected;
  };
  const Point on{20, 20}, off{300, 80};
  const Case cases[] = {
      {"press and release on it", on, on, kLeftButton, true, 1},
      {"released elsewhere", on, off, kLeftButton, true, 0},
      {"pressed elsewhere", off, on, kLeftButton, true, 0},
      {"right button", on, on, kRightButton, true, 0},
      {"disabled", on, on, kLeftButton, false, 0},
  };
  // Each case builds its own UiGame, so the check box starts at 0 and the onChange count is not
  // carried over from the case before. The box spans 10..130 by 10..30: "on" is inside it, "off"
  // is elsewhere on the panel.
  for (const Case& k : cases) {
    std::unique_ptr<UiGame> g = std::make_unique<UiGame>();
    Ui& u = g->ui;
    const ControlId panel = addControl(u, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 100);
    const ControlId box = addControl(u, panel, ControlKind::CheckBox, "chk", 10, 10, 120, 20, "Check");
    control(u, box).enabled = k.enabled;
    int changes = 0;
    control(u, box).onChange = [&](int) { ++changes; };
    // The UI's mouse handlers are called directly with this case's game, with the button given
    // explicitly and no modifiers.
    uiMouseDown(*g, host, k.down.x, k.down.y, k.button, 0);
    uiMouseUp(*g, host, k.up.x, k.up.y, k.button);
    EXPECT_EQ(control(u, box).value, k.expected) << k.what;
    EXPECT_EQ(changes, k.expected) << k.what;
  }
}

TEST_F(UiControls, ScrollBarArrowsStepAndClamp) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 100);
  const ControlId s = addControl(ui, panel, ControlKind::ScrollBar, "hBar", 0, 0, 200, 20);
  Control& bar = control(ui, s);
  bar.maxValue = 10;
  bar.smallChange = 3;
  int changes = 0;
  bar.onChange = [&](int) { ++changes; };
  const Point left{5, 10}, right{195, 10};
  struct Case {
    int start;
    Point arrow;
    int expected;
  };
  // Steps of 3 clamp at the ends: 8 + 3 = 11 becomes 10, and 2 - 3 = -1 becomes 0.
  const Case cases[] = {{5, right, 8}, {8, right, 10}, {10, right, 10},
                        {5, left, 2},  {2, left, 0},   {0, left, 0}};
  int expectedChanges = 0;
  for (const Case& k : cases) {
    setValue(ui, s, k.start);
    click(k.arrow);
    EXPECT_EQ(bar.value, k.expected) << k.start;
    EXPECT_EQ(ui.captured, kNoControl);
    // Counts only the cases where the value moved: 5 to 8, 8 to 10, 5 to 2 and 2 to 0, four in
    // all.
    expectedChanges += k.expected != k.start;
  }
  EXPECT_EQ(changes, expectedChanges);  // a clamped step changes nothing

  // The track between the arrows runs from the minimum to the maximum.
  press({20, 10});
  moveTo({179, 10}, kLeftButton);
  EXPECT_EQ(bar.value, 10);
  release({179, 10});
}

TEST_F(UiControls, DropDownOpensPicksAndClosesWithoutChange) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 300);
  const ControlId d = addControl(ui, panel, ControlKind::DropDown, "cbo", 20, 20, 150, 24);
  Control& cbo = control(ui, d);
  cbo.items = {"Detailed", "Simple", "Plain"};
  cbo.value = 0;
  std::vector<int> changes;
  cbo.onChange = [&](int v) { changes.push_back(v); };
  // The open list starts 2 pixels below the 24-pixel title, with rows 20 pixels high; aiming 10
  // pixels down hits a row's middle. For example row(2).y = 20 + 24 + 2 + 40 + 10 = 96.
  const auto row = [&](int k) { return Point{60, 20 + 24 + 2 + 20 * k + 10}; };

  click(centre("cbo"));
  EXPECT_EQ(ui.openPopup, d);
  EXPECT_TRUE(keysCaptured(ui));
  // While open, the list's rows hit test as the drop-down itself, not as the panel beneath them.
  EXPECT_EQ(hitTest(ui, row(2).x, row(2).y), d);  // the list lies over the panel
  click(row(2));
  EXPECT_EQ(ui.openPopup, kNoControl);
  EXPECT_EQ(cbo.value, 2);

  click(centre("cbo"));
  // Picking the item already chosen closes the list without calling onChange, so changes holds
  // only the first pick, 2.
  click(row(2));  // the chosen item again: no change
  click(centre("cbo"));
  click({350, 250});  // elsewhere
  EXPECT_EQ(ui.openPopup, kNoControl);
  click(centre("cbo"));
  click(centre("cbo"));  // its own title closes it
  EXPECT_EQ(ui.openPopup, kNoControl);
  EXPECT_EQ(cbo.value, 2);
  EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(UiControls, ListBoxWheelClamps) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 300);
  const ControlId l = addControl(ui, panel, ControlKind::ListBox, "lst", 10, 10, 200, 100);
  Control& lst = control(ui, l);
  for (int k = 0; k < 12; ++k) lst.items.push_back("item " + std::to_string(k));
  // (100 - 4) / 19 = 5 whole rows fit. Negative notches scroll down: -2 gives 2, and -100 clamps
  // at 12 - 5 = 7. One notch up gives 6, and +100 clamps at 0.
  const int shown = (100 - 4) / 19;  // rows of 19 pixels for the default text size
  struct Case {
    int notches, expected;
  };
  const Case cases[] = {{-2, 2}, {-100, 12 - shown}, {1, 12 - shown - 1}, {100, 0}, {1, 0}};
  for (const Case& k : cases) {
    uiWheel(*game, 50, 50, k.notches);
    EXPECT_EQ(lst.scroll, k.expected) << k.notches;
  }
  lst.items.resize(2);  // fewer items than rows: no scrolling at all
  uiWheel(*game, 50, 50, -3);
  EXPECT_EQ(lst.scroll, 0);
}

TEST_F(UiControls, TextViewWheelStopsAtItsLastPage) {
  useGameFonts(FIZZ_ASSET_DIR);
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 300);
  const ControlId v = addControl(ui, panel, ControlKind::TextView, "txtView", 10, 10, 300, 100);
  std::string text;
  for (int k = 0; k < 20; ++k) text += "line " + std::to_string(k) + "\n";
  text.pop_back();
  control(ui, v).caption = text;
  const int rows = textViewRows(control(ui, v));
  ASSERT_LT(rows, 20);

  // The wheel clamps so the last line sits at the bottom: the largest scroll is 20 - rows.
  uiWheel(*game, 50, 50, -100);
  EXPECT_EQ(control(ui, v).scroll, 20 - rows) << "the last line at the bottom";
  uiWheel(*game, 50, 50, 1);
  EXPECT_EQ(control(ui, v).scroll, 19 - rows);  // one notch back is one line back
  uiWheel(*game, 50, 50, 100);
  EXPECT_EQ(control(ui, v).scroll, 0);
}

TEST_F(UiControls, ListBoxDoublePressCommits) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 300);
  const ControlId l = addControl(ui, panel, ControlKind::ListBox, "lst", 10, 10, 200, 100);
  // The list's top is at 10, its rows start 2 pixels lower, each row is 19 pixels high and 9
  // pixels down is a row's middle.
  const auto row = [](int k) { return Point{50, 10 + 2 + 19 * k + 9}; };
  struct Press {
    Point at;
    uint32_t ms;  // after the previous press
  };
  struct Case {
    const char* what;
    int items;
    std::vector<Press> presses;
    int commits, value;
  };
  // Presses 150 ms apart pair, and 600 ms apart do not. A third press starts a new pair rather
  // than extending the old one. In the padding case the five whole rows end at y = 10 + 2 + 5 * 19
  // = 107, so y 107 is the first pixel below them and is no row.
  const Case cases[] = {
      {"twice on one row", 3, {{row(1), 0}, {row(1), 150}}, 1, 1},
      {"two rows", 3, {{row(1), 0}, {row(2), 100}}, 0, 2},
      {"too slow", 3, {{row(1), 0}, {row(1), 600}}, 0, 1},
      {"three presses are one pair", 3, {{row(1), 0}, {row(1), 50}, {row(1), 50}}, 1, 1},
      {"four presses are two pairs", 3, {{row(1), 0}, {row(1), 50}, {row(1), 50}, {row(1), 50}}, 2, 1},
      {"below the items", 3, {{row(4), 0}, {row(4), 50}}, 0, -1},
      // Five whole rows fit; the pixels under them belong to no row shown.
      {"in the padding below the last whole row", 8, {{{50, 10 + 97}, 0}, {{50, 10 + 97}, 50}}, 0, -1},
  };
  for (const Case& k : cases) {
    Control& lst = control(ui, l);
    lst.items.clear();
    for (int i = 0; i < k.items; ++i) lst.items.push_back(std::string(1, static_cast<char>('a' + i)));
    lst.value = -1;
    int commits = 0;
    lst.onCommit = [&] { ++commits; };
    // Moves the clock far on so no press in this case pairs with the last press of the case
    // before.
    host.now += 10000;
    for (const Press& p : k.presses) {
      host.now += p.ms;
      click(p.at);
    }
    EXPECT_EQ(commits, k.commits) << k.what;
    EXPECT_EQ(control(ui, l).value, k.value) << k.what;
  }
}

// key returns whether the UI took the key. Space is left to the game until a focused box, an open
// popup or a visible modal panel captures the keys.
TEST_F(UiControls, KeysCapturedByFocusPopupOrModal) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 300);
  const ControlId box = addControl(ui, panel, ControlKind::TextBox, "txt", 10, 10, 200, 24);
  const ControlId cbo = addControl(ui, panel, ControlKind::DropDown, "cbo", 10, 50, 200, 24);
  const ControlId dialog = addControl(ui, kNoControl, ControlKind::Panel, "dialog", 500, 10, 100, 100);
  control(ui, dialog).visible = false;
  control(ui, dialog).modal = true;

  EXPECT_FALSE(keysCaptured(ui));
  EXPECT_FALSE(key("Space"));  // the game's key

  setFocus(ui, host, box);
  EXPECT_TRUE(keysCaptured(ui));
  EXPECT_TRUE(key("Space"));
  setFocus(ui, host, kNoControl);

  ui.openPopup = cbo;
  EXPECT_TRUE(keysCaptured(ui));
  EXPECT_TRUE(key("Space"));
  ui.openPopup = kNoControl;

  setVisible(ui, dialog, true);
  EXPECT_TRUE(keysCaptured(ui));
  EXPECT_TRUE(key("Space"));
  setVisible(ui, dialog, false);
  EXPECT_FALSE(keysCaptured(ui));

  setFocus(ui, host, box);
  // Hiding the box's panel leaves ui.focus set, yet keysCaptured answers false because the box is
  // not shown.
  setVisible(ui, panel, false);  // a hidden box has no keyboard
  EXPECT_FALSE(keysCaptured(ui));
}

// A modal panel shown over a focused box takes the keys; the box has them again after.
TEST_F(UiControls, ModalOverFocusedBoxTakesTheKeys) {
  // Escape goes to the visible modal dialog's onCancel, not to the focused box's. Once the dialog
  // is hidden, typed text reaches the box again.
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, "panel", 0, 0, 400, 300);
  const ControlId box = addControl(ui, panel, ControlKind::TextBox, "txt", 10, 10, 200, 24);
  int boxCancels = 0, dialogCancels = 0;
  control(ui, box).onCancel = [&] { ++boxCancels; };
  const ControlId dialog = addControl(ui, kNoControl, ControlKind::Panel, "dialog", 500, 10, 100, 100);
  control(ui, dialog).modal = true;
  control(ui, dialog).onCancel = [&] { ++dialogCancels; };
  setFocus(ui, host, box);

  EXPECT_TRUE(type("x"));
  EXPECT_TRUE(key("Backspace"));
  EXPECT_TRUE(key("Escape"));
  EXPECT_EQ(control(ui, box).text, "");
  EXPECT_EQ(dialogCancels, 1);
  EXPECT_EQ(boxCancels, 0);

  setVisible(ui, dialog, false);
  EXPECT_TRUE(type("y"));
  EXPECT_EQ(control(ui, box).text, "y");
}

TEST_F(UiControls, MenuShowsItsItemsOnlyWhileOpen) {
  const ControlId bar = addControl(ui, kNoControl, ControlKind::MenuBar, "bar", 0, 0, 800, 24);
  const ControlId file = addMenu(ui, bar, "mnuFile", "File");
  const ControlId mode = addMenu(ui, bar, "mnuMode", "Mode");
  const ControlId newMap = addMenuItem(ui, file, "mnuNewMap", "New Map");
  const ControlId save = addMenuItem(ui, file, "mnuSaveMap", "Save Map");
  const ControlId edit = addMenuItem(ui, mode, "mnuMapEdit", "Map Edit");
  control(ui, save).enabled = false;
  int news = 0, saves = 0;
  control(ui, newMap).onClick = [&] { ++news; };
  control(ui, save).onClick = [&] { ++saves; };
  const Point newAt = centre("mnuNewMap"), saveAt = centre("mnuSaveMap");

  // A closed menu's items are neither shown nor hit, so a press where New Map would be does
  // nothing.
  EXPECT_FALSE(isShown(ui, newMap));
  EXPECT_NE(hitTest(ui, newAt.x, newAt.y), newMap);
  click(newAt);  // nothing there while closed
  EXPECT_EQ(news, 0);

  click(centre("mnuFile"));
  EXPECT_EQ(ui.openPopup, file);
  EXPECT_TRUE(isShown(ui, newMap));
  EXPECT_FALSE(isShown(ui, edit));
  moveTo(newAt);
  EXPECT_TRUE(control(ui, newMap).highlighted);
  // A press on a disabled item neither runs it nor closes the menu.
  click(saveAt);  // disabled: nothing, and the menu stays
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(ui.openPopup, file);

  // Once a menu is open, merely moving the pointer onto another title opens that menu instead.
  moveTo(centre("mnuMode"));  // an open menu follows the pointer along the bar
  EXPECT_EQ(ui.openPopup, mode);
  EXPECT_FALSE(isShown(ui, newMap));
  moveTo(centre("mnuFile"));

  moveTo(newAt);
  click(newAt);
  EXPECT_EQ(news, 1);
  EXPECT_EQ(ui.openPopup, kNoControl);
  EXPECT_FALSE(isShown(ui, newMap));
  // Running an item closes the menu and clears the item's highlight, so it is not lit when the
  // menu opens again.
  EXPECT_FALSE(control(ui, newMap).highlighted);  // not lit when the menu opens again

  click(centre("mnuFile"));
  click({400, 400});  // elsewhere closes it
  EXPECT_EQ(ui.openPopup, kNoControl);
  click(centre("mnuFile"));
  EXPECT_TRUE(key("Escape"));
  EXPECT_EQ(ui.openPopup, kNoControl);
  EXPECT_EQ(news, 1);
}

TEST_F(UiControls, LayoutCentresAndClampsPanels) {
  struct Case {
    Anchor placement;
    int x, y, w, h, margin;
    int windowW, windowH;
    int expectedX, expectedY;
  };
  // Centre places the panel at ((800 - 200) / 2, (600 - 100) / 2) = (300, 250). TopRight gives x =
  // 800 - 200 - 10 = 590, and BottomLeft gives y = 600 - 100 - 10 = 490. A panel too big for its
  // window clamps to (0, 0). With no anchor, a panel placed at (700, 550) is pulled back to (600,
  // 500).
  const Case cases[] = {
      {Anchor::Centre, 0, 0, 200, 100, 0, 800, 600, 300, 250},
      {Anchor::Centre, 0, 0, 400, 300, 0, 300, 200, 0, 0},  // larger than the window: top left
      {Anchor::TopRight, 0, 0, 200, 100, 10, 800, 600, 590, 10},
      {Anchor::BottomRight, 0, 0, 200, 100, 10, 150, 80, 0, 0},
      {Anchor::BottomLeft, 0, 0, 200, 100, 10, 800, 600, 10, 490},
      {Anchor::None, 700, 550, 200, 100, 0, 800, 600, 600, 500},  // pulled back inside
      {Anchor::None, -50, -20, 200, 100, 0, 800, 600, 0, 0},
  };
  for (const Case& k : cases) {
    // Each case lays out one panel in a fresh Ui of its own, apart from the fixture's.
    Ui u;
    const ControlId p = addControl(u, kNoControl, ControlKind::Panel, "p", k.x, k.y, k.w, k.h);
    control(u, p).placement = k.placement;
    control(u, p).marginX = control(u, p).marginY = k.margin;
    layoutPanels(u, k.windowW, k.windowH);
    EXPECT_EQ(control(u, p).x, k.expectedX) << static_cast<int>(k.placement) << " " << k.windowW;
    EXPECT_EQ(control(u, p).y, k.expectedY) << static_cast<int>(k.placement) << " " << k.windowW;
  }
}

}  // namespace
}  // namespace fizz::test
