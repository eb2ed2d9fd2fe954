// Dots: free flight, the speed cap and sub-steps, launching from spouts, sizes, popping,
// lost-dot counting, reset and the floor line.
#include "sim/dots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../support/test_support.h"
#include "level/draw_order.h"
#include "sim/level_index.h"

namespace fizz {
namespace {

// Each test gets its own game in game mode with 40 dots, the count behind the spread, pop and
// lost-dot numbers below. The floor at 30000 lies far below every dot placed here, so dots respawn
// only when a test lowers it.
class Dots : public ::testing::Test {
 protected:
  void SetUp() override {
    game->loop.mode = Mode::Game;
    game->level.info.maxdots = 40;
    game->sim.floory = 30000;
  }
  // A moving dot with default physics at (x, y).
  Dot& freeDot(int i, float x = 100, float y = 100) {
    // addDot fills row i with default physics. Clearing fresh makes a later spawnDot of this row
    // count as a lost dot, since fresh dots are not counted.
    addDot(*game, x, y, i);
    Dot& d = game->level.dots[i];
    d.fresh = kFalse;
    return d;
  }
  int addSpout(int row, float x, float y, float dx, float dy) {
    Platform& p = game->level.platforms[row];
    p.inuse = kTrue;
    p.kind = Kind::Spout;
    p.x = x;
    p.y = y;
    p.dx = dx;
    p.dy = dy;
    // Raising highestplatform to at least row keeps the new spout inside the range of rows the
    // level treats as used.
    game->level.highestplatform = std::max<int16_t>(game->level.highestplatform, static_cast<int16_t>(row));
    return row;
  }
  std::unique_ptr<Game> game = test::makeGame();
};

TEST_F(Dots, FallUnderGravityWithDrag) {
  Dot& d = freeDot(0);
  stepDot(*game, 0);
  // Gravity 0.9 is added to vy first, and y then moves by the new vy, so y = 100 + 0.9. lasty
  // keeps the position from before the step.
  EXPECT_FLOAT_EQ(d.vy, 0.9f);
  EXPECT_FLOAT_EQ(d.y, 100.9f);
  EXPECT_FLOAT_EQ(d.lasty, 100);
  stepDot(*game, 0);
  // Drag 1 scales the velocity by 0.999 before gravity is added: 0.999 x 0.9 + 0.9.
  EXPECT_FLOAT_EQ(d.vy, static_cast<float>(0.999 * 0.9f + 0.9f));
  d.vx = 5;
  stepDot(*game, 0);
  EXPECT_FLOAT_EQ(d.vx, 5 * 0.999f);
  EXPECT_EQ(d.age, 3);
}

TEST_F(Dots, SpeedIsCappedAt25) {
  Dot& d = freeDot(0);
  d.vx = 40;
  d.vy = -30;
  d.gravity = 0;
  stepDot(*game, 0);
  // The speed of (40, -30) is 50, so it is halved to (20, -15): the length is 25 and the direction
  // is unchanged.
  EXPECT_NEAR(std::hypot(d.vx, d.vy), 25, 1e-4);
  EXPECT_NEAR(d.vx / d.vy, 40.0 / -30.0, 1e-5);
  for (int k = 0; k < 200; ++k) {
    stepDot(*game, 0);
    EXPECT_LE(std::hypot(d.vx, d.vy), 25 + 1e-4);
  }
}

TEST_F(Dots, FastDotsMoveInThirds) {
  struct Case { float vx; uint64_t substeps; };
  // Speeds above 10 split the move into 3 sub-steps; exactly 10 stays at 1. With gravity and drag
  // at zero, x still ends at 100 + vx.
  for (const Case c : {Case{10.0f, 1}, Case{10.01f, 3}, Case{25.0f, 3}, Case{0.0f, 1}}) {
    Dot& d = freeDot(0);
    d.gravity = 0;
    d.drag = 0;
    d.vx = c.vx;
    // substeps is a running total, so it is zeroed to read each case's count alone.
    game->sim.substeps = 0;
    stepDot(*game, 0);
    EXPECT_EQ(game->sim.substeps, c.substeps) << c.vx;
    EXPECT_NEAR(d.x, 100 + c.vx, 1e-3) << c.vx;
  }
}

TEST_F(Dots, DotZeroLeavesItsSpoutWithTheSpoutsVelocityPlusTheSpread) {
  // A spout's vector (40, -70) becomes a launch velocity of a tenth, (4, -7). Dot 0 adds a spread
  // of (2.5, 0).
  addSpout(3, 50, 60, 40, -70);
  Dot& d = freeDot(0);
  spawnDot(*game, 0);
  EXPECT_FLOAT_EQ(d.x, 50);
  EXPECT_FLOAT_EQ(d.y, 60);
  EXPECT_FLOAT_EQ(d.vx, 4 + 2.5f);
  EXPECT_FLOAT_EQ(d.vy, -7);
  EXPECT_EQ(d.age, 0);
  EXPECT_EQ(d.pop, 0);

  // Other indices spread by at most 2.5 in each direction, in a fixed pattern: dot 7 of 40
  // leaves at (4, -7) + 2.5 (cos 77a, sin 777a), a = 2 x 3.14 x 7 / 41.
  Dot& e = freeDot(7);
  spawnDot(*game, 7);
  EXPECT_NEAR(e.vx, 5.597468f, 1e-5);
  EXPECT_NEAR(e.vy, -8.356557f, 1e-5);
}

TEST_F(Dots, WithoutSpoutsDotsLeaveFromTheOrigin) {
  Dot& d = freeDot(0, 300, 300);
  spawnDot(*game, 0);
  // With no spout, the dot starts at (0, 0) and its velocity is the spread alone.
  EXPECT_FLOAT_EQ(d.x, 0);
  EXPECT_FLOAT_EQ(d.y, 0);
  EXPECT_FLOAT_EQ(d.vx, 2.5f);
}

TEST_F(Dots, CheckedSizesSplitTheDotsIntoRuns) {
  LevelInfo& info = game->level.info;
  info.sizeflags = {kTrue, kFalse, kFalse, kTrue, kFalse, kFalse};  // "Small" and "Huge"
  for (int i = 0; i < 40; ++i) {
    freeDot(i);
    spawnDot(*game, i);
    EXPECT_FLOAT_EQ(game->level.dots[i].size, i <= 20 ? 14 : 30) << i;
  }
  info.sizeflags = {};
  spawnDot(*game, 5);
  EXPECT_FLOAT_EQ(game->level.dots[5].size, 0);
}

TEST_F(Dots, ColoursComeFromTheCheckedBoxes) {
  LevelInfo& info = game->level.info;
  info.colorflags = {kFalse, kFalse, kFalse, kTrue, kFalse, kFalse, kFalse};  // swatch 2 only
  info.colors[2] = rgb(10, 20, 30);
  Dot& d = freeDot(0);
  spawnDot(*game, 0);
  EXPECT_EQ(d.color, rgb(10, 20, 30));
  EXPECT_EQ(d.r, 10);
  EXPECT_EQ(d.g, 20);
  EXPECT_EQ(d.b, 30);

  info.colorflags = {};
  d.color = rgb(1, 2, 3);
  spawnDot(*game, 0);
  EXPECT_EQ(d.color, rgb(1, 2, 3));  // nothing checked: the colour stays
}

TEST_F(Dots, EveryOneOfManySpoutsPours) {
  // Spout s sits at x = s, so a spawned dot's x tells which spout it used. All 150 spouts, the
  // last row included, must be picked within 3000 spawns.
  for (int s = 0; s < 150; ++s) addSpout(s, static_cast<float>(s), 0, 0, 0);
  std::set<int> used;
  for (int k = 0; k < 3000; ++k) {
    Dot& d = freeDot(0);
    spawnDot(*game, 0);
    used.insert(static_cast<int>(d.x));
  }
  EXPECT_EQ(used.size(), 150u);
  EXPECT_TRUE(used.count(149));
}

TEST_F(Dots, APoppingDotShrinksJittersAndRespawns) {
  addSpout(0, 500, 20, 0, 0);
  Dot& d = freeDot(1, 100, 100);
  // pop counts down once per step. Going from 3 to 2 shrinks the size from 20 to 18 and moves x by
  // at most 0.5.
  d.pop = 3;
  d.size = 20;
  stepDot(*game, 1);
  EXPECT_EQ(d.pop, 2);
  EXPECT_FLOAT_EQ(d.size, 18);
  EXPECT_LE(std::fabs(d.x - 100), 0.5f);

  d.pop = 1;
  d.x = d.lastx = 100;
  game->loop.lostdots = 0;
  stepDot(*game, 1);  // jitter of 0, then the respawn
  EXPECT_EQ(d.pop, 0);
  EXPECT_FLOAT_EQ(d.x, 500);
  EXPECT_EQ(game->loop.lostdots, 1);
}

TEST_F(Dots, LostDotsAreCountedButNotFreshOnesAndAreCapped) {
  Dot& d = freeDot(0);
  // The first spawn only clears fresh. The second counts one lost dot.
  d.fresh = kTrue;
  spawnDot(*game, 0);
  EXPECT_EQ(game->loop.lostdots, 0);
  EXPECT_EQ(d.fresh, kFalse);
  spawnDot(*game, 0);
  EXPECT_EQ(game->loop.lostdots, 1);

  // No dots are counted while the level is complete.
  game->loop.levelcomplete = kTrue;
  spawnDot(*game, 0);
  EXPECT_EQ(game->loop.lostdots, 1);
  game->loop.levelcomplete = kFalse;

  for (int k = 0; k < 1000; ++k) spawnDot(*game, 0);
  EXPECT_EQ(game->loop.lostdots, 400);  // 10 x maxdots
}

TEST_F(Dots, DotsBelowTheFloorRespawn) {
  game->sim.floory = 200;
  addSpout(0, 10, 10, 0, 0);
  // One step of gravity carries y from 199.5 past the floor at 200, so the dot reappears at the
  // spout and is counted as lost.
  Dot& d = freeDot(0, 50, 199.5f);
  stepDot(*game, 0);
  EXPECT_FLOAT_EQ(d.x, 10);
  EXPECT_FLOAT_EQ(d.y, 10);
  EXPECT_EQ(game->loop.lostdots, 1);
}

TEST_F(Dots, NothingMovesWhileFrozen) {
  Dot& d = freeDot(0);
  for (auto freeze : {+[](Game& g) { g.loop.levelcomplete = kTrue; }, +[](Game& g) { g.loop.speed = -1; },
                      +[](Game& g) { g.loop.introcountdown = 3; }}) {
    auto before = d;
    freeze(*game);
    stepDot(*game, 0);
    EXPECT_EQ(d.y, before.y);
    EXPECT_EQ(d.age, before.age);
    game->loop.levelcomplete = kFalse;
    game->loop.speed = 1;
    game->loop.introcountdown = 0;
  }
}

TEST_F(Dots, ResetStaggersThePopsAndMarksDotsFresh) {
  // Reset keeps every position (checked at 617), zeroes velocity (checked at 619) and staggers pop
  // between 5 and 35.
  for (int i = 0; i < 40; ++i) freeDot(i, static_cast<float>(i), 5);
  game->level.dots[3].vx = 9;
  resetDots(*game);
  // Int(|sin(77 i / 41)| x 30) + 5 for dots 0..39 of 40.
  const int pops[40] = {5,  33, 22, 23, 33, 6,  33, 21, 23, 32, 7,  34, 20, 24, 32, 8,  34, 19, 25, 32,
                        9,  34, 18, 26, 31, 10, 34, 17, 26, 31, 11, 34, 16, 27, 30, 12, 34, 15, 28, 30};
  for (int i = 0; i < 40; ++i) {
    const Dot& d = game->level.dots[i];
    EXPECT_EQ(d.pop, pops[i]) << i;
    EXPECT_GE(d.pop, 5);
    EXPECT_LE(d.pop, 35);
    EXPECT_EQ(d.fresh, kTrue);
    EXPECT_FLOAT_EQ(d.x, static_cast<float>(i));
  }
  EXPECT_FLOAT_EQ(game->level.dots[3].vx, 0);
}

TEST_F(Dots, AddDotFindsTheFirstFreeRow) {
  // A row of -1 asks for the first dead row, so rows 0 and 1 are handed out in turn.
  EXPECT_EQ(addDot(*game, 1, 2, -1), 0);
  EXPECT_EQ(addDot(*game, 1, 2, -1), 1);
  for (Dot& d : game->level.dots) d.alive = kTrue;
  EXPECT_EQ(addDot(*game, 1, 2, -1), kDotRows - 1);  // a full table reuses the last row
  const Dot& d = game->level.dots[kDotRows - 1];
  // Default physics: gravity 0.9, bounce 40, friction 12 and drag 1. The size is a multiple of 5,
  // and r is the low byte of color.
  EXPECT_FLOAT_EQ(d.gravity, 0.9f);
  EXPECT_EQ(d.bounce, 40);
  EXPECT_EQ(d.friction, 12);
  EXPECT_EQ(d.drag, 1);
  EXPECT_EQ(static_cast<int>(d.size) % 5, 0);
  EXPECT_EQ(d.r, static_cast<int16_t>(d.color & 255));
}

TEST_F(Dots, StartUpBurstFillsTheFirstHundredRows) {
  // Sets maxdots to 100 and brings rows 0 to 99 alive at x 10 with vx in [0, 100). Row 100 stays
  // dead.
  placeStartupDots(*game);
  EXPECT_EQ(game->level.info.maxdots, 100);
  for (int i = 0; i < 100; ++i) {
    const Dot& d = game->level.dots[i];
    EXPECT_EQ(d.alive, kTrue) << i;
    EXPECT_FLOAT_EQ(d.x, 10);
    EXPECT_GE(d.vx, 0);
    EXPECT_LT(d.vx, 100);
  }
  EXPECT_EQ(game->level.dots[100].alive, kFalse);
}

TEST_F(Dots, FloorLineIsAScreenLowerOr500BelowTheLowestObject) {
  game->view.screenheight = 768;
  rebuildLevelIndex(*game);
  // With no objects, the floor comes from the screen height alone: 768 gives 720.
  EXPECT_EQ(game->sim.floory, 720);
  Platform& p = game->level.platforms[2];
  p.inuse = kTrue;
  p.y = 1000;
  p.h = 50.5f;
  p.w = 10;
  game->level.highestplatform = 2;
  rebuildLevelIndex(*game);
  // The object's bottom is 1000 + 50.5 = 1050.5, and 500 below that is 1550.5.
  EXPECT_EQ(game->sim.floory, 1550);  // 1550.5 rounds half to even
  p.y = 40000;
  rebuildLevelIndex(*game);
  // 40000 + 50.5 + 500 is beyond the int16 range, so the floor is clamped to 32767.
  EXPECT_EQ(game->sim.floory, 32767);
}

}  // namespace
}  // namespace fizz
