// Dot collision: landing, bouncing, sliding and riding on every material, the choice of
// side, squish, the swept test, carry, hit sounds and the hit regions of objects.
#include "sim/dot_collision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/collision_grid.h"
#include "sim_fixture.h"

namespace fizz {
namespace {

using Collision = test::SimLevel;

enum class Face { Top, Bottom, Left, Right };

struct MaterialCase {
  const char* name;
  Kind kind;
  const char* options;
  bool switchedOff;  // inactive set while off: the object does not act
  int power;
  Face face;
  float along;            // the dot's velocity along the face before the contact
  float placed;           // where the dot ends on the face's axis
  float vnormal, valong;  // velocity after: across the face (x for side faces), along it
};

// Each case: a 200 x 20 slab at (0, 100) or a 20 x 200 wall at (100, 0), met by a dot of
// diameter 10 at speed 5 across the face.
TEST_F(Collision, EveryMaterialAnswersOnEveryFace) {
  const double f = 16.0 / 15;  // a trampoline at power 100 throws a dot of bounce 40 back by 2/3 + 0.4
  const double belt = 20.0 / 7;  // a belt at power 100 drives by 100 / 35
  const MaterialCase cases[] = {
      {"solid lands", Kind::Solid, "", false, 100, Face::Top, 1, 95, -2, 0.88f},
      {"button lands", Kind::Button, "", false, 100, Face::Top, 1, 95, -2, 0.88f},
      {"ice keeps vx", Kind::Ice, "", false, 100, Face::Top, 5, 95, -2, 5},
      {"ice lifts slow vx 1 %", Kind::Ice, "", false, 100, Face::Top, 3, 95, -2, 3.03f},
      {"ice rubs underneath", Kind::Ice, "", false, 100, Face::Bottom, 3, 125, 2, 2.64f},
      {"belt clockwise on top", Kind::Conveyor, "*clockwise", false, 100, Face::Top, 0, 95, -0.8f,
       float(belt)},
      {"belt rubs twice", Kind::Conveyor, "*clockwise", false, 100, Face::Top, 1, 95, -0.8f,
       float(0.88 * 0.88 + belt)},
      {"belt anticlockwise on top", Kind::Conveyor, "", false, 100, Face::Top, 0, 95, -0.8f, float(-belt)},
      {"belt switched off", Kind::Conveyor, "*clockwise", true, 100, Face::Top, 1, 95, -2, 0.88f},
      {"belt clockwise under", Kind::Conveyor, "*clockwise", false, 100, Face::Bottom, 1, 125, 0.8f,
       float(0.7744 - belt)},
      {"belt clockwise left face", Kind::Conveyor, "*clockwise", false, 100, Face::Left, 1, 96, 1.8f,
       float(0.7744 - belt)},
      {"belt anticlockwise left face", Kind::Conveyor, "", false, 100, Face::Left, 1, 95, 1.8f,
       float(0.7744 + belt)},
      {"belt anticlockwise right face", Kind::Conveyor, "", false, 100, Face::Right, 1, 120, -0.2f,
       float(0.7744 - belt)},
      {"belt off still nudged", Kind::Conveyor, "", true, 100, Face::Right, 1, 120, 2, 0.88f},
      {"trampoline at 100", Kind::Trampoline, "", false, 100, Face::Top, 1, 95, float(-5 * f), float(f)},
      {"trampoline under", Kind::Trampoline, "", false, 100, Face::Bottom, 1, 125, float(5 * f), float(f)},
      {"trampoline left face", Kind::Trampoline, "", false, 100, Face::Left, 1, 95, float(-5 * f), float(f)},
      {"trampoline at 300", Kind::Trampoline, "", false, 300, Face::Top, 1, 95, -2, 0.4f},
      {"trampoline switched off", Kind::Trampoline, "", true, 100, Face::Top, 1, 95, -2, 0.88f},
      {"solid right face", Kind::Solid, "", false, 100, Face::Right, 1, 125, 2, 0.88f},
  };
  for (const MaterialCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel();
    const bool slab = c.face == Face::Top || c.face == Face::Bottom;
    Platform& p = slab ? add(c.kind, 0, 100, 200, 20) : add(c.kind, 100, 0, 20, 200);
    setOptions(game->level, rowOf(p), c.options);
    p.power = c.power;
    if (c.switchedOff) p.inactive = kTrue;
    Dot* d = nullptr;
    switch (c.face) {
      case Face::Top:
        d = &dot(100, 99, c.along, 5);
        break;
      case Face::Bottom:
        d = &dot(100, 123, c.along, -5);
        break;
      case Face::Left:
        d = &dot(97, 100, 5, c.along);
        break;
      case Face::Right:
        d = &dot(123, 100, -5, c.along);
        break;
    }
    collideDot(*game, 0);
    if (slab) {
      EXPECT_FLOAT_EQ(d->y, c.placed);
      EXPECT_NEAR(d->vy, c.vnormal, 1e-5);
      EXPECT_NEAR(d->vx, c.valong, 1e-5);
    } else {
      EXPECT_FLOAT_EQ(d->x, c.placed);
      EXPECT_NEAR(d->vx, c.vnormal, 1e-5);
      EXPECT_NEAR(d->vy, c.valong, 1e-5);
    }
    EXPECT_EQ(p.count, c.kind == Kind::Button ? 1 : 0);
  }
}

TEST_F(Collision, ADotLandingOnABlockComesToRestOnIt) {
  Platform& p = add(Kind::Solid, 0, 100, 200, 20);
  Dot& d = dot(100, 50, 2, 0);
  for (int k = 0; k < 200; ++k) stepDot(*game, 0);
  EXPECT_NEAR(d.y, 95, 1);
  EXPECT_LT(std::fabs(d.vx), 0.01);
  EXPECT_LT(d.x, p.x + p.w);
  EXPECT_TRUE(sounds().empty());  // never fast enough to be heard
}

struct SideCase {
  const char* name;
  float lasty;
  bool carried;
  Side side;
};

// A 50 x 20 block at (100, 100), a dot of diameter 10 meeting its top-left or bottom-left
// corner from 10 units left of its left face (the best horizontal distance).
TEST_F(Collision, SideChoiceFavoursTheTopAndDoubtsTheBottom) {
  const SideCase cases[] = {
      {"top within 10 %", 84.1f, false, Side::Top},
      {"top past 10 %", 83.9f, false, Side::Left},
      {"bottom clearly nearer", 132.4f, false, Side::Bottom},
      {"bottom not nearer by 25 %", 132.6f, false, Side::Left},
      {"carried: bottom when nearer at all", 134.9f, true, Side::Bottom},
      {"carried: bottom farther", 135.1f, true, Side::Left},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel();
    Platform& p = add(Kind::Solid, 100, 100, 50, 20);
    p.hasattached = toFlag(c.carried);
    Dot& d = dot(97, c.lasty < 110 ? 97 : 123);
    d.lastx = 85;
    d.lasty = c.lasty;
    d.vx = 3;
    d.vy = c.lasty < 110 ? 3 : -3;
    collideDot(*game, 0);
    const Side got = d.x == 95 ? Side::Left : d.y == 95 ? Side::Top : d.y == 125 ? Side::Bottom : Side::Right;
    EXPECT_EQ(got, c.side);
  }
}

struct SquishCase {
  const char* name;
  float firstSlide, firstRise, secondSlide, secondRise;
  bool sameFrame;
  bool squished;
};

// Block 0 puts the dot on its top, which lies inside block 1: the dot is inside two
// blocks in one frame.
TEST_F(Collision, ADotCaughtBetweenTwoBlocksIsSquishedOnlyBySidewaysMovement) {
  const SquishCase cases[] = {
      {"first slides", 2, 0, 0, 0, true, true},
      {"second slides", 0, 0, -2, 0, true, true},
      {"both only rise or sink", 0, 3, 0, -2, true, false},
      {"neither moves", 0, 0, 0, 0, true, false},
      {"the other contact was another frame", 2, 0, 0, 0, false, false},
  };
  for (const SquishCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel();
    Platform& a = add(Kind::Solid, 100, 100, 40, 40);
    Platform& b = add(Kind::Solid, 60, 60, 50, 50);
    a.lastx = a.x - c.firstSlide;
    a.lasty = a.y + c.firstRise;
    b.lastx = b.x - c.secondSlide;
    b.lasty = b.y + c.secondRise;
    game->loop.framecount = 7;
    Dot& d = dot(105, 105);
    if (!c.sameFrame) {
      // Only block 1 this time, a frame after block 0 was met.
      a.inuse = kFalse;
      d.contactplat = 0;
      d.contactframe = 6;
      d.y = d.lasty = 95;
    }
    collideDot(*game, 0);
    EXPECT_EQ(d.pop, c.squished ? 30 : 0);
    const auto names = sounds();
    EXPECT_EQ(std::count(names.begin(), names.end(), "squish"), c.squished ? 1 : 0);
    if (!c.squished) {
      EXPECT_EQ(d.contactplat, 1);
      EXPECT_EQ(d.contactframe, 7);
    }
  }
}

TEST_F(Collision, AFastDotCannotCrossAThinBlock) {
  add(Kind::Solid, 0, 100, 100, 4);
  add(Kind::Solid, 300, 0, 4, 200);
  // Down through the floor in one sub-step: from wholly above it to wholly below.
  Dot& d = dot(50, 115, 0, 25, 12);
  collideDot(*game, 0);
  EXPECT_FLOAT_EQ(d.y, 94);
  EXPECT_FLOAT_EQ(d.vy, -10);
  // And sideways through the wall.
  Dot& e = dot(315, 50, 25, 0, 12);
  collideDot(*game, 0);
  EXPECT_FLOAT_EQ(e.x, 294);
  EXPECT_FLOAT_EQ(e.vx, -10);
}

TEST_F(Collision, MovingBlocksCarryTheDot) {
  struct Case {
    const char* name;
    float rise;  // units the block went up this frame (negative: down)
    float placedY, vy;
  };
  // A dot resting on a block that also slid 3 units right: a tenth of the slide, then the
  // top's bounce and friction; a rising block adds twice its rise, a sinking one a tenth.
  for (const Case c : {Case{"rising", 4, 91, -2.84f}, Case{"sinking", -4, 99, -0.52f}}) {
    SCOPED_TRACE(c.name);
    freshLevel();
    Platform& p = add(Kind::Solid, 103, 100 - c.rise, 100, 20);
    p.lastx = 100;
    p.lasty = 100;
    Dot& d = dot(150, 96, 0, 0.9f);
    collideDot(*game, 0);
    EXPECT_FLOAT_EQ(d.y, c.placedY);
    EXPECT_NEAR(d.vy, c.vy, 1e-5);
    EXPECT_NEAR(d.vx, 0.264, 1e-6);
  }
}

TEST_F(Collision, HitSoundsNeedASizeableFastImpact) {
  struct Case {
    const char* name;
    Kind kind;
    float vx, vy, size;
    const char* sound;  // nullptr: silent
  };
  const Case cases[] = {
      {"fast onto a block", Kind::Solid, 0, 20, 10, "hit"},
      {"fast onto a trampoline", Kind::Trampoline, 0, 20, 10, "trampoline"},
      {"as fast but tiny", Kind::Solid, 0, 20, 3, nullptr},
      {"landing at vy 5", Kind::Solid, 1, 5, 10, nullptr},
      {"barely fast enough", Kind::Solid, 8, 8.5f, 10, "hit"},
      {"just too slow", Kind::Solid, 8, 7.9f, 10, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel();
    add(c.kind, 0, 512, 1000, 20);
    dot(500, 512 - 0.5f * c.size + 1, c.vx, c.vy, c.size);
    collideDot(*game, 0);
    const auto requests = takeSoundRequests(*game);
    if (c.sound) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].name, c.sound);
      EXPECT_LE(requests[0].volume, 1);  // gain times loudness: 0 or 1
    } else {
      EXPECT_TRUE(requests.empty());
    }
  }
}

