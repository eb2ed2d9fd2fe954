// Areas and force fields: what each does to a dot inside it, their sounds, the fan's cone and
// angle, and the no-build test.
#include "sim/area_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "sim/dot_collision.h"
#include "sim_fixture.h"

namespace fizz {
namespace {

using Fields = test::SimLevel;

// A large area around (500, 500) and a dot inside it, previous position inside as well.
TEST_F(Fields, AreasScaleOrShiftTheVelocityEachSubStep) {
  struct Case {
    const char* name;
    Kind kind;
    int power;
    float vx, vy;  // after one pass, from (3, -6)
  };
  const Case cases[] = {
      {"push adds dx / 50", Kind::Push, 100, 5, -5},
      {"boost at 100 by 5/3", Kind::Boost, 100, 5, -10},
      {"boost at 300 does nothing", Kind::Boost, 300, 3, -6},
      {"sludge at 100 by 1/3", Kind::Sludge, 100, 1, -2},
      {"sludge at 300 does nothing", Kind::Sludge, 300, 3, -6},
      {"sludge at 0 stops dead", Kind::Sludge, 0, 0, 0},
      {"water lifts, leaves slow vx", Kind::Water, 100, 3, -5.718f},
      {"in-area only counts", Kind::InArea, 100, 3, -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel();
    Platform& p = add(c.kind, 0, 0, 1000, 1000);
    p.power = c.power;
    p.dx = 100;
    p.dy = 50;
    Dot& d = dot(500, 500, 3, -6);
    collideDot(*game, 0);
    EXPECT_NEAR(d.vx, c.vx, 1e-5);
    EXPECT_NEAR(d.vy, c.vy, 1e-5);
    EXPECT_EQ(p.count, c.kind == Kind::InArea ? 1 : 0);
    EXPECT_TRUE(sounds().empty());
  }
}

TEST_F(Fields, AFastDotFeelsAnAreaOnEverySubStep) {
  struct Case {
    float vx, after;
  };
  // Push with dx = 100: +2 a sub-step; a dot faster than 10 takes three sub-steps.
  for (const Case c : {Case{5, 7}, Case{12, 18}}) {
    freshLevel();
    Platform& push = add(Kind::Push, 0, 0, 1000, 1000);
    push.dx = 100;
    Platform& counter = add(Kind::InArea, 0, 0, 1000, 1000);
    Dot& d = dot(500, 500, c.vx, 0);
    d.gravity = 0;
    d.drag = 0;
    stepDot(*game, 0);
    EXPECT_FLOAT_EQ(d.vx, c.after);
    EXPECT_EQ(counter.count, c.vx > 10 ? 3 : 1);
  }
}

TEST_F(Fields, SwitchedOffFieldsDoNothingButWaterAndInAreasAlwaysAct) {
  const Kind kinds[] = {Kind::Push,    Kind::Boost, Kind::Sludge, Kind::Fan,
                        Kind::Attract, Kind::Repel, Kind::Water,  Kind::InArea};
  for (const Kind k : kinds) {
    SCOPED_TRACE(static_cast<int>(k));
    freshLevel();
    Platform& p = add(k, 400, 400, 200, 200);
    p.dx = 0;
    p.dy = 150;
    p.inactive = kTrue;  // acts only while on, and it is off
    Dot& d = dot(505, 520, 3, -6);
    d.lastx = d.lasty = 0;  // came from far outside: a field would sound
    collideDot(*game, 0);
    const bool acts = k == Kind::Water || k == Kind::InArea;
    EXPECT_EQ(d.vx != 3 || d.vy != -6 || p.count != 0, acts);
    EXPECT_TRUE(sounds().empty());
  }
}

TEST_F(Fields, WaterFloatsASlowDotUpAtAboutTwoUnitsAFrame) {
  add(Kind::Water, -5000, -5000, 10000, 10000);
  Dot& d = dot(500, 500, 2.5f, 0);
  stepDot(*game, 0);
  EXPECT_FLOAT_EQ(d.vx, 2.5f * 0.999f);  // |vx| <= 3 is left alone
  for (int k = 0; k < 300; ++k) stepDot(*game, 0);
  EXPECT_NEAR(d.vy, -2.108, 0.002);
  d.vx = 20;
  for (int k = 0; k < 30; ++k) stepDot(*game, 0);
  EXPECT_LE(std::fabs(d.vx), 3.0f);
}

TEST_F(Fields, InAreaCountsFromAtMostAThousand) {
  Platform& p = add(Kind::InArea, 0, 0, 100, 100);
  for (const int start : {0, 999, 1000, 1500, 40000}) {
    p.count = start;
    dot(50, 50);
    collideDot(*game, 0);
    EXPECT_EQ(p.count, std::min(start, 1000) + 1) << start;
  }
  dot(150, 50);
  p.count = 0;
  collideDot(*game, 0);
  EXPECT_EQ(p.count, 0);
}

TEST_F(Fields, MagnetsPullTowardTheCentreScaledFromTheReferencePoint) {
  // 20 x 20 at (100, 100): visual centre (110, 110), reference point (90, 90), R = 100.
  Platform& m = add(Kind::Attract, 100, 100, 20, 20);
  m.dx = 60;
  m.dy = 80;
  // Same distance from the centre on either side, but not from the reference point.
  Dot& left = dot(80, 110);
  collideDot(*game, 0);
  const float pullLeft = left.vx;
  Dot& right = dot(140, 110);
  collideDot(*game, 0);
  const float pullRight = right.vx;
  EXPECT_GT(pullLeft, 0);
  EXPECT_LT(pullRight, 0);
  const double kLeft = (100 - std::hypot(80 - 90, 110 - 90)) / 100 / 100;
  EXPECT_NEAR(pullLeft, 200 * 30 * kLeft / 4, 1e-5);
  EXPECT_GT(std::fabs(pullLeft), 1.5 * std::fabs(pullRight));

  // Repel pushes away, five times more gently at the same spot.
  m.kind = Kind::Repel;
  Dot& pushed = dot(80, 110);
  collideDot(*game, 0);
  const double kRepel = (std::hypot(80 - 90, 110 - 90) - 100) / 500 / 100;
  EXPECT_NEAR(pushed.vx, 200 * 30 * kRepel / 4, 1e-5);
  EXPECT_LT(pushed.vx, 0);

  // Outside the range and the body nothing happens.
  Dot& far = dot(300, 110);
  collideDot(*game, 0);
  EXPECT_EQ(far.vx, 0);
}

TEST_F(Fields, AMagnetWithoutRangeStillActsInsideItsBody) {
  // R = 0: attract does not divide by R, repel divides by 1.
  for (const Kind k : {Kind::Attract, Kind::Repel}) {
    freshLevel();
    add(k, 100, 100, 20, 20);
    Dot& d = dot(115, 112);
    collideDot(*game, 0);
    const double dist = std::hypot(115 - 90, 112 - 90);
    const double kk = k == Kind::Attract ? -dist / 100 : dist / 500;
    EXPECT_NEAR(d.vx, 200 * (110 - 115) * kk / 4, 1e-4);
    EXPECT_NEAR(d.vy, 200 * (110 - 112) * kk / 4, 1e-4);
  }
}

TEST_F(Fields, FieldsSoundWhenADotComesIn) {
  struct Case {
    const char* name;
    Kind kind;
    float fromx, tox, y;  // across a 100 x 100 object at (100, 100)
    const char* sound;
  };
  // A magnet's range reaches R = 60 around its reference point (50, 50).
  const Case cases[] = {
      {"into an attract's range", Kind::Attract, -20, 40, 60, "magngrab"},
      {"into a repel's body", Kind::Repel, 95, 105, 150, "magnpush"},
      {"staying inside a magnet", Kind::Attract, 150, 160, 150, nullptr},
      {"leaving a magnet", Kind::Repel, 150, 300, 150, nullptr},
      {"into a boost", Kind::Boost, 90, 110, 150, "magngrab"},
      {"near a boost, not in it", Kind::Boost, 80, 90, 150, "magngrab"},
      {"staying in a boost", Kind::Boost, 110, 120, 150, nullptr},
      {"into a sludge", Kind::Sludge, 90, 110, 150, "magnpush"},
      {"into water", Kind::Water, 90, 110, 150, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel();
    Platform& p = add(c.kind, 100, 100, 100, 100);
    p.dx = 60;
    Dot& d = dot(c.tox, c.y);
    d.lastx = c.fromx;
    collideDot(*game, 0);
    const auto names = sounds();
    if (c.sound) {
      EXPECT_EQ(names, std::vector<std::string>{c.sound});
    } else {
      EXPECT_TRUE(names.empty());
    }
  }
}

TEST_F(Fields, GetangleTurnsDirectionsIntoWholeDegrees) {
  struct Case {
    float dx, dy, degrees;
  };
  const Case cases[] = {{5, 0, 270}, {0, 5, 360}, {-5, 0, 90}, {0, -5, 180}, {0, 0, 360}, {3, 3, 315}};
  for (const Case c : cases)
    EXPECT_EQ(getangle(10 + c.dx, 20 + c.dy, 10, 20), c.degrees) << c.dx << "," << c.dy;
}

TEST_F(Fields, PointInTriangleNeverFails) {
  struct Case {
    const char* name;
    double px, py;
    double v[6];
    bool inside;
  };
  const Case cases[] = {
      {"inside", 3, 2, {0, 0, 10, 0, 4, 8}, true},
      {"vertex order does not matter", 3, 2, {4, 8, 0, 0, 10, 0}, true},
      {"outside", 9, 5, {0, 0, 10, 0, 4, 8}, false},
      {"on an edge", 5, 0, {0, 0, 10, 0, 4, 8}, false},
      {"behind the leftmost vertex", -3, -2, {0, 0, 10, 1, 4, 8}, false},
      {"two vertices level in x", 2, 2, {0, 0, 0, 10, 8, 5}, false},
      {"level with the leftmost vertex", 0, 0.5, {0, 0, 10, 1, 4, 8}, false},
      {"level with the rightmost vertex", 10, 1, {0, 0, 10, 1, 4, 8}, false},
      {"all on one line", 5, 5, {0, 0, 5, 5, 10, 10}, false},
      {"a single point", 1, 1, {1, 1, 1, 1, 1, 1}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pointInTriangle(c.px, c.py, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]), c.inside)
        << c.name;
}

TEST_F(Fields, AFanBlowsAlongItsConeWeakeningWithDistance) {
  // 10 x 10 at (100, 100) blowing straight down: its cone runs from (105, 105) to y ~ 195.
  Platform& fan = add(Kind::Fan, 100, 100, 10, 10);
  fan.dy = 90;
  Dot& d = dot(105, 150);
  collideDot(*game, 0);
  // (300 - 100) x (R / 3 + 1) / 55.9 (the distance from (95, 95)) x 3 / 100 along 7.85 rad.
  EXPECT_NEAR(d.vy, 3.327243, 1e-5);
  EXPECT_NEAR(d.vx, 0.013248, 1e-5);  // 7.85 is a hair past a right angle
  Dot& beside = dot(160, 150);
  collideDot(*game, 0);
  EXPECT_EQ(beside.vy, 0);
}

TEST_F(Fields, ADotOnTheFansReferencePointIsLeftAlone) {
  // Blowing up and left, the cone covers the reference point (95, 95) behind the centre.
  Platform& fan = add(Kind::Fan, 100, 100, 10, 10);
  fan.dx = fan.dy = -90;
  Dot& d = dot(95, 95);
  collideDot(*game, 0);
  EXPECT_EQ(d.vx, 0);
  EXPECT_EQ(d.vy, 0);
  Dot& near = dot(94, 94);
  collideDot(*game, 0);
  EXPECT_LT(near.vx, -1);
  EXPECT_TRUE(std::isfinite(near.vx));
}

// ---- no-build ----

TEST_F(Fields, NoBuildKeepsObjectsOutOfAreasAndSolidsAwayFromSpouts) {
  struct Case {
    const char* name;
    Kind kind;
    float x, y, w, h, dx, dy;
    bool overlaps;
  };
  // A spout 10 x 10 at (200, 200) keeps solids out of (175, 185)-(225, 220); a no-build
  // area covers (400, 400)-(500, 500).
  const Case cases[] = {
      {"24 left of the spout", Kind::Solid, 126, 195, 50, 20, 0, 0, true},
      {"25 left of the spout", Kind::Solid, 125, 195, 50, 20, 0, 0, false},
      {"14 right of the spout", Kind::Ice, 224, 195, 50, 20, 0, 0, true},
      {"16 right of the spout", Kind::Ice, 226, 195, 50, 20, 0, 0, false},
      {"11 below the spout", Kind::Button, 190, 221, 50, 20, 0, 0, false},
      {"an area may sit at a spout", Kind::Water, 190, 190, 50, 20, 0, 0, false},
      {"inside the no-build area", Kind::Water, 450, 450, 10, 10, 0, 0, true},
      {"touching the no-build area", Kind::Solid, 350, 400, 50, 20, 0, 0, false},
      {"magnet reaching in", Kind::Attract, 370, 440, 10, 10, 60, 0, true},
      {"magnet reaching short", Kind::Attract, 330, 440, 10, 10, 60, 0, false},
      {"fan blowing in", Kind::Fan, 300, 450, 10, 10, 150, 0, true},
      {"fan far away", Kind::Fan, 700, 700, 10, 10, 150, 0, false},
      {"piston running in", Kind::Hydraulic, 300, 440, 10, 10, 150, 0, true},
      {"arm sweeping in", Kind::CircleHydraulic, 400, 380, 10, 10, 40, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel();
    add(Kind::Spout, 200, 200, 10, 10);
    add(Kind::NoBuild, 400, 400, 100, 100);
    add(Kind::NoBuild, -5, -5, 10, 10);  // the level origin is no place to test
    Platform& o = add(c.kind, c.x, c.y, c.w, c.h);
    o.dx = c.dx;
    o.dy = c.dy;
    const int row = rowOf(o);
    EXPECT_EQ(noBuildOverlap(*game, row), c.overlaps ? row : -1);
  }
  // A no-build area does not keep itself out.
  EXPECT_EQ(noBuildOverlap(*game, 1), -1);
}

TEST_F(Fields, WiresAreTestedAlongTheirFirstSegment) {
  add(Kind::NoBuild, 1040, 990, 10, 20);
  Wire& w = game->level.wires[3];
  w.inuse = kTrue;
  w.px[0] = 1000;
  w.py[0] = 1000;
  w.px[1] = 1100;
  w.py[1] = 1000;
  EXPECT_EQ(noBuildOverlap(*game, 5003), 5003);
  w.py[0] = w.py[1] = 1020;
  EXPECT_EQ(noBuildOverlap(*game, 5003), -1);
}

}  // namespace
}  // namespace fizz
