// The settings panel: the rows of every kind, their press and drag actions, the
// placement, the hover, the Shift+digit keys and the drawing.
#include "editor/panel.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/mouse.h"
#include "editor_fixture.h"
#include "ui/dialogs.h"

namespace fizz::test {
namespace {

// Fixture for the settings panel of the selected object. Its helpers refill the rows before
// placing the pointer, because row positions depend on where the panel sits beside the selection.
class PanelTest : public EditorFixture {
 protected:
  PanelState& panel() { return game->editor.panel; }
  PanelRow& panelRow(int k) { return panel().rows[k]; }

  // Places an object of kind in row r (options as given) and selects it.
  Platform& select(int r, Kind kind, std::string_view options = "", float x = 600, float y = 300,
                   float w = 40, float h = 40) {
    // Options are set only when given, so kinds with no options keep the defaults from placeRow.
    Platform& p = placeRow(game->level, r, kind, x, y, w, h);
    if (!options.empty()) setOptions(game->level, r, options);
    game->selection.selplatform = static_cast<int16_t>(r);
    // Refilling the rows here means panel().left, top and rows[] describe the new selection before
    // the test reads them.
    fillPanelRows(*game);
    return p;
  }
  void pointAt(double x, double y) {
    game->loop.mousex = static_cast<float>(x);
    game->loop.mousey = static_cast<float>(y);
  }
  // The pointer over the middle of row k's height at x = left + dx.
  void pointAtRowX(int k, double dx) {
    // Refilling first is needed because the panel's left and top move with the selected object.
    fillPanelRows(*game);
    // Points at the vertical middle of row k: top + k × rowHeight + rowHeight / 2.
    pointAt(panel().left + dx, panel().top + k * panel().rowHeight + panel().rowHeight / 2.0);
  }
  // ... at knob position p of row k.
  void pointAtRow(int k, double p) { pointAtRowX(k, p * panelWidth()); }
  int panelWidth() { return panel().rowWidth; }
  bool press(int k, double p = 0.5, int button = kLeftButton) {
    pointAtRow(k, p);
    // Returns whether the panel took the press; hidden rows and points off the panel give false.
    return panelPress(*game, *host, button);
  }
  int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Lists the shown rows only, in row order, as "widget:label" with the label's padding kept.
  std::vector<std::string> shownLabels() {
    std::vector<std::string> out;
    for (const PanelRow& r : panel().rows) {
      if (r.shown) out.push_back(r.widget + ":" + r.label);
    }
    return out;
  }
};

// ---- the rows of every kind ----

struct KindRows {
  // One expected panel for a kind and options string; an empty rows list means the kind shows no
  // rows.
  Kind kind;
  const char* options;
  std::vector<std::string> rows;  // "widget:label" of the shown rows, top down
};

TEST_F(PanelTest, PanelRowsOfEveryKind) {
  const std::vector<KindRows> table = {
      {Kind::Fan, "", {"check: Inactive", "slider:   Power"}},
      {Kind::Attract, "", {"check: Inactive", "slider:   Power"}},
      {Kind::Repel, "", {"check: Inactive", "slider:   Power"}},
      {Kind::Trampoline, "", {"check: Inactive", "slider:   Power"}},
      {Kind::Boost, "", {"check: Inactive", "slider:   Speed"}},
      {Kind::Sludge, "", {"check: Inactive", "slider:   Speed"}},
      {Kind::Push, "", {"check: Inactive"}},
      {Kind::Conveyor, "", {"check: Inactive", "check:Clockwise", "slider:   Speed"}},
      {Kind::Button, "", {"button:Threshold", "check:  Stay On"}},
      {Kind::InArea, "", {"button:Threshold", "check:  Stay On", "button: Constant"}},
      {Kind::InArea, "*pulse", {"button:Threshold", "check:  Stay On", "button:    Pulse"}},
      {Kind::Hydraulic,
       "",
       {"check: Inactive", "button:Attach To", "slider:   Speed", "slider:   Wait", "button:    Sync"}},
      {Kind::CircleHydraulic,
       "",
       {"check: Inactive", "button:Attach To", "check: Clockwise", "slider:   Speed"}},
      {Kind::Nail, "", {"button:Attach", "button:Detach"}},
      {Kind::Label, "", {"button:Caption", "slider:Size", "button:Colour"}},
      {Kind::LogicBox, "*pushbutton", {"check:  toggle"}},
      {Kind::LogicBox, "*buffer", {"slider:  resist"}},
      {Kind::LogicBox, "*timer", {"check:require input", "button:  time on", "button:  time off"}},
      {Kind::LogicBox, "*counter", {"button:  iterate", "button: threshold", "button:  time on"}},
      {Kind::LogicBox, "*counter*cnt", {"button: count in", "button: threshold", "button:  time on"}},
      {Kind::LogicBox, "", {}},
      {Kind::LogicBox, "*and", {}},
      {Kind::LogicBox, "*goal", {}},
      {Kind::Solid, "", {}},
      {Kind::Ice, "", {}},
      {Kind::Water, "", {}},
      {Kind::Spout, "", {}},
      {Kind::NoBuild, "", {}},
  };
  // The pointer is kept off every row, since a hovered slider shows its number instead of its
  // label.
  pointAt(0, 0);
  for (const KindRows& t : table) {
    // Clearing the tables each time keeps the previous case's object out of row 10.
    emptyTables();
    select(10, t.kind, t.options);
    EXPECT_EQ(shownLabels(), t.rows) << kindName(t.kind) << " " << t.options;
  }
}

// Every row's label, as the font letters it, stays inside its row: plain, in the pick
// modes' wording, and showing a slider's number under the pointer.
TEST_F(PanelTest, PanelLabelsFitInsideTheirRows) {
  const struct {
    Kind kind;
    const char* options;
    int attachSub;  // -1: no pick mode
  } table[] = {
      {Kind::Fan, "", -1},           {Kind::Conveyor, "", -1},     {Kind::InArea, "", -1},
      {Kind::InArea, "*pulse", -1},  {Kind::Hydraulic, "", -1},    {Kind::Hydraulic, "", 0},
      {Kind::CircleHydraulic, "", 0}, {Kind::Nail, "", -1},        {Kind::Nail, "", 1},
      {Kind::Nail, "", 2},           {Kind::Label, "", -1},        {Kind::LogicBox, "*timer", -1},
      {Kind::LogicBox, "*counter", -1}, {Kind::LogicBox, "*counter*cnt", -1}, {Kind::LogicBox, "*pushbutton", -1},
  };
  Surface& s = game->render.window;
  for (const auto& t : table) {
    emptyTables();
    select(10, t.kind, t.options);
    // Any case with attachSub of 0 or more turns on both attach and sync modes so that the
    // pick-mode wording is drawn; attachSub is clamped so -1 never reaches the state.
    game->selection.attachMode = toFlag(t.attachSub >= 0);
    game->selection.syncMode = toFlag(t.attachSub >= 0);
    game->selection.attachSub = static_cast<int16_t>(std::max(0, t.attachSub));
    // Each case is drawn three ways: with no row hovered, and with row 0 or row 1 hovered near its
    // right end, where a slider shows its number.
    for (int hoveredRow = -1; hoveredRow < 2; ++hoveredRow) {
      if (hoveredRow < 0) pointAt(0, 0);
      else pointAtRow(hoveredRow, 0.9);
      std::vector<Surface::TextRecord> log;
      s.textLog = &log;
      drawPanel(*game);
      s.textLog = nullptr;
      for (const Surface::TextRecord& r : log) {
        // Works out which row a record belongs to by integer division. With rowHeight 26, r.y =
        // top + 30 gives row 1, whose top is top + 26.
        const int top = panel().top + (r.y - panel().top) / panel().rowHeight * panel().rowHeight;
        for (const int at : r.ink) {
          const int x = at % s.width(), y = at / s.width();
          // Every ink pixel must lie strictly between left + 20 and the row's right edge minus 2,
          // and inside the row's height.
          ASSERT_TRUE(x > panel().left + 20 && x < panel().left + panel().rowWidth - 2 && y > top && y < top + panel().rowHeight)
              << kindName(t.kind) << t.options << ": \"" << r.text << "\" reaches (" << x - panel().left << ", " << y - top
              << ") of its row";
        }
      }
    }
  }
  // Turning the pick modes off again leaves no attach or sync state behind when the test ends.
  game->selection.attachMode = game->selection.syncMode = kFalse;
}

TEST_F(PanelTest, PanelRowValuesFollowTheSettings) {
  pointAt(0, 0);
  Platform& fan = select(3, Kind::Fan);
  fan.inactive = kTrue;
  fan.power = 75;
  fillPanelRows(*game);
  // A check row's value is 1 when ticked; here the ticked row is Inactive.
  EXPECT_EQ(panelRow(0).value, 1.0f);
  EXPECT_FLOAT_EQ(panelRow(1).value, 0.75f);  // (300 - 75) / 300

  Platform& conveyor = select(4, Kind::Conveyor, "*clockwise");
  conveyor.power = 75;
  fillPanelRows(*game);
  EXPECT_EQ(panelRow(0).value, 0.0f);
  EXPECT_EQ(panelRow(1).value, 1.0f);
  // The conveyor's speed value grows with power, unlike the fan's, whose value shrinks.
  EXPECT_FLOAT_EQ(panelRow(2).value, 0.25f);  // power / 300

  Platform& arm = select(5, Kind::CircleHydraulic);
  arm.param = 1;
  fillPanelRows(*game);
  // The arm's Clockwise row reads 1 only when param is 0.
  EXPECT_EQ(panelRow(2).value, 0.0f);  // counter-clockwise
  arm.param = 0;
  fillPanelRows(*game);
  EXPECT_EQ(panelRow(2).value, 1.0f);
}

TEST_F(PanelTest, PanelButtonLabelsFollowThePickModes) {
  pointAt(0, 0);
  select(3, Kind::Hydraulic);
  game->selection.attachMode = kTrue;
  game->selection.syncMode = kTrue;
  fillPanelRows(*game);
  // In attach and sync modes the button rows change their wording to name the object to pick.
  EXPECT_EQ(panelRow(1).label, "Click Object");
  EXPECT_EQ(panelRow(4).label, "   Sync To");

  select(4, Kind::Nail);
  // For a nail only the row matching attachSub changes: 1 for attach and 2 for detach.
  game->selection.attachSub = 1;
  fillPanelRows(*game);
  EXPECT_EQ(panelRow(0).label, "Click Object");
  EXPECT_EQ(panelRow(1).label, "Detach");
  game->selection.attachSub = 2;
  fillPanelRows(*game);
  EXPECT_EQ(panelRow(0).label, "Attach");
  EXPECT_EQ(panelRow(1).label, "Click Nail");
}

TEST_F(PanelTest, PanelHoveredSlidersShowTheirNumbers) {
  struct Case {
    Kind kind;
    const char* options;
    int row;
    int power, param;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {Kind::Fan, "", 1, 80, 30, "220"},       {Kind::Boost, "", 1, 100, 30, "200"},
      {Kind::Conveyor, "", 2, 50, 30, "250"},  {Kind::Hydraulic, "", 2, 20, 30, "280"},
      {Kind::Hydraulic, "", 3, 20, 45, "255"}, {Kind::CircleHydraulic, "", 3, 60, 30, "240"},
      {Kind::Label, "", 1, 150, 30, "36"},     {Kind::LogicBox, "*buffer", 0, 100, 42, "42"},
  };
  for (const Case& c : cases) {
    emptyTables();
    Platform& p = select(7, c.kind, c.options);
    p.power = c.power;
    p.param = c.param;
    pointAt(0, 0);
    fillPanelRows(*game);
    // Without hover the row shows its label, not the number.
    EXPECT_NE(panelRow(c.row).label, c.shown) << kindName(c.kind);
    pointAtRow(c.row, 0.5);
    // Passing no button only hovers the row, so the slider value is not set from the pointer.
    panelMove(*game, *host, 0);  // no button: the value stays
    fillPanelRows(*game);
    // For these sliders the number is 300 minus the setting: a fan with power 80 shows 220, and a
    // piston's wait with param 45 shows 255. The buffer shows its param as it is.
    EXPECT_EQ(panelRow(c.row).label, c.shown) << kindName(c.kind) << " row " << c.row;
  }
}

TEST_F(PanelTest, PanelHasNoRowsForALabelInPlayEdit) {
  // In play-edit a label has no rows at all, while a fan still has its two.
  game->loop.mode = Mode::GameEdit;
  select(3, Kind::Label);
  EXPECT_TRUE(shownLabels().empty());
  select(4, Kind::Fan);
  EXPECT_EQ(shownLabels().size(), 2u);
}

TEST_F(PanelTest, PanelOfASelectedWireIsOneAttachRow) {
  Wire& w = game->level.wires[2];
  w.inuse = kTrue;
  // Marking every point unused and then setting two gives a wire whose only points are 0 and 1.
  w.px.fill(-1);
  w.py.fill(-1);
  w.px[0] = 400, w.py[0] = 200;
  w.px[1] = 700, w.py[1] = 350;
  game->selection.selwire = 2;
  game->selection.selend = -1;
  fillPanelRows(*game);
  EXPECT_EQ(shownLabels(), (std::vector<std::string>{"button:   Attach"}));
  // The panel sits 175 pixels left of the chosen end, with its top at that end's y. A selend of -1
  // uses point 0 and selend 1 uses point 1.
  EXPECT_EQ(panel().left, 400 - 175);
  EXPECT_EQ(panel().top, 200);
  game->selection.selend = 1;
  fillPanelRows(*game);
  EXPECT_EQ(panel().left, 700 - 175);
  EXPECT_EQ(panel().top, 350);

  // Its press is the editor's: the panel changes nothing but says a row was under the pointer.
  const uint64_t before = hash();
  EXPECT_TRUE(press(0));
  EXPECT_EQ(hash(), before);
  EXPECT_FALSE(game->selection.wireMode);
}

TEST_F(PanelTest, PanelRowsHiddenWithNothingSelected) {
  select(3, Kind::Fan);
  EXPECT_TRUE(panelRow(0).shown);
  // Without a selected platform, fillPanelRows hides every row.
  game->selection.selplatform = -1;
  fillPanelRows(*game);
  EXPECT_TRUE(shownLabels().empty());
  select(3, Kind::Fan);
  // hidePanelRows hides rows even while something is still selected.
  hidePanelRows(*game);
  EXPECT_TRUE(shownLabels().empty());
  // A selection of a freed row shows nothing either.
  clearRow(game->level, 3);
  fillPanelRows(*game);
  EXPECT_TRUE(shownLabels().empty());
}

// ---- placement ----

TEST_F(PanelTest, PanelPlacementBesideItsObject) {
  Platform& fan = select(3, Kind::Fan, "", 600, 300, 40, 40);
  // Worked placement: left = 600 + 30 - 175 + 20 = 475. The +20 in the top is half the object's
  // height of 40, so the panel is centred on the object, then moved by dy.
  fan.dx = 20;
  fan.dy = -10;
  game->level.info.viewx = 30;
  game->level.info.viewy = 15;
  fillPanelRows(*game);
  EXPECT_EQ(panel().height, 12 + 2 * panel().rowHeight);
  EXPECT_EQ(panel().left, 600 + 30 - 175 + 20);
  EXPECT_EQ(panel().top, roundToInt(300 + 15 + 20 - panel().height / 2.0 - 10));
}

TEST_F(PanelTest, PanelPlacementClampedAtTheEdges) {
  select(3, Kind::Fan, "", 50, 10, 40, 40);  // near the left and the top
  // Near the top-left corner the panel is clamped to left 20 and top 55.
  EXPECT_EQ(panel().left, 20);
  EXPECT_EQ(panel().top, 55);
  const int w = game->view.drawwidth, h = game->view.drawheight;
  // Far past the drawing area on both axes, a five-row piston panel is clamped to w - 145 and to h
  // - 110 minus its height.
  select(4, Kind::Hydraulic, "", static_cast<float>(w + 300), static_cast<float>(h + 300), 10, 10);
  EXPECT_EQ(panel().height, 12 + 5 * panel().rowHeight);
  EXPECT_EQ(panel().left, w - 145);
  EXPECT_EQ(panel().top, h - 110 - panel().height);
}

// ---- hit tests ----

TEST_F(PanelTest, PanelHitTestIsPositionalWithAMargin) {
  select(3, Kind::Fan);
  const int left = panel().left, top = panel().top, rh = panel().rowHeight, rw = panel().rowWidth;
  // With overPanel off the margin is 5 pixels, so left - 5 counts as over the row and left - 6
  // does not.
  pointAt(left - 5, top + rh + 1);
  EXPECT_TRUE(overPanelRow(*game, 1));
  EXPECT_TRUE(panel().overPanel);
  // A point left of the row clamps the knob position to 0, and sliderPos stores 1 minus it.
  EXPECT_FLOAT_EQ(panel().sliderPos, 1.0f);  // 1 - the clamped knob position 0
  panel().overPanel = kFalse;
  pointAt(left - 6, top + rh + 1);
  EXPECT_FALSE(overPanelRow(*game, 1));
  panel().overPanel = kTrue;  // over the panel the margin is 15
  EXPECT_TRUE(overPanelRow(*game, 1));
  // The hit test is positional, so a hidden row's place still answers, with a knob at 0.25 and so
  // sliderPos 0.75. shownRowUnderPointer rejects it.
  pointAt(left + rw / 4.0, top + 7 * rh + 3);
  EXPECT_TRUE(overPanelRow(*game, 7));  // a hidden row's place
  EXPECT_FLOAT_EQ(panel().sliderPos, 0.75f);
  EXPECT_EQ(shownRowUnderPointer(*game), -1);
  pointAt(left + 3, top + rh + 3);
  EXPECT_EQ(shownRowUnderPointer(*game), 1);
}

// ---- press and drag actions ----

struct Action {
  // One press on one row: the object is placed as kind with options, prepare adjusts it beforehand
  // when set, and expect judges the platform, the level and the selection afterwards.
  const char* what;
  Kind kind;
  const char* options;
  int row;
  double p;
  std::function<void(Platform&)> prepare;
  std::function<bool(const Platform&, const Level&, const SelectionState&)> expect;
};

TEST_F(PanelTest, PanelRowActionsPerKind) {
  // The table always places its object in row 10, so the options check reads row 10.
  const auto opt = [](const Level& level, const char* token) { return hasOption(level, 10, token); };
  // Slider presses map the knob position p onto 0..300. Power and speed on the fan-like kinds, the
  // piston and the arm use (1 - p) × 300, while conveyor speed, label size, piston wait and buffer
  // resist use p × 300. Halves round to even, so 262.5 becomes 262 and 37.5 becomes 38.
  const std::vector<Action> table = {
      {"fan inactive", Kind::Fan, "", 0, 0.5, {}, [](auto& p, auto&, auto&) { return p.inactive == kTrue; }},
      {"fan inactive again", Kind::Fan, "", 0, 0.5, [](Platform& p) { p.inactive = kTrue; },
       [](auto& p, auto&, auto&) { return p.inactive == kFalse; }},
      {"fan power far right", Kind::Fan, "", 1, 1.0, {}, [](auto& p, auto&, auto&) { return p.power == 0; }},
      {"fan power far left", Kind::Fan, "", 1, 0.0, {}, [](auto& p, auto&, auto&) { return p.power == 300; }},
      {"fan power half even",
       Kind::Fan,
       "",
       1,
       0.125,
       {},  // (1 - 0.125) x 300 = 262.5
       [](auto& p, auto&, auto&) { return p.power == 262; }},
      {"attract power", Kind::Attract, "", 1, 0.25, {}, [](auto& p, auto&, auto&) { return p.power == 225; }},
      {"repel power", Kind::Repel, "", 1, 0.75, {}, [](auto& p, auto&, auto&) { return p.power == 75; }},
      {"trampoline inactive",
       Kind::Trampoline,
       "",
       0,
       0.5,
       {},
       [](auto& p, auto&, auto&) { return p.inactive == kTrue; }},
      {"boost speed", Kind::Boost, "", 1, 1.0, {}, [](auto& p, auto&, auto&) { return p.power == 0; }},
      {"sludge speed", Kind::Sludge, "", 1, 0.0, {}, [](auto& p, auto&, auto&) { return p.power == 300; }},
      {"push inactive",
       Kind::Push,
       "",
       0,
       0.5,
       {},
       [](auto& p, auto&, auto&) { return p.inactive == kTrue; }},
      {"conveyor inactive",
       Kind::Conveyor,
       "",
       0,
       0.5,
       {},
       [](auto& p, auto&, auto&) { return p.inactive == kTrue; }},
      {"conveyor clockwise on",
       Kind::Conveyor,
       "",
       1,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return opt(level, "*clockwise"); }},
      {"conveyor clockwise off",
       Kind::Conveyor,
       "*clockwise",
       1,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return !opt(level, "*clockwise"); }},
      {"conveyor speed far right",
       Kind::Conveyor,
       "",
       2,
       1.0,
       {},
       [](auto& p, auto&, auto&) { return p.power == 300; }},
      {"conveyor speed far left",
       Kind::Conveyor,
       "",
       2,
       0.0,
       {},
       [](auto& p, auto&, auto&) { return p.power == 0; }},
      {"button stay on",
       Kind::Button,
       "",
       1,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return opt(level, "*stayon"); }},
      {"button stay off",
       Kind::Button,
       "*stayon",
       1,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return !opt(level, "*stayon"); }},
      {"inarea stay on",
       Kind::InArea,
       "",
       1,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return opt(level, "*stayon"); }},
      {"inarea pulse",
       Kind::InArea,
       "",
       2,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return opt(level, "*pulse"); }},
      {"inarea constant",
       Kind::InArea,
       "*pulse",
       2,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return !opt(level, "*pulse"); }},
      {"piston inactive",
       Kind::Hydraulic,
       "",
       0,
       0.5,
       {},
       [](auto& p, auto&, auto&) { return p.inactive == kTrue; }},
      {"piston attach", Kind::Hydraulic, "", 1, 0.5, [](Platform&) {},
       [](auto&, auto&, auto& s) { return s.attachMode == kTrue && s.attachSub == 0; }},
      {"piston speed", Kind::Hydraulic, "", 2, 1.0, {}, [](auto& p, auto&, auto&) { return p.power == 0; }},
      {"piston wait", Kind::Hydraulic, "", 3, 1.0, {}, [](auto& p, auto&, auto&) { return p.param == 300; }},
      {"piston wait left",
       Kind::Hydraulic,
       "",
       3,
       0.0,
       {},
       [](auto& p, auto&, auto&) { return p.param == 0; }},
      {"piston sync",
       Kind::Hydraulic,
       "",
       4,
       0.5,
       {},
       [](auto&, auto&, auto& s) { return s.syncMode == kTrue; }},
      {"arm inactive",
       Kind::CircleHydraulic,
       "",
       0,
       0.5,
       {},
       [](auto& p, auto&, auto&) { return p.inactive == kTrue; }},
      {"arm attach",
       Kind::CircleHydraulic,
       "",
       1,
       0.5,
       {},
       [](auto&, auto&, auto& s) { return s.attachMode == kTrue && s.attachSub == 0; }},
      {"arm clockwise", Kind::CircleHydraulic, "", 2, 0.5,
       [](Platform& p) {
         // From param 1 the press must give param 0 and negate state, from 40 to -40.
         p.param = 1;
         p.state = 40;
       },
       [](auto& p, auto&, auto&) { return p.param == 0 && p.state == -40; }},
      {"arm counter-clockwise", Kind::CircleHydraulic, "", 2, 0.5,
       [](Platform& p) {
         // The reverse: from param 0, -12 becomes 12 and param becomes 1.
         p.param = 0;
         p.state = -12;
       },
       [](auto& p, auto&, auto&) { return p.param == 1 && p.state == 12; }},
      {"arm from another param", Kind::CircleHydraulic, "", 2, 0.5, [](Platform& p) { p.param = 30; },
       [](auto& p, auto&, auto&) { return p.param == 1; }},
      {"arm speed",
       Kind::CircleHydraulic,
       "",
       3,
       0.0,
       {},
       [](auto& p, auto&, auto&) { return p.power == 300; }},
      {"nail attach",
       Kind::Nail,
       "",
       0,
       0.5,
       {},
       [](auto&, auto&, auto& s) { return s.attachMode == kTrue && s.attachSub == 1; }},
      {"nail detach",
       Kind::Nail,
       "",
       1,
       0.5,
       {},
       [](auto&, auto&, auto& s) { return s.attachMode == kTrue && s.attachSub == 2; }},
      {"label size far right",
       Kind::Label,
       "",
       1,
       1.0,
       {},
       [](auto& p, auto&, auto&) { return p.power == 300; }},
      {"label size far left",
       Kind::Label,
       "",
       1,
       0.0,
       {},
       [](auto& p, auto&, auto&) { return p.power == 0; }},
      {"label size half even",
       Kind::Label,
       "",
       1,
       0.125,
       {},  // 0.125 x 300 = 37.5
       [](auto& p, auto&, auto&) { return p.power == 38; }},
      {"pushbutton toggle",
       Kind::LogicBox,
       "*pushbutton",
       0,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return opt(level, "*togg"); }},
      {"buffer resist",
       Kind::LogicBox,
       "*buffer",
       0,
       0.25,
       {},
       [](auto& p, auto&, auto&) { return p.param == 75; }},
      {"buffer resist far right",
       Kind::LogicBox,
       "*buffer",
       0,
       1.0,
       {},
       [](auto& p, auto&, auto&) { return p.param == 300; }},
      {"timer require",
       Kind::LogicBox,
       "*timer",
       0,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return opt(level, "*req"); }},
      {"timer require off",
       Kind::LogicBox,
       "*timer*req",
       0,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return !opt(level, "*req") && opt(level, "*timer"); }},
      {"counter count in",
       Kind::LogicBox,
       "*counter",
       0,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return opt(level, "*cnt"); }},
      {"counter iterate",
       Kind::LogicBox,
       "*counter*cnt",
       0,
       0.5,
       {},
       [&](auto&, auto& level, auto&) { return !opt(level, "*cnt") && opt(level, "*counter"); }},
  };
  for (const Action& a : table) {
    emptyTables();
    // The selection is reset so attach or sync modes from an earlier case cannot satisfy this
    // case's expect.
    game->selection = SelectionState{};
    Platform& p = select(10, a.kind, a.options);
    if (a.prepare) a.prepare(p);
    // Draining first lets the check below see only the single "mouse" request made by this press.
    takeSoundRequests(*game);
    EXPECT_TRUE(press(a.row, a.p)) << a.what;
    EXPECT_TRUE(a.expect(p, game->level, game->selection)) << a.what;
    EXPECT_EQ(soundNames(), std::vector<std::string>{"mouse"}) << a.what;
  }
}

