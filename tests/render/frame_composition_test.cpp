// The frame as the loop composes it: the background per mode, the static layer's rebuilds
// around scrolling and invalidation, the objects redrawn every frame over it, and carried
// objects redrawn while they move.
#include <gtest/gtest.h>

#include <cmath>

#include "level/draw_order.h"
#include "render/static_layer.h"
#include "render_fixture.h"
#include "shell/frame_loop.h"
#include "shell/fake_host.h"

namespace fizz {
namespace {

class FrameComposition : public ::testing::Test {
 protected:
  void SetUp() override {
    game->render.sprites = test::generatedSprites();
    host.width = 200;
    host.height = 160;
  }
  void frame() { runFrame(*game, host, true); }
  // Whether the window differs from the bare background at (x, y): something is drawn there.
  bool drawnAt(int x, int y) const { return game->render.window.getPixel(x, y) != game->render.background.getPixel(x, y); }
  bool staticHas(int x, int y) const {
    return game->render.staticlayer.getPixel(x, y) != game->render.background.getPixel(x, y);
  }

  std::unique_ptr<Game> game = test::renderGame();
  FakeHost host;
};

TEST_F(FrameComposition, ScrollingDrawsOnTheWindowAndTheFirstStillFrameRebuilds) {
  test::place(*game, 0, Kind::Solid, 40, 40, 30, 30);
  buildDrawOrder(game->level);
  frame();
  ASSERT_TRUE(game->redraw.staticOn);
  EXPECT_TRUE(staticHas(50, 50));

  game->level.info.viewx = 40;  // the block now shows at 80..110
  frame();
  EXPECT_FALSE(game->redraw.staticOn);
  EXPECT_TRUE(drawnAt(95, 50));  // drawn straight onto the window
  EXPECT_FALSE(drawnAt(50, 50)); // and the old place is bare: the backdrop is the background
  EXPECT_FALSE(staticHas(95, 50));

  frame();  // the view stands still: the layer is rebuilt where the view is now
  EXPECT_TRUE(game->redraw.staticOn);
  EXPECT_TRUE(staticHas(95, 50));
  EXPECT_FALSE(staticHas(50, 50));
  EXPECT_TRUE(drawnAt(95, 50));
}

TEST_F(FrameComposition, ButtonsAndInAreasAreRedrawnEveryFrameSolidsAreNot) {
  test::place(*game, 0, Kind::Solid, 10, 10, 30, 20);
  test::place(*game, 1, Kind::Button, 60, 10, 30, 20).power = 10;
  test::place(*game, 2, Kind::InArea, 110, 10, 30, 20).power = 10;
  buildDrawOrder(game->level);
  frame();
  ASSERT_TRUE(game->redraw.staticOn);
  // Moved behind the renderer's back: only what is redrawn every frame shows the move.
  for (int i = 0; i < 3; ++i) game->level.platforms[i].y = 100;
  frame();
  EXPECT_FALSE(drawnAt(20, 110));  // the solid lives in the static layer ...
  EXPECT_TRUE(drawnAt(20, 15));    // ... where it was
  EXPECT_TRUE(drawnAt(70, 110));   // the button
  EXPECT_TRUE(drawnAt(120, 105));  // the in-area (its centre icon)
}

TEST_F(FrameComposition, CarriedObjectIsRedrawnWhileItsCarrierMoves) {
  Platform& nail = test::place(*game, 0, Kind::Nail, 80, 80, 10, 10);
  nail.hasattached = kTrue;
  buildDrawOrder(game->level);
  frame();
  ASSERT_TRUE(game->redraw.staticOn);
  EXPECT_FALSE(staticHas(85, 85));  // never in the static layer while carried
  // The carrier sets the countdown to 10 in the frame it moves (and draws it then); the
  // nine frames after it draw it too, then the carried object is left alone.
  game->redraw.movingCountdown = 10;
  int drawn = 0;
  for (int k = 0; k < 14; ++k) {
    frame();
    drawn += drawnAt(85, 85);
  }
  EXPECT_EQ(drawn, 9);
}

TEST_F(FrameComposition, ScrollRightAfterAnInvalidationLeavesNoGhost) {
  test::place(*game, 0, Kind::Solid, 40, 40, 30, 30);
  buildDrawOrder(game->level);
  frame();
  ASSERT_TRUE(game->redraw.staticOn);
  game->level.platforms[0].x = 120;
  invalidateStaticLayer(*game, 2);
  game->level.info.viewx = 1;
  frame();
  EXPECT_FALSE(drawnAt(50, 50));   // the layer still holds the block at 40: it is not shown
  EXPECT_TRUE(drawnAt(130, 50));
}

// A machine does not draw: it marks what changed, and the renderer redraws a marked logic
// box alone onto the static layer as the next drawn frame begins, without rebuilding the
// layer (which would also show what moved behind its back) and before the window copies it.
TEST_F(FrameComposition, AMarkedLogicBoxIsRedrawnAloneOntoTheStaticLayer) {
  test::place(*game, 0, Kind::LogicBox, 40, 40, 61, 11);  // an inverter: on once it is evaluated
  test::place(*game, 1, Kind::Solid, 120, 100, 30, 30);
  game->loop.settlecount = 0;
  buildDrawOrder(game->level);
  frame();
  ASSERT_TRUE(game->redraw.staticOn);
  const Surface before = game->render.staticlayer;
  game->level.platforms[1].x = 150;  // moved behind the renderer's back
  bool boxChanged = false;
  for (int k = 0; k < 4 && !boxChanged; ++k) {
    frame();
    ASSERT_EQ(game->redraw.staticCountdown, 0) << "no rebuild was asked for";
    for (int y = 35; y < 51 && !boxChanged; ++y)
      for (int x = 35; x < 96 && !boxChanged; ++x)
        boxChanged = game->render.staticlayer.getPixel(x, y) != before.getPixel(x, y);
  }
  EXPECT_TRUE(boxChanged);  // the box's bar lit up in the layer ...
  EXPECT_TRUE(staticHas(125, 110));  // ... which still holds the block where it was
  EXPECT_TRUE(drawnAt(60, 45));
}

// What the mouse moves is never in the static layer, nor is a wire tied to it, however the
// selection changed: no invalidation is asked for here, yet the next frame rebuilds.
TEST_F(FrameComposition, TheLayerLetsGoOfTheSelectionAndTheWiresTiedToIt) {
  game->loop.mode = Mode::MapEdit;  // where objects are selected
  test::place(*game, 0, Kind::Solid, 40, 40, 30, 30);
  test::place(*game, 1, Kind::Button, 120, 40, 30, 20);
  Wire& wire = test::placeWire(*game, 0, 60, 120, 130, 120);
  wire.ptlink[1] = 1;  // tied to the button
  buildDrawOrder(game->level);
  frame();
  ASSERT_TRUE(staticHas(50, 50));
  ASSERT_TRUE(staticHas(95, 120));

  game->selection.selplatform = 0;
  frame();
  EXPECT_FALSE(staticHas(50, 50));
  EXPECT_TRUE(staticHas(95, 120));  // the wire is tied to the button, not to the block
  game->level.platforms[0].x = 60;  // dragged: nothing is left where it was
  frame();
  EXPECT_FALSE(staticHas(45, 50));

  game->selection.selplatform = 1;
  frame();
  EXPECT_TRUE(staticHas(75, 50));  // the block is let go at its new place
  EXPECT_FALSE(staticHas(95, 120));
  EXPECT_TRUE(drawnAt(95, 120));  // the wire is drawn over the layer instead
}

TEST(Background, TileAndLogoFollowTheMode) {
  auto game = test::renderGame(400, 300);
  Sprites& sp = game->render.sprites;
  const Rgb tiles[5] = {rgb(10, 0, 0), rgb(20, 0, 0), rgb(30, 0, 0), rgb(40, 0, 0), rgb(50, 0, 0)};
  for (int k = 0; k < 5; ++k) sp.tile[100 + k] = Surface(30, 30, tiles[k]);
  sp.tile[130] = Surface(265, 100, rgb(0, 0, 255));
  sp.loaded = true;
  const struct {
    const char* mode;
    bool complete;
    int tile;
    bool logo;
  } cases[] = {{"game", false, 104, true},      {"gameedit", false, 100, false}, {"mapedit", false, 102, true},
               {"menu", false, 101, false},     {"usermade", false, 101, true},  {"game", true, 103, true}};
  for (const auto& c : cases) {
    game->loop.mode = modeFromName(c.mode).value();
    game->loop.levelcomplete = toFlag(c.complete);
    renderBackground(*game);
    const Surface& bg = game->render.background;
    const Rgb tile = tiles[c.tile - 100];
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(bg.getPixel(0, 0), tile);
    EXPECT_EQ(bg.getPixel(399, 299), tile);
    // The logo's place: (200 - 132.5, 150 - 50) rounded, 265 x 100.
    EXPECT_EQ(bg.getPixel(68, 100), c.logo ? (tile | rgb(0, 0, 255)) : tile);
    EXPECT_EQ(bg.getPixel(67, 100), tile);
    EXPECT_EQ(bg.getPixel(332, 199), c.logo ? (tile | rgb(0, 0, 255)) : tile);
    EXPECT_EQ(bg.getPixel(333, 199), tile);
  }
}

// The generated logo over the play field is a watermark: every mode that shows it keeps
// the background within a faint step of its tile where the word is (the mean colour over
// the word no more than 1.06 times as light as the tile's), yet the word is there.
TEST(Background, TheLogoIsAFaintWatermark) {
  auto game = test::renderGame(400, 300);
  game->render.sprites = test::generatedSprites();
  const Surface& logo = game->render.sprites.at(slot::kLogo);
  ASSERT_FALSE(logo.empty());
  const auto luminance = [](double r, double g, double b) {
    const auto ch = [](double v) {
      v /= 255;
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(r) + 0.7152 * ch(g) + 0.0722 * ch(b);
  };
  const struct {
    const char* mode;
    int tile;
  } cases[] = {{"game", 104}, {"mapedit", 102}, {"usermade", 101}, {"challenges", 101}};
  for (const auto& [mode, tile] : cases) {
    SCOPED_TRACE(mode);
    game->loop.mode = modeFromName(mode).value();
    renderBackground(*game);
    const Surface& bg = game->render.background;
    const int x0 = 68, y0 = 100;
    double with[3] = {}, without[3] = {};
    int inWord = 0, lifted = 0;
    for (int y = 0; y < logo.height(); ++y)
      for (int x = 0; x < logo.width(); ++x) {
        // The word's area: a lit pixel of the logo in this one or the next four of the row.
        bool word = false;
        for (int k = 0; k < 5; ++k) word = word || logo.getPixel(x + k, y) != rgb(0, 0, 0);
        if (!word) continue;
        const Rgb under = game->render.sprites.at(tile).getPixel((x0 + x) % 30, (y0 + y) % 30);
        const Rgb shown = bg.getPixel(x0 + x, y0 + y);
        with[0] += redOf(shown), with[1] += greenOf(shown), with[2] += blueOf(shown);
        without[0] += redOf(under), without[1] += greenOf(under), without[2] += blueOf(under);
        inWord += 1;
        lifted += shown != under;
      }
    ASSERT_GT(inWord, 0);
    const double lw = luminance(with[0] / inWord, with[1] / inWord, with[2] / inWord);
    const double lo = luminance(without[0] / inWord, without[1] / inWord, without[2] / inWord);
    EXPECT_LE((lw + 0.05) / (lo + 0.05), 1.06);
    EXPECT_GT(lifted, 500) << "the word is still there";
  }
}

}  // namespace
}  // namespace fizz
