// What the editor tells an author while wiring: the port under the pointer, what a selected
// wire joins, what the waiting pick tool will do, and the marks of tied and loose ends, drawn
// on the window only and without touching a table.
#include <functional>
#include <string>

#include "editor/edit_rows.h"
#include "editor/editor_state.h"
#include "editor/history.h"
#include "editor/wiring_guide.h"
#include "editor_fixture.h"
#include "render/static_layer.h"

namespace fizz::test {
namespace {

class WiringGuide : public EditorFixture {
 protected:
  // A push-button (2), a conveyor (5), a second conveyor (6), an and box (7), a piston (4),
  // a nail (9) and a solid block (8); wire 3 runs from the push-button to the conveyor,
  // both ends loose.
  void SetUp() override {
    EditorFixture::SetUp();
    place(2, Kind::LogicBox, 100, 100, 30, 30, "*pushbutton");
    place(5, Kind::Conveyor, 300, 100, 100, 20);
    place(6, Kind::Conveyor, 300, 300, 100, 20);
    place(7, Kind::LogicBox, 500, 100, 61, 11, "*and");
    place(4, Kind::Hydraulic, 700, 100, 10, 10).dy = 60;
    place(9, Kind::Nail, 900, 100, 10, 10);
    place(8, Kind::Solid, 600, 400, 80, 40);
    rowsChanged(*game);
    Wire& w = game->level.wires[3];
    w = Wire{};
    w.inuse = kTrue;
    w.px.fill(-1);
    w.py.fill(-1);
    w.ptlink.fill(kLinkNone);
    w.px[0] = 110, w.py[0] = 110;
    w.px[1] = 320, w.py[1] = 110;
    w.lastpoint = 1;
    game->level.highestwire = 3;
  }
  Platform& place(int r, Kind kind, float x, float y, float w, float h, const char* options = "") {
    Platform& p = placeRow(game->level, r, kind, x, y, w, h);
    if (*options) setOptions(game->level, r, options);
    return p;
  }
  Wire& wire() { return game->level.wires[3]; }
  void selectEnd(int e) {
    game->selection.selplatform = -1;
    game->selection.selwire = 3;
    game->selection.selend = static_cast<int16_t>(e);
    game->editor.lastselwire = 3;
  }
  std::string statusLine() { return control(game->ui, findControl(game->ui, "lblStatus")).caption; }
  // The pointer at a level point (the view is at the origin), and a frame to show it.
  std::string statusAt(int x, int y) {
    moveTo(x, y, 0);
    return statusLine();
  }
};

TEST_F(WiringGuide, SelectedWireSaysWhatItJoins) {
  const struct {
    int link0, link1;
    const char* says;
  } cases[] = {
      {-1, -1, "wire 3: both ends loose"},
      {2, -1, "wire 3: push-button 2 output, end 1 loose"},
      {-1, 5, "wire 3: conveyor 5 input, end 0 loose"},
      {2, 5, "wire 3: push-button 2 output -> conveyor 5 input"},
      {5, 2, "wire 3: push-button 2 output -> conveyor 5 input"},  // the signal's way, whichever end
      {5007, 5004, "wire 3: and box 7 output -> hydraulic 4 second input"},
      {7, 5007, "wire 3: and box 7 output -> and box 7 input"},
      {5, 6, "wire 3: conveyor 5 input and conveyor 6 input: no output drives it"},
      {2, 5007, "wire 3: push-button 2 output and and box 7 output: two outputs, neither is switched"},
      {15001, 5, "wire 3: wire 1 end 0 - conveyor 5 input"},
      {8, 20001, "wire 3: solid 8 (no port) - wire 1 end 1"},
  };
  for (const auto& c : cases) {
    wire().ptlink[0] = static_cast<int16_t>(c.link0);
    wire().ptlink[1] = static_cast<int16_t>(c.link1);
    EXPECT_EQ(wireJoinText(*game, 3), c.says) << c.link0 << ", " << c.link1;
  }

  // On the status line, with the selected end's place as before.
  wire().ptlink[0] = 2;
  wire().ptlink[1] = 5;
  selectEnd(1);
  EXPECT_EQ(statusAt(20, 600), "wire 3: push-button 2 output -> conveyor 5 input   end 1   x 320   y 110");
}

TEST_F(WiringGuide, HoveringAPortNamesItWhileWiring) {
  const struct {
    int x, y;
    const char* says;  // "" = the selected wire's own line
  } cases[] = {
      {350, 110, "conveyor 5: input"},
      {115, 125, "push-button 2: output"},
      {510, 105, "and box 7: input"},
      {555, 104, "and box 7: output"},            // the box's output area, at its right end
      {710, 170, "hydraulic 4: second input"},    // the piston's head
      {705, 105, "hydraulic 4: input"},
      {640, 420, ""},                             // a block has no port
      {800, 600, ""},                             // empty canvas
  };
  // Nothing selected: the pointer over a port says nothing.
  EXPECT_EQ(statusAt(350, 110), "");

  selectEnd(1);
  for (const auto& c : cases) {
    const std::string expected = *c.says ? c.says : "wire 3: both ends loose   end 1   x 320   y 110";
    EXPECT_EQ(statusAt(c.x, c.y), expected) << c.x << ", " << c.y;
  }

  // With the wire tool on, the line also says what a click does there.
  game->selection.wireMode = kTrue;
  EXPECT_EQ(statusAt(350, 110), "conveyor 5: input   click to tie wire 3 end 1 here");

  // The palette's wire armed, nothing selected: ports are named too.
  game->selection.wireMode = kFalse;
  game->selection.selwire = -1;
  game->editor.createItem = "wire";
  EXPECT_EQ(statusAt(350, 110), "conveyor 5: input");

  // A notice wins for its few seconds.
  showNotice(*game, "Saved x.physm.");
  EXPECT_EQ(statusAt(350, 111), "Saved x.physm.");
}

TEST_F(WiringGuide, PlayEditNamesOnlyThePortsAWireMayTake) {
  game->loop.mode = Mode::GameEdit;
  place(10, Kind::LogicBox, 100, 300, 30, 10, "*goal");
  place(11, Kind::NoBuild, 280, 280, 160, 60);
  rowsChanged(*game);
  wire().playerplaced = kTrue;
  selectEnd(0);
  game->selection.wireMode = kTrue;
  EXPECT_EQ(statusAt(350, 110), "conveyor 5: input   click to tie wire 3 end 0 here");
  EXPECT_EQ(statusAt(110, 305).rfind("Click a port", 0), 0u) << "a goal box takes no tie in play-edit";
  EXPECT_EQ(statusAt(350, 310).rfind("Click a port", 0), 0u) << "a conveyor in a no-build area takes no tie";
}

TEST_F(WiringGuide, PickToolsSayWhatTheClickWillDo) {
  const struct {
    const char* what;
    std::function<void(SelectionState&)> on;
    const char* begins;
  } cases[] = {
      {"wire tool", [](SelectionState& s) { s.selwire = 3, s.selend = 1, s.wireMode = kTrue; },
       "Click a port to tie wire 3 end 1: orange \u2212 is an output (it drives the wire), yellow + an input"},
      {"attach", [](SelectionState& s) { s.selplatform = 4, s.attachMode = kTrue, s.attachSub = 0; },
       "Click the object hydraulic 4 is to carry"},
      {"nail", [](SelectionState& s) { s.selplatform = 9, s.attachMode = kTrue, s.attachSub = 1; },
       "Click an object for nail 9 to hold"},
      {"unnail", [](SelectionState& s) { s.selplatform = 9, s.attachMode = kTrue, s.attachSub = 2; },
       "Click an object for nail 9 to let go"},
      {"sync", [](SelectionState& s) { s.selplatform = 4, s.syncMode = kTrue; },
       "Click another piston: hydraulic 4 takes its speed, wait and phase"},
  };
  for (const auto& c : cases) {
    game->selection = SelectionState{};
    c.on(game->selection);
    // Held for every frame of the pick: the line is not the selection's place.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(statusAt(800, 600 + k).rfind(c.begins, 0), 0u) << c.what << ": " << statusLine();
  }
  game->selection = SelectionState{};
  game->editor.createItem = "wire";
  EXPECT_EQ(statusAt(800, 600).rfind("Wire: drag from one object to the other, then tie each end", 0), 0u);
  game->editor.createItem.clear();
  game->selection.selplatform = 8;
  EXPECT_EQ(statusAt(800, 600), "x 600   y 400   w 80   h 40") << "the pick over, the place is back";
}

// Colours of the marks (wiring_guide.cpp) and of the port markers (wire_drawing.cpp).
const Rgb kTied = rgb(40, 170, 70), kLoose = rgb(210, 50, 40);
const Rgb kInputMarker = rgb(255, 242, 0), kOutputMarker = rgb(255, 159, 89);

TEST_F(WiringGuide, EndsAndPortsAreMarkedOnTheWindowOnlyWhileWiring) {
  wire().ptlink[0] = 2;  // tied to the push-button; end 1 loose
  Surface& window = game->render.window;
  const auto colourAt = [&](int x, int y) { return window.getPixel(x, y); };
  turns(2);
  EXPECT_NE(colourAt(120, 120), kTied) << "nothing selected: no marks";
  EXPECT_NE(colourAt(320 + 7, 110), kLoose);
  EXPECT_NE(colourAt(300, 110), kInputMarker);

  selectEnd(1);  // its panel stands left of end 1, clear of the marks below
  turns(2);
  // The push-button's anchor is its middle on the 10-grid (110, 110): a green dot; the loose
  // end at (320, 110) a red ring round the selected end's own blue mark.
  EXPECT_EQ(colourAt(110, 110), kTied);
  EXPECT_EQ(colourAt(320 + 7, 110), kLoose);
  EXPECT_EQ(colourAt(320, 110 - 7), kLoose);
  EXPECT_EQ(colourAt(320, 110), rgb(100, 150, 255));
  EXPECT_EQ(colourAt(300, 100), kInputMarker);    // the conveyor's outline
  EXPECT_EQ(colourAt(100, 100), kOutputMarker);   // the push-button's
  EXPECT_NE(colourAt(600, 400), kInputMarker);    // the block has none

  // None of it is in the cached picture of the level.
  renderStaticLayer(*game);
  const Surface& layer = game->render.staticlayer;
  for (const Rgb c : {kTied, kLoose, kInputMarker, kOutputMarker}) {
    int n = 0;
    for (int y = 0; y < layer.height(); ++y)
      for (int x = 0; x < layer.width(); ++x) n += layer.getPixel(x, y) == c;
    EXPECT_EQ(n, 0);
  }
}

TEST_F(WiringGuide, MarksAndWordsWriteNoTable) {
  wire().ptlink[0] = 2;
  selectEnd(1);
  game->selection.wireMode = kTrue;
  game->loop.mousex = 350, game->loop.mousey = 110;
  const uint64_t before = hash();
  const Wire kept = wire();
  drawWireEnds(*game);
  EXPECT_FALSE(wiringStatusText(*game).empty());
  EXPECT_EQ(hash(), before);
  EXPECT_EQ(wire().px, kept.px) << "the anchors are the wire drawing's to write";
}

}  // namespace
}  // namespace fizz::test