TEST_F(PanelTest, PanelPressWithAnyButtonActsButOnlyTheLeftClicks) {
  Platform& fan = select(3, Kind::Fan);
  takeSoundRequests(*game);
  // The right and middle buttons still change the object, but neither asks for the click sound.
  EXPECT_TRUE(press(1, 1.0, kRightButton));
  EXPECT_EQ(fan.power, 0);
  EXPECT_TRUE(press(0, 0.5, kMiddleButton));
  EXPECT_EQ(fan.inactive, kTrue);
  EXPECT_TRUE(soundNames().empty());
}

TEST_F(PanelTest, PanelEntryRowsTakeThePressWithoutChangingTheObject) {
  // The entry box itself is the numeric entry's; here only that the press is taken and nothing else
  // changes.
  for (const auto& [kind, options, row] :
       std::vector<std::tuple<Kind, const char*, int>>{{Kind::Button, "", 0},
                                                       {Kind::InArea, "", 0},
                                                       {Kind::LogicBox, "*timer", 1},
                                                       {Kind::LogicBox, "*timer", 2},
                                                       {Kind::LogicBox, "*counter", 1},
                                                       {Kind::LogicBox, "*counter", 2},
                                                       {Kind::Label, "", 0}}) {
    emptyTables();
    select(10, kind, options);
    // Entry rows only open the numeric entry; the unchanged hash shows the object itself stays as
    // it was.
    const uint64_t before = hash();
    EXPECT_TRUE(press(row)) << kindName(kind) << " " << options << " " << row;
    EXPECT_EQ(hash(), before) << kindName(kind) << " " << options << " " << row;
  }
}

