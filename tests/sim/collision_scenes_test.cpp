// The shared collision scenes behave as the benchmark that times them says: rain falls past
// the towers without ever ending a frame inside a block, the pile lies on the tower tops,
// and the dense grid is crowded but every cell is complete.
#include "collision_scenes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/frame_loop.h"
#include "shell/fake_host.h"
#include "sim/collision_grid.h"
#include "sim/dot_collision.h"

namespace fizz {
namespace {

constexpr int kDots = 1000;

struct Census {
  int fast = 0;     // speed above 10: three sub-steps
  int resting = 0;  // on a block's top, barely moving
  int inside = 0;   // centre inside a block
};

Census census(const Game& game) {
  Census c;
  const Level& level = game.level;
  for (int i = 0; i < level.info.maxdots; ++i) {
    const Dot& d = level.dots[i];
    c.fast += std::hypot(d.vx, d.vy) > 10;
    for (int p = 0; p <= level.highestplatform; ++p) {
      const Platform& q = level.platforms[p];
      if (!q.inuse || !isSolidKind(q.kind)) continue;
      c.inside += pointInPlatform(q, d.x, d.y, false);
      c.resting +=
          std::fabs(d.vy) < 1 && std::fabs(d.y + d.size / 2 - q.y) < 1 && d.x > q.x && d.x < q.x + q.w;
    }
  }
  return c;
}

void play(Game& game, int frames, Census* worst = nullptr) {
  FakeHost host;
  for (int k = 0; k < frames; ++k) {
    runFrame(game, host, false);
    if (worst) worst->inside = std::max(worst->inside, census(game).inside);
  }
}

TEST(CollisionScenes, RainFallsDownTheLanesAndNeverSinksIntoABlock) {
  auto game = scenes::rain(kDots);
  ASSERT_TRUE(game->sim.gridvalid);
  Census worst;
  play(*game, 150, &worst);
  EXPECT_EQ(worst.inside, 0);
  const Census now = census(*game);
  EXPECT_GT(now.fast, kDots * 3 / 4);
  EXPECT_GT(game->loop.lostdots, kDots);  // streams keep flowing to the floor and back
}

TEST(CollisionScenes, ThePileLiesOnTheTowers) {
  auto game = scenes::pile(kDots);
  play(*game, 150);
  const Census now = census(*game);
  EXPECT_GT(now.resting, kDots * 9 / 10);
  EXPECT_EQ(now.inside, 0);
}

TEST(CollisionScenes, DenseCellsAreCrowdedButComplete) {
  auto game = scenes::dense(kDots);
  const SimState& sim = game->sim;
  ASSERT_TRUE(sim.gridvalid);
  size_t most = 0;
  for (int gy = 0; gy < kGridCells; ++gy)
    for (int gx = 0; gx < kGridCells; ++gx) most = std::max(most, gridCell(sim, gx, gy).size());
  EXPECT_GT(most, 40u);
  play(*game, 100);
  EXPECT_EQ(census(*game).inside, 0);
}

}  // namespace
}  // namespace fizz
