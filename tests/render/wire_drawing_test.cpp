// Wires: where an end meets its object, when a wire is drawn at all (static layer, window,
// overlay only), the flowing dots and their limit of 100 wires, and the port markers.
#include "render/wire_drawing.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace fizz {
namespace {

using test::placeWire;

TEST(PortAnchor, GridAnchorUnlessTheEndLiesOverTheObject) {
  auto game = test::renderGame();
  test::place(*game, 0, Kind::Solid, 100, 200, 75, 45);
  test::place(*game, 1, Kind::Hydraulic, 300, 300, 10, 10).dx = 40;
  test::place(*game, 2, Kind::LogicBox, 400, 100, 61, 11);
  setOptions(game->level, 2, "*and");
  test::place(*game, 3, Kind::LogicBox, 500, 100, 30, 30);
  setOptions(game->level, 3, "*pushbutton");
  placeWire(*game, 7, 10, 20, 30, 40);
  const struct {
    float ex, ey;
    int link;
    double ax, ay;
  } cases[] = {
      {50, 50, 0, 130, 220},           // the grid: 10 x Int(w / 2 / 10) from the corner
      {150, 50, 0, 150, 220},          // over the middle in x: straight above the end
      {50, 230, 0, 130, 230},          // over the middle in y: beside it
      {100, 230, 0, 130, 230},         // on the edge is not strictly inside
      {50, 50, 5000, 130, 193},        // the second port sits 7 above
      {0, 0, 1, 310, 310},             // a piston's base port
      {0, 0, 5001, 350, 310},          // and its head
      {420, 105, 2, 400, 100},         // a logic box's input, even from over its middle
      {0, 0, 5002, 450, 100},          // its output, 11 left of its right edge
      {0, 0, 3, 510, 110},             // a push-button box is anchored like any object
      {0, 0, 15007, 10, 20},           // another wire's end 0
      {0, 0, 20007, 30, 40},           // and end 1
  };
  for (const auto& c : cases) {
    placeWire(*game, 0, c.ex, c.ey, 0, 0, c.link);
    double ax = 0, ay = 0;
    ASSERT_TRUE(portAnchor(*game, 0, 0, ax, ay)) << c.link;
    EXPECT_EQ(ax, c.ax) << c.link << " from " << c.ex << ", " << c.ey;
    EXPECT_EQ(ay, c.ay) << c.link << " from " << c.ex << ", " << c.ey;
  }
  placeWire(*game, 0, 5, 5, 0, 0);
  double ax, ay;
  EXPECT_FALSE(portAnchor(*game, 0, 0, ax, ay));
}

class WireDrawing : public ::testing::Test {
 protected:
  Surface& window() { return game->render.window; }
  int drawnOnWindow(int w) {
    window().clear(test::kPaper);
    drawWire(*game, window(), w);
    return test::changed(window()).count;
  }
  std::unique_ptr<Game> game = test::renderGame();
};

TEST_F(WireDrawing, WhenAWireIsDrawnOnTheWindow) {
  Wire& wire = placeWire(*game, 0, 20, 80, 180, 80);
  game->redraw.staticOn = kTrue;
  EXPECT_GT(drawnOnWindow(0), 0);  // a wire the static layer does not hold (yet)
  game->render.staticWires.set(0);
  EXPECT_EQ(drawnOnWindow(0), 0);  // unlit and still: the static layer has it
  wire.dirty = kTrue;
  EXPECT_GT(drawnOnWindow(0), 0);
  wire.dirty = kFalse;
  wire.signal = 1;
  EXPECT_EQ(drawnOnWindow(0), 0);  // lit, but too weak for the overlay
  wire.signal = 40;
  EXPECT_GT(drawnOnWindow(0), 0);  // the overlay
  game->level.highestwire = 101;
  EXPECT_EQ(drawnOnWindow(0), 0);  // too many wires for overlays
  game->redraw.staticOn = kFalse;
  EXPECT_GT(drawnOnWindow(0), 0);  // no static layer: every wire every frame
  game->level.highestwire = 0;
  game->selection.selwire = 0;
  game->redraw.staticOn = kTrue;
  EXPECT_GT(drawnOnWindow(0), 0);  // the selected wire is always drawn on top
}

TEST_F(WireDrawing, SelectedWireStaysOffTheStaticLayer) {
  Surface& layer = game->render.staticlayer;
  placeWire(*game, 0, 20, 80, 180, 80);
  drawWire(*game, layer, 0);
  EXPECT_GT(test::changed(layer).count, 0);
  layer.clear(test::kPaper);
  game->selection.selwire = 0;
  drawWire(*game, layer, 0);
  game->selection.selwire = -1;
  game->level.wires[0].ptflag[1] = kTrue;
  drawWire(*game, layer, 0);
  EXPECT_EQ(test::changed(layer).count, 0);
}

TEST_F(WireDrawing, UnlitWireIsGreyLitWireRedWithFlowingDots) {
  Wire& wire = placeWire(*game, 0, 20, 80, 180, 80);
  drawWire(*game, window(), 0);
  EXPECT_EQ(window().getPixel(100, 80), rgb(60, 60, 60));
  EXPECT_EQ(window().getPixel(20, 78), rgb(50, 50, 50));  // the end's dot, under the segment
  window().clear(test::kPaper);
  wire.signal = 96;
  wire.portstate[0] = 96;
  wire.portstate[1] = 95;
  drawWire(*game, window(), 0);
  EXPECT_EQ(window().getPixel(100, 80), rgb(190, 60, 60));
  EXPECT_GT(test::countColour(window(), rgb(80, 20, 20)), 0);
  game->loop.mode = Mode::GameEdit;  // the level's own wires are paler in play-edit
  drawWire(*game, window(), 0);
  EXPECT_EQ(window().getPixel(100, 80), rgb(190, 120, 120));
}

TEST_F(WireDrawing, FlowStopsAboveOneHundredWires) {
  const struct {
    int highest;
    bool dots;
  } cases[] = {{0, true}, {100, true}, {101, false}};
  for (const auto& c : cases) {
    window().clear(test::kPaper);
    game->level.highestwire = static_cast<int16_t>(c.highest);
    drawFlow(*game, 180, 80, 20, 80);
    EXPECT_EQ(test::countColour(window(), rgb(80, 20, 20)) > 0, c.dots) << c.highest;
  }
}

TEST_F(WireDrawing, FlowSlidesTowardTheFirstPointAsFramesPass) {
  // One dot on a 40-pixel segment (n = 0.8): s = (round(2f / 2.8) mod 50) / 50 of the way.
  const auto dotX = [&](int frame) {
    window().clear(test::kPaper);
    game->loop.longframecount = frame;
    drawFlow(*game, 140, 80, 100, 80);
    const test::Changed ch = test::changed(window());
    return (ch.x1 + ch.x2) / 2;
  };
  EXPECT_EQ(dotX(0), 100);
  EXPECT_EQ(dotX(35), 120);
  EXPECT_EQ(dotX(56), 132);
  EXPECT_EQ(dotX(70), 100);  // 50 mod 50: back at the start
}

TEST_F(WireDrawing, PortMarkersShowInputsAndOutputs) {
  game->render.sprites = test::generatedSprites();
  game->selection.wireMode = kTrue;
  test::place(*game, 0, Kind::Conveyor, 20, 20, 60, 30);                    // an input
  test::place(*game, 1, Kind::Button, 20, 90, 60, 30);                      // an output
  test::place(*game, 2, Kind::LogicBox, 120, 40, 61, 11);
  setOptions(game->level, 2, "*and");  // input and output
  test::place(*game, 3, Kind::Solid, 120, 100, 40, 40);                     // no port
  for (int i = 0; i < 4; ++i) drawPortMarkers(*game, i);
  Surface& s = window();
  EXPECT_EQ(s.getPixel(20, 35), rgb(255, 242, 0));
  EXPECT_EQ(s.getPixel(20, 105), rgb(255, 159, 89));
  EXPECT_EQ(s.getPixel(50, 35), game->render.sprites.at(slot::kInputPort).getPixel(15, 7));  // the port picture, centred
  EXPECT_EQ(s.getPixel(115, 40), rgb(255, 242, 0));   // the box's input part, from x - 5
  EXPECT_EQ(s.getPixel(163, 40), rgb(255, 159, 89));  // its output part: 3 right of the input's 45
  EXPECT_EQ(s.getPixel(120, 120), test::kPaper);
}

TEST_F(WireDrawing, PlayEditShowsNoMarkersInNoBuildAreasNorOnTheGoal) {
  game->loop.mode = Mode::GameEdit;
  game->selection.wireMode = kTrue;
  test::place(*game, 0, Kind::Conveyor, 20, 20, 60, 30);
  test::place(*game, 1, Kind::Conveyor, 20, 90, 60, 30);
  test::place(*game, 2, Kind::NoBuild, 10, 80, 100, 60);
  test::place(*game, 3, Kind::LogicBox, 150, 40, 30, 10);
  setOptions(game->level, 3, "*goal");
  for (int i : {0, 1, 3}) drawPortMarkers(*game, i);
  EXPECT_EQ(window().getPixel(20, 35), rgb(255, 242, 0));
  EXPECT_EQ(window().getPixel(20, 105), test::kPaper);
  EXPECT_EQ(window().getPixel(145, 40), test::kPaper);
  EXPECT_EQ(game->level.platforms[1].portcacheage, 2);
}

}  // namespace
}  // namespace fizz