TEST_F(PanelTest, PanelLabelColourComesFromTheChooser) {
  Platform& label = select(3, Kind::Label);
  label.color = rgb(1, 2, 3);
  // Row 2 is the label's colour button. Pressing it shows the chooser, and OK applies the picked
  // swatch to color.
  EXPECT_TRUE(press(2));
  const ControlId chooser = findControl(game->ui, "colourpicker");
  ASSERT_NE(chooser, kNoControl);
  EXPECT_TRUE(isShown(game->ui, chooser));
  clickControl("cmdSwatch13");
  clickControl("cmdColourOK");
  EXPECT_FALSE(isShown(game->ui, chooser));
  EXPECT_EQ(label.color, swatchColour(13));
}

TEST_F(PanelTest, PanelDragAppliesWithTheLeftButtonOnly) {
  Platform& fan = select(3, Kind::Fan);
  fan.power = 100;
  pointAtRow(1, 1.0);
  // Moves without a button, or with the right button, report the pointer as over the panel but
  // leave the power alone.
  EXPECT_TRUE(panelMove(*game, *host, 0));
  EXPECT_EQ(fan.power, 100);
  EXPECT_TRUE(panelMove(*game, *host, kRightButton));
  EXPECT_EQ(fan.power, 100);
  EXPECT_TRUE(panelMove(*game, *host, kLeftButton));
  EXPECT_EQ(fan.power, 0);
  pointAtRow(1, 0.5);
  panelMove(*game, *host, kLeftButton);
  // Worked number: the knob at 0.5 gives (1 - 0.5) × 300 = 150.
  EXPECT_EQ(fan.power, 150);
  // Past the ends the knob stays at the end (within the margin).
  pointAtRowX(1, -4);
  panelMove(*game, *host, kLeftButton);
  // Four pixels left of the row is still within the margin and clamps the knob to 0, which means
  // power 300.
  EXPECT_EQ(fan.power, 300);
  // Dragging over a check row changes nothing.
  pointAtRow(0, 0.5);
  panelMove(*game, *host, kLeftButton);
  EXPECT_EQ(fan.inactive, kFalse);
  EXPECT_EQ(fan.power, 300);
  fillPanelRows(*game);
  // Power 300 reads back as slider value (300 - 300) / 300 = 0.
  EXPECT_FLOAT_EQ(panelRow(1).value, 0.0f);
}

