// Drawing the placed objects: how far each block reaches, which pieces it is built from,
// its shadow, the variants that keep a block's look from frame to frame, the push arrow's
// direction, and which objects are skipped (culling, the menu's hidden row, labels).
#include "render/platform_drawing.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace fizz {
namespace {

using test::changed;
using test::countColour;

class BlockDrawing : public ::testing::Test {
 protected:
  void SetUp() override { game->render.sprites.tile.assign(kTileSlots, Surface()); }
  std::unique_ptr<Game> game = test::renderGame();
  Surface& window() { return game->render.window; }
};

// A block of w x h covers (w + 1) x (h + 1) pixels: the fill covers w x h and the border
// pieces one more row and column; small blocks cut their corners down to fit.
TEST_F(BlockDrawing, CoversOnePixelMoreThanItsSize) {
  test::syntheticTileSet(game->render.sprites, 0, /*corners=*/true);
  const struct {
    float w, h;
  } cases[] = {{10, 10}, {20, 20}, {10, 60}, {60, 10}, {30, 50}, {45, 25}};
  for (const auto& c : cases) {
    window().clear(test::kPaper);
    test::place(*game, 0, Kind::Solid, 20, 30, c.w, c.h);
    drawPlatform(*game, 0, false);
    const test::Changed ch = changed(window());
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_EQ(ch.x1, 20);
    EXPECT_EQ(ch.y1, 30);
    EXPECT_EQ(ch.width(), c.w + 1);
    EXPECT_EQ(ch.height(), c.h + 1);
    EXPECT_EQ(ch.count, (c.w + 1) * (c.h + 1));
  }
}

// With transparent corners every piece shows where it lands: a block 10 wide and 60 high
// has no top or bottom pieces, and three pairs of side pieces reaching exactly down the
// block (rows 1..60 below its top).
TEST_F(BlockDrawing, NarrowBlockDrawsThreeSidePairsAndNoHorizontalBorders) {
  test::syntheticTileSet(game->render.sprites, 0, /*corners=*/false);
  test::place(*game, 0, Kind::Solid, 40, 20, 10, 60);
  drawPlatform(*game, 0, false);
  EXPECT_EQ(countColour(window(), test::kTopColour), 0);
  EXPECT_EQ(countColour(window(), test::kBottomColour), 0);
  for (int y = 0; y < 160; ++y) {
    const bool side = y >= 21 && y <= 80;
    if (side) {
      EXPECT_EQ(window().getPixel(40, y), test::kLeftColour) << "row " << y;
      EXPECT_EQ(window().getPixel(50, y), test::kRightColour) << "row " << y;
    } else {
      EXPECT_NE(window().getPixel(40, y), test::kLeftColour) << "row " << y;
    }
  }
}

TEST_F(BlockDrawing, WideBlockDrawsTopAndBottomAlongItsWholeWidthAndCentrePieces) {
  test::syntheticTileSet(game->render.sprites, 0, /*corners=*/false, /*centre=*/true);
  test::place(*game, 0, Kind::Solid, 10, 10, 100, 60);
  drawPlatform(*game, 0, false);
  // Top and bottom pieces every 20 pixels along the block.
  for (int x = 40; x < 100; ++x) {
    if (x % 20 >= 15 || x % 20 < 10) continue;  // the middle of each piece, clear of the sides
    EXPECT_EQ(window().getPixel(x, 10), test::kTopColour) << x;
    EXPECT_EQ(window().getPixel(x, 70), test::kBottomColour) << x;
  }
  // Centre pieces tile the inside: 20 + i for i = 0, 20, .. <= w - 41.
  EXPECT_EQ(window().getPixel(40, 40), test::kCentreColour);
  EXPECT_EQ(window().getPixel(80, 40), test::kCentreColour);
}

TEST_F(BlockDrawing, ShadowNeedsElevenPixelsEachWayAndTheSetting) {
  game->render.sprites = test::generatedSprites();
  const struct {
    float w, h;
    int16_t setting;
    bool shadow;
  } cases[] = {{10, 40, 1, false}, {40, 10, 1, false}, {11, 40, 1, true}, {40, 40, 1, true}, {40, 40, 0, false}};
  for (const auto& c : cases) {
    window().clear(test::kPaper);
    game->render.dropshadow = c.setting;
    test::place(*game, 0, Kind::Solid, 30, 30, c.w, c.h);
    drawShadow(*game, 0, false);
    const test::Changed ch = changed(window());
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " setting " << c.setting);
    EXPECT_EQ(ch.count > 0, c.shadow);
    if (c.shadow && c.w == 40) {
      // Four pixels right of and below the block.
      EXPECT_EQ(ch.x2, 30 + static_cast<int>(c.w) + 4);
      EXPECT_EQ(ch.y2, 30 + static_cast<int>(c.h) + 4);
    }
  }
}