TEST_F(Collision, SoundFadesWithDistanceFromTheViewCentre) {
  // 1024 x 768: the centre is (512, 384) and sounds die 1.5 diagonals (1920) away.
  EXPECT_DOUBLE_EQ(soundGain(*game, 512, 384), 1);
  EXPECT_NEAR(soundGain(*game, 512 + 960, 384), 0.525 * 1.05 * 1.05, 1e-12);
  EXPECT_NEAR(soundGain(*game, 512 + 1900, 384), 1.05 * 1.05 * 1.05 * 20 / 1920, 1e-12);
  EXPECT_EQ(soundGain(*game, 512 + 1920, 384), 0);
  game->level.info.viewx = 100;  // the view moved: its centre is now at level x 412
  EXPECT_DOUBLE_EQ(soundGain(*game, 412, 384), 1);
}

TEST_F(Collision, HitRegionsFollowTheKind) {
  struct Case {
    const char* name;
    Kind kind;
    const char* options;
    float px, py;
    bool withrange, inside;
  };
  // Each object is 20 x 10 at (100, 100) with the vector (30, 40): R = 50.
  const Case cases[] = {
      {"block inside", Kind::Solid, "", 110, 105, false, true},
      {"block edge is outside", Kind::Solid, "", 100, 105, false, false},
      {"logic box sits 5 up and left", Kind::LogicBox, "", 96, 96, false, true},
      {"logic box misses its far corner", Kind::LogicBox, "", 117, 106, false, false},
      {"push-button logic box is not shifted", Kind::LogicBox, "*pushbutton", 117, 106, false, true},
      {"hydraulic reaches 7 past", Kind::Hydraulic, "", 126, 116, false, true},
      {"hydraulic starts 3 in", Kind::Hydraulic, "", 102, 105, false, false},
      {"spout picks three sizes around", Kind::Spout, "", 45, 75, false, true},
      {"spout misses beyond", Kind::Spout, "", 165, 105, false, false},
      {"magnet range about the reference point", Kind::Attract, "", 90 - 49, 95, true, true},
      {"magnet range is open", Kind::Repel, "", 90 - 50, 95, true, false},
      {"magnet without range", Kind::Repel, "", 60, 95, false, false},
      {"no range for a block", Kind::Solid, "", 60, 95, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level level;
    setOptions(level, 0, c.options);
    Platform& p = level.platforms[0];
    p.inuse = kTrue;
    p.kind = c.kind;
    p.x = 100;
    p.y = 100;
    p.w = 20;
    p.h = 10;
    p.dx = 30;
    p.dy = 40;
    EXPECT_EQ(pointInPlatform(p, c.px, c.py, c.withrange), c.inside);
  }
}

TEST_F(Collision, TheGridDecidesWhichObjectsADotMeets) {
  Platform& far = add(Kind::Solid, 0, 0, 100, 20);
  Platform& counter = add(Kind::InArea, 2000, 2000, 100, 100);
  rebuildCollisionGrid(*game);
  ASSERT_TRUE(game->sim.gridvalid);

  // Moved without a rebuild (neither selected nor carried): the cells still list the
  // block where it was, so a dot at its new place is not tested against it ...
  far.x = far.lastx = 2000;
  far.y = far.lasty = 1000;
  Dot& d = dot(2050, 999, 0, 5);
  collideDot(*game, 0);
  EXPECT_FLOAT_EQ(d.y, 999);
  // ... until the grid is invalid and every object is tested.
  game->sim.gridvalid = kFalse;
  collideDot(*game, 0);
  EXPECT_FLOAT_EQ(d.y, 995);

  // Each selected or carried object is met once per pass, however the grid stands.
  dot(2050, 2050);
  counter.count = 0;
  for (bool valid : {true, false}) {
    game->selection.selplatform = static_cast<int16_t>(rowOf(counter));
    rebuildCollisionGrid(*game);
    if (!valid) game->sim.gridvalid = kFalse;
    collideDot(*game, 0);
    game->selection.selplatform = -1;
    counter.selected = kTrue;
    game->selection.multiselect = kTrue;
    rebuildCollisionGrid(*game);
    if (!valid) game->sim.gridvalid = kFalse;
    collideDot(*game, 0);
    counter.selected = kFalse;
    game->selection.multiselect = kFalse;
    counter.hasattached = kTrue;
    rebuildCollisionGrid(*game);
    if (!valid) game->sim.gridvalid = kFalse;
    collideDot(*game, 0);
    counter.hasattached = kFalse;
  }
  EXPECT_EQ(counter.count, 6);
}

}  // namespace
}  // namespace fizz