// ---- the faults ----

TEST_F(PanelTest, PanelHiddenRowsIgnorePresses) {
  // A fan shows rows 0 and 1: where rows 2..9 would be nothing happens.
  Platform& fan = select(3, Kind::Fan);
  const uint64_t before = hash();
  takeSoundRequests(*game);
  // Every row from 2 up to kPanelRows - 1 is refused; the hash and the silence show none of them
  // acted.
  for (int k = 2; k < kPanelRows; ++k) EXPECT_FALSE(press(k, 0.3)) << k;
  EXPECT_EQ(hash(), before);
  EXPECT_TRUE(soundNames().empty());
  EXPECT_EQ(fan.inactive, kFalse);

  // A label in play-edit has no rows, though its map editor rows would sit there.
  emptyTables();
  game->loop.mode = Mode::GameEdit;
  Platform& label = select(4, Kind::Label);
  label.power = 100;
  EXPECT_FALSE(press(1, 1.0));
  EXPECT_FALSE(press(2));
  EXPECT_EQ(label.power, 100);
  // Either no chooser control exists yet or it is still hidden.
  EXPECT_FALSE(findControl(game->ui, "colourpicker") != kNoControl &&
               isShown(game->ui, findControl(game->ui, "colourpicker")));

  // A logic box while Ctrl picks its type: its rows are hidden and ignore presses.
  game->loop.mode = Mode::MapEdit;
  emptyTables();
  Platform& buffer = select(5, Kind::LogicBox, "*buffer");
  buffer.param = 30;
  // Holding Ctrl through handlePanelKeys hides a logic box's rows and makes them refuse presses.
  // Releasing Ctrl brings them back, and the resist slider then takes the press at the far right,
  // giving 300.
  hold(Key::Ctrl, true);
  handlePanelKeys(*game, *host);
  fillPanelRows(*game);
  EXPECT_TRUE(shownLabels().empty());
  EXPECT_FALSE(press(0, 1.0));
  EXPECT_EQ(buffer.param, 30);
  hold(Key::Ctrl, false);
  handlePanelKeys(*game, *host);
  EXPECT_TRUE(press(0, 1.0));
  EXPECT_EQ(buffer.param, 300);
}