TEST_F(BlockDrawing, PlayersObjectsAndAreasCastNoShadow) {
  game->render.sprites = test::generatedSprites();
  for (Kind k : {Kind::Solid, Kind::Push, Kind::Water}) {
    test::place(*game, 0, k, 30, 30, 40, 40).playerplaced = toFlag(k == Kind::Solid);
    drawShadow(*game, 0, false);
  }
  EXPECT_EQ(changed(window()).count, 0);
}

TEST_F(BlockDrawing, SameIceBlockLooksTheSameInEveryFrame) {
  game->render.sprites = test::generatedSprites();
  test::place(*game, 0, Kind::Ice, 10, 10, 170, 130);
  drawPlatform(*game, 0, false);
  const Surface first = window();
  const std::string texture = game->level.strings[0].texture;
  EXPECT_EQ(texture.size(), 11u);
  for (int frame = 0; frame < 3; ++frame) {
    game->render.looks.nextU64();  // the looks generator moves on between frames
    window().clear(test::kPaper);
    drawPlatform(*game, 0, false);
    EXPECT_TRUE(test::samePixels(first, window()));
  }
  EXPECT_EQ(game->level.strings[0].texture, texture);
}

TEST(chooseVariant, FollowsTheKindsRules) {
  auto game = test::renderGame();
  Platform& p = test::place(*game, 3, Kind::Solid, 0, 0, 40, 40);
  game->level.strings[3].texture = "21012021012";
  EXPECT_EQ(chooseVariant(*game, 3, 0, 0), 2);     // solid: the first digit wherever
  EXPECT_EQ(chooseVariant(*game, 3, 120, 60), 2);
  EXPECT_EQ(chooseVariant(*game, 5000, 0, 0), 0);  // no row
  EXPECT_EQ(chooseVariant(*game, -1, 0, 0), 0);
  p.playerplaced = kTrue;
  EXPECT_EQ(chooseVariant(*game, 3, 0, 0), 2);     // player's own only counts in play-edit
  game->loop.mode = Mode::GameEdit;
  EXPECT_EQ(chooseVariant(*game, 3, 0, 0), 3);

  game->loop.mode = Mode::Game;
  p.kind = Kind::Ice;
  // s = |1.332 i - 2.24 j| reduced below the length, at least 1: digit s rounded, from 1.
  EXPECT_EQ(chooseVariant(*game, 3, 0, 0), 2);     // s = 0 -> 1 -> "2"
  EXPECT_EQ(chooseVariant(*game, 3, 3, 0), 1);     // 3.996 -> digit 4, "1"
  EXPECT_EQ(chooseVariant(*game, 3, 60, 0), 0);    // 79.92 - 7 x 11 = 2.92 -> digit 3, "0"
  EXPECT_EQ(chooseVariant(*game, 3, 0, 2), 1);     // 4.48 -> digit 4, "1"
  p.kind = Kind::Push;
  EXPECT_EQ(chooseVariant(*game, 3, 0, 0), 1);     // effective
  p.on = kTrue;
  EXPECT_EQ(chooseVariant(*game, 3, 0, 0), 0);
  p.kind = Kind::Trampoline;
  p.on = kFalse;
  game->level.strings[3].texture = "22212222222";
  EXPECT_EQ(chooseVariant(*game, 3, 0, 0), 1);     // the first digit after the first that is not 2
  p.inactive = kTrue;
  EXPECT_EQ(chooseVariant(*game, 3, 0, 0), 2);     // not effective
}

TEST(PushArrow, FrameFollowsTheVector) {
  const struct {
    double dx, dy;
    int frame;
  } cases[] = {{30, -30, 1}, {20, -30, 0}, {0, -10, 0}, {30, 30, 3}, {-30, 30, 5}, {-30, -30, 7},
               {40, 10, 2}, {-40, 10, 6}, {10, 40, 4}, {0, 0, 4}, {26, -26, 1}, {25, -26, 0}};
  for (const auto& c : cases) EXPECT_EQ(pushArrowFrame(c.dx, c.dy), c.frame) << c.dx << ", " << c.dy;
}

// The arrow frame lands on the area's middle: each frame of a synthetic strip has its own colour.
TEST_F(BlockDrawing, PushAreaShowsTheArrowOfItsVector) {
  Sprites& sp = game->render.sprites;
  test::syntheticTileSet(sp, 5, true);
  sp.tile[1512] = Surface(160, 20);
  sp.tile[1513] = Surface(160, 20, rgb(255, 255, 255));
  for (int f = 0; f < 8; ++f) sp.tile[1512].copyFrom(20 * f, 0, 20, 20, Surface(20, 20, rgb(10 * f + 5, 7, 7)), 0, 0);
  const struct {
    float dx, dy;
    int frame;
  } cases[] = {{30, -30, 1}, {20, -30, 0}};
  for (const auto& c : cases) {
    Platform& p = test::place(*game, 0, Kind::Push, 20, 20, 80, 60);
    p.dx = c.dx;
    p.dy = c.dy;
    drawPlatform(*game, 0, false);
    EXPECT_EQ(window().getPixel(60, 50), rgb(10 * c.frame + 5, 7, 7)) << c.dx << ", " << c.dy;
  }
}

