// Dots: the bright core of pass 1 never goes below a pen of one pixel.
#include "render/dot_drawing.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace fizz {
namespace {

TEST(DotDrawing, SmallDotsDrawTheirCoreWithPenWidthOne) {
  auto game = test::renderGame();
  Dot& d = game->level.dots[0];
  d.alive = kTrue;
  d.x = d.lastx = 50;
  d.y = d.lasty = 50;
  d.r = 200;
  d.g = 100;
  d.b = 50;
  const struct {
    float size;
    int most;   // pixels the core may cover
    int least;
  } cases[] = {{2, 2, 1}, {3, 2, 1}, {14, 200, 20}};
  for (const auto& c : cases) {
    game->render.window.clear(test::kPaper);
    d.size = c.size;
    drawDot(*game, game->render.window, 0, 1);
    const int n = test::changed(game->render.window).count;
    EXPECT_LE(n, c.most) << c.size;
    EXPECT_GE(n, c.least) << c.size;
  }
}

}  // namespace
}  // namespace fizz