TEST_F(PanelTest, PanelMoveOverHiddenRowsIsNotOverThePanel) {
  select(3, Kind::Push);  // one row
  pointAtRow(1, 0.5);
  // With one shown row, the place of row 1 does not count as over the panel, even with the left
  // button down, and no hover is set.
  EXPECT_FALSE(panelMove(*game, *host, kLeftButton));
  EXPECT_FALSE(panelRow(1).hovered);
  pointAtRow(0, 0.5);
  EXPECT_TRUE(panelMove(*game, *host, 0));
}

// ---- hover ----

TEST_F(PanelTest, PanelHoverPlaysMouse2OncePerEntry) {
  select(3, Kind::Fan);
  takeSoundRequests(*game);
  pointAtRow(1, 0.2);
  EXPECT_TRUE(panelMove(*game, *host, 0));
  pointAtRow(1, 0.4);
  EXPECT_TRUE(panelMove(*game, *host, 0));
  pointAtRow(1, 0.6);
  EXPECT_TRUE(panelMove(*game, *host, 0));
  // Three moves inside the same row give a single "mouse2" request at volume 190.
  std::vector<SoundRequest> sounds = takeSoundRequests(*game);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].name, "mouse2");
  EXPECT_EQ(sounds[0].volume, 190);
  EXPECT_TRUE(panelRow(1).hovered);
  // A slider row sets the I-beam pointer, and a check row the hand.
  EXPECT_EQ(game->editor.pointer, PointerShape::IBeam);

  // Onto the check row: once more, and the up-arrow; the slider row is no longer hovered.
  pointAtRow(0, 0.5);
  panelMove(*game, *host, 0);
  panelMove(*game, *host, 0);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"mouse2"});
  EXPECT_FALSE(panelRow(1).hovered);
  EXPECT_TRUE(panelRow(0).hovered);
  EXPECT_EQ(game->editor.pointer, PointerShape::Hand);

  // Off the panel and back.
  pointAt(5, 5);
  // Leaving the panel returns false and clears the hover, so coming back plays "mouse2" again.
  EXPECT_FALSE(panelMove(*game, *host, 0));
  EXPECT_FALSE(panelRow(0).hovered);
  pointAtRow(0, 0.5);
  panelMove(*game, *host, 0);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"mouse2"});
}