TEST_F(BlockDrawing, MenuHidesRowOneUnlessItIsASpout) {
  game->render.sprites = test::generatedSprites();
  const struct {
    const char* mode;
    int row;
    Kind kind;
    bool drawn;
  } cases[] = {{"menu", 1, Kind::Solid, false}, {"menu", 2, Kind::Solid, true}, {"game", 1, Kind::Solid, true},
               {"menu", 1, Kind::Spout, true}};
  for (const auto& c : cases) {
    window().clear(test::kPaper);
    game->loop.mode = modeFromName(c.mode).value();
    test::place(*game, c.row, c.kind, 40, 40, 30, 30);
    game->selection.selplatform = static_cast<int16_t>(c.row);  // a spout shows only its selection
    drawPlatform(*game, c.row, false);
    EXPECT_EQ(changed(window()).count > 0, c.drawn) << c.mode << " row " << c.row;
    game->level.platforms[c.row].inuse = kFalse;
  }
}

TEST_F(BlockDrawing, OffscreenObjectsAreCulledButLabelsAndPistonsAreNot) {
  test::useGameFont();
  game->render.sprites = test::generatedSprites();
  const struct {
    Kind kind;
    bool drawn;
  } cases[] = {{Kind::Solid, false}, {Kind::Attract, false}, {Kind::Label, true}, {Kind::Hydraulic, true}};
  for (const auto& c : cases) {
    window().clear(test::kPaper);
    // Left of the window: x + w < 0. The label's text and the piston's head reach into it.
    Platform& p = test::place(*game, 0, c.kind, -40, 40, 10, 10);
    game->level.strings[0].text = "WWWWWWWW";
    p.power = 150;
    p.dx = 60;
    drawPlatform(*game, 0, true);
    drawPlatform(*game, 0, false);
    const int drawn = changed(window()).count + changed(game->render.staticlayer).count;
    game->render.staticlayer.clear(test::kPaper);
    EXPECT_EQ(drawn > 0, c.drawn) << kindName(c.kind);
  }
}

TEST_F(BlockDrawing, SelectedObjectGetsItsBoxHandlesAndVector) {
  test::place(*game, 0, Kind::Push, 50, 50, 60, 40).dx = 30;
  game->selection.selplatform = 0;
  drawPlatform(*game, 0, false);
  EXPECT_EQ(window().getPixel(50, 70), rgb(32, 32, 64));         // the box, pen 2
  EXPECT_EQ(window().getPixel(45, 45), rgb(96, 32, 32));         // the top-left handle
  EXPECT_EQ(window().getPixel(80 + 30, 70), rgb(128, 32, 32));   // the vector's end
}

TEST_F(BlockDrawing, SimpleDetailDrawsOpaqueFramesAndHatchedAreas) {
  game->render.sprites = test::generatedSprites();
  game->render.blockdetail = 1;
  test::place(*game, 0, Kind::Solid, 10, 10, 30, 20);
  drawPlatform(*game, 0, false);
  const test::Changed block = changed(window());
  EXPECT_EQ(block.count, 31 * 21);
  // Every area has its hatched box in Simple detail, the no-build area too.
  for (Kind k : {Kind::Push, Kind::Boost, Kind::Sludge, Kind::InArea, Kind::NoBuild}) {
    window().clear(test::kPaper);
    test::place(*game, 0, k, 10, 10, 40, 40);
    drawPlatform(*game, 0, false);
    const test::Changed ch = changed(window());
    EXPECT_EQ(ch.width(), 41) << kindName(k);
    EXPECT_EQ(ch.height(), 41) << kindName(k);
  }
}

TEST_F(BlockDrawing, ButtonBarShowsHowFarTheDotsPushedIt) {
  Platform& p = test::place(*game, 0, Kind::Button, 20, 20, 104, 20);
  p.power = 10;
  p.param = 5;
  drawPlatform(*game, 0, false);
  // r = 0.5 of (w - 4) = 50 pixels from sx + 2, rows sy + 3 .. sy + 6.
  EXPECT_EQ(window().getPixel(40, 25), rgb(10, 200, 60));
  EXPECT_EQ(window().getPixel(72, 24), rgb(40, 120, 40));  // its right edge
  EXPECT_EQ(window().getPixel(80, 25), test::kPaper);
}

}  // namespace
}  // namespace fizz