// ---- the passive row controls ----

TEST_F(PanelTest, PanelRowControlsFollowTheRows) {
  select(3, Kind::Conveyor);
  for (int k = 0; k < kPanelRows; ++k) {
    const ControlId id = findControl(game->ui, "row" + std::to_string(k));
    ASSERT_NE(id, kNoControl) << k;
    EXPECT_TRUE(control(game->ui, id).passive);
    // A conveyor has three rows, so only the controls row0 to row2 are shown.
    EXPECT_EQ(isShown(game->ui, id), k < 3) << k;
  }
  const UiBox b = box("row2");
  EXPECT_EQ(b.x, panel().left);
  EXPECT_EQ(b.y, panel().top + 2 * panel().rowHeight);
  EXPECT_EQ(b.w, panel().rowWidth);
  EXPECT_EQ(b.h, panel().rowHeight);
  // The pointer passes through them to the level.
  EXPECT_EQ(hitTest(game->ui, b.x + b.w / 2, b.y + b.h / 2), kNoControl);
  hidePanelRows(*game);
  EXPECT_FALSE(isShown(game->ui, findControl(game->ui, "row0")));
}

TEST_F(PanelTest, PanelRowsFollowTheSelectionThroughTheFrameLoop) {
  select(3, Kind::Fan);
  hidePanelRows(*game);
  // The frame loop refills the rows from the selection, undoing hidePanelRows, and hides them
  // again once nothing is selected.
  turns(1);  // the drawn frame writes the rows again
  EXPECT_TRUE(isShown(game->ui, findControl(game->ui, "row1")));
  game->selection.selplatform = -1;
  turns(1);
  EXPECT_FALSE(isShown(game->ui, findControl(game->ui, "row0")));
}

// ---- Shift+digit ----

class PanelKeysTest : public PanelTest {
 protected:
  // Replaces the keyPress seam so each Shift+digit press is recorded by position and then applied
  // as a real left press at that point. This lets the tests check both where the key pressed and
  // what it did.
  void SetUp() override {
    PanelTest::SetUp();
    // The editor's own press and release through a seam: the press at the row's centre.
    panel().keyPress = [this](EditorContext& g, Host& h, int x, int y) {
      presses.push_back({x, y});
      g.loop.mousex = static_cast<float>(x);
      g.loop.mousey = static_cast<float>(y);
      panelPress(g, h, kLeftButton);
    };
  }
  // Shift and the digit go down and up together.
  void keys(Key digit, bool down) {
    hold(Key::Shift, down);
    hold(digit, down);
  }
  std::vector<std::pair<int, int>> presses;
};

TEST_F(PanelKeysTest, PanelShiftDigitPressesItsRowOnce) {
  Platform& conveyor = select(3, Kind::Conveyor);
  keys(Key::D1, true);  // row 1: " Clockwise"
  handlePanelKeys(*game, *host);
  ASSERT_EQ(presses.size(), 1u);
  // The key presses at the centre of its row, both across and down.
  EXPECT_EQ(presses[0].first, panel().left + panel().rowWidth / 2);
  EXPECT_EQ(presses[0].second, panel().top + panel().rowHeight + panel().rowHeight / 2);
  EXPECT_TRUE(hasOption(conveyor, Option::Clockwise));
  // A press sets a lock of 10 calls on panelkeyrepeat.
  EXPECT_EQ(game->loop.panelkeyrepeat, 10);

  // Held: no repeat, and the lock does not count down.
  for (int i = 0; i < 20; ++i) handlePanelKeys(*game, *host);
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(game->loop.panelkeyrepeat, 10);

  // Released for 9 frames: still locked.
  keys(Key::D1, false);
  // Only calls with the keys released count the lock down. Nine leave 1, so the press in between
  // is refused and does not count, and the next released call brings it to 0.
  for (int i = 0; i < 9; ++i) handlePanelKeys(*game, *host);
  keys(Key::D1, true);
  handlePanelKeys(*game, *host);
  EXPECT_EQ(presses.size(), 1u);
  keys(Key::D1, false);
  handlePanelKeys(*game, *host);
  EXPECT_EQ(game->loop.panelkeyrepeat, 0);
  keys(Key::D1, true);
  handlePanelKeys(*game, *host);
  // The second press toggles Clockwise back off.
  EXPECT_EQ(presses.size(), 2u);
  EXPECT_FALSE(hasOption(conveyor, Option::Clockwise));

  // Shift+2 presses row 2, the speed slider, at its middle.
  keys(Key::D1, false);
  // Ten released calls clear the lock before Shift+2.
  for (int i = 0; i < 10; ++i) handlePanelKeys(*game, *host);
  keys(Key::D2, true);
  handlePanelKeys(*game, *host);
  // The speed slider pressed at its middle gives 150, and the Inactive row is untouched.
  EXPECT_EQ(conveyor.power, 150);
  EXPECT_EQ(conveyor.inactive, kFalse);
}

TEST_F(PanelKeysTest, PanelShiftDigitNeedsShiftAShownRowAndASelection) {
  Platform& conveyor = select(3, Kind::Conveyor);
  // A digit without Shift does nothing and sets no lock.
  hold(Key::D1, true);  // without Shift
  handlePanelKeys(*game, *host);
  hold(Key::D1, false);
  keys(Key::D5, true);  // row 5 is hidden: no press, no lock
  handlePanelKeys(*game, *host);
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(game->loop.panelkeyrepeat, 0);
  EXPECT_EQ(conveyor.inactive, kFalse);
  keys(Key::D5, false);
  // With no selection, even Shift+1 on a shown row presses nothing.
  game->selection.selplatform = -1;
  keys(Key::D1, true);
  handlePanelKeys(*game, *host);
  EXPECT_TRUE(presses.empty());
}

TEST_F(PanelKeysTest, PanelShiftDigitThroughTheFrameLoop) {
  Platform& fan = select(3, Kind::Fan);
  keys(Key::D1, true);  // row 1: the power slider, pressed at its middle
  // One frame presses once; the following frames with the keys still held add no press.
  turns(1);
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(fan.power, 150);
  turns(3);
  EXPECT_EQ(presses.size(), 1u);
}

TEST_F(PanelKeysTest, PanelShiftOneTurnsTheWireToolOnForADevelopersGroup) {
  select(3, Kind::Fan);
  game->editor.developer = kTrue;
  game->selection.multiselect = kTrue;
  keys(Key::D1, true);
  handlePanelKeys(*game, *host);
  // With the developer flag and a group selected, Shift+1 turns wireMode on only once some in-use
  // wire up to highestwire has an end flagged. It never presses the panel.
  EXPECT_FALSE(game->selection.wireMode);  // no wire end flagged
  EXPECT_TRUE(presses.empty());
  Wire& w = game->level.wires[4];
  w.inuse = kTrue;
  w.ptflag[1] = 1;
  game->level.highestwire = 4;
  handlePanelKeys(*game, *host);
  EXPECT_TRUE(game->selection.wireMode);
  EXPECT_TRUE(presses.empty());  // and nothing else happens
  EXPECT_EQ(row(3).inactive, kFalse);
}

TEST_F(PanelTest, PanelShiftDigitWithoutASeamReachesTheEditor) {
  // The editor's handlers take the press (stubs until they land): nothing breaks.
  select(3, Kind::Fan);
  hold(Key::Shift, true);
  hold(Key::D1, true);
  handlePanelKeys(*game, *host);
  // Without the test seam the default handler still takes the press, and the lock is set as usual.
  EXPECT_EQ(game->loop.panelkeyrepeat, 10);
}

// ---- drawing ----

TEST_F(PanelTest, PanelDrawsRowsTickAndBorder) {
  Platform& fan = select(3, Kind::Fan);
  fan.inactive = kTrue;
  // Power 0 puts the fan's slider knob at the far right, the full-fill position sampled below.
  fan.power = 0;  // the knob at the far right
  pointAt(0, 0);
  // Clearing to black first means any pixel checked below was written by drawPanel.
  game->render.window.clear(rgb(0, 0, 0));
  drawPanel(*game);
  const int left = panel().left, top = panel().top;
  Surface& s = game->render.window;
  // The check row shows the game's one check box picture, ticked, hovered or not: every
  // pixel the picture covers (the same over black and white) is in the row.
  const auto showsCheck = [&](bool ticked) {
    Surface black(kCheckBoxSize, kCheckBoxSize, rgb(0, 0, 0)), white(kCheckBoxSize, kCheckBoxSize, rgb(255, 255, 255));
    drawCheckPicture(game->ui, black, 0, 0, ticked);
    drawCheckPicture(game->ui, white, 0, 0, ticked);
    const int y0 = top + (panel().rowHeight - kCheckBoxSize) / 2;
    int covered = 0, differing = 0;
    for (int y = 0; y < kCheckBoxSize; ++y)
      for (int x = 0; x < kCheckBoxSize; ++x) {
        if (black.getPixel(x, y) != white.getPixel(x, y)) continue;
        covered += 1;
        differing += s.getPixel(left + 5 + x, y0 + y) != black.getPixel(x, y);
      }
    return covered > kCheckBoxSize * kCheckBoxSize / 2 && differing == 0;
  };
  EXPECT_TRUE(showsCheck(true));
  pointAtRow(0, 0.5);
  panelMove(*game, *host, 0);
  drawPanel(*game);
  EXPECT_TRUE(showsCheck(true)) << "hovered";
  fan.inactive = kFalse;
  drawPanel(*game);
  EXPECT_TRUE(showsCheck(false)) << "not ticked";
  // The row pictures and the border are copied in.
  const Surface& plain = game->render.sprites.panelRow[0];
  // The sprite comparisons run only when the pictures are loaded.
  if (!plain.empty()) {
    EXPECT_EQ(s.getPixel(left + plain.width() - 2, top + panel().rowHeight + 2),
              plain.getPixel(plain.width() - 2, 2 * panel().rowHeight + 2));  // slider fill at 1.0
  }
  const Surface& border = game->render.sprites.panelBorder;
  if (!border.empty()) {
    // The border is drawn starting 6 pixels up and left of the panel.
    EXPECT_EQ(s.getPixel(left - 6, top - 6), border.getPixel(0, 0));
  }
}

TEST_F(PanelTest, PanelDrawingWithoutPicturesDoesNotCrash) {
  game->render.sprites.panelRow[0] = Surface{};
  game->render.sprites.panelRow[1] = Surface{};
  game->render.sprites.panelBorder = Surface{};
  for (Kind kind : {Kind::Fan, Kind::Conveyor, Kind::Hydraulic, Kind::Label}) {
    emptyTables();
    Platform& p = select(3, kind);
    p.inactive = kTrue;
    pointAtRow(1, 0.5);
    panelMove(*game, *host, kLeftButton);
    drawPanel(*game);
    // Without pictures the row size stays at 122 × 26.
    EXPECT_EQ(panel().rowWidth, 122);
    EXPECT_EQ(panel().rowHeight, 26);
  }
  // An object far off the window, and the frame loop drawing it.
  select(4, Kind::Fan, "", -5000, -5000);
  turns(2);
  game->selection.selplatform = -1;
  drawPanel(*game);
}

}  // namespace
}  // namespace fizz::test
