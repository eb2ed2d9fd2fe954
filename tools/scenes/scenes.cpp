/*
 * Builds the shared test and benchmark scenes as whole `Game` objects. Each starts from
 * `playField` and places its rows through the builder helpers. It sets how many dots the level
 * holds, and calls `rebuildLevelIndex` once the rows are placed. Layouts are fixed numbers, or
 * numbers drawn from generators seeded here, so the same arguments give the same scene. `freeFall`
 * and `machineYard` create their dots through `addDot`, and only `freeFall` spawns them at its
 * spouts. `busyField` writes its dots' fields directly.
 */
#include "scenes.h"

#include "builder.h"

#include <algorithm>
#include <iterator>
#include <random>

#include "level/level.h"
#include "sim/level_index.h"
#include "sim/dots.h"

namespace fizz::scenes {

std::unique_ptr<Game> freeFall(int dots, int width, int height) {
  auto game = playField(width, height);
  Level& level = game->level;
  for (int s = 0; s < 8; ++s) {
    // The eight spouts sit at ninths of the width, using integer division. For example, a width of
    // 900 puts them at x = 100, 200, … 800, all 2000 units above the window.
    Platform& p = placeRow(*game, s, Kind::Spout, static_cast<float>(width * (s + 1) / 9), -2000, 10, 10);
    p.dy = 150;  // launched downwards at 15: fast from the first frame
  }
  // Nothing clamps `dots` here, so it must fit the level's dot rows.
  level.info.maxdots = static_cast<int16_t>(dots);
  level.info.sizeflags = {kTrue, kTrue, kTrue, kTrue, kTrue, kTrue};
  for (int i = 0; i < dots; ++i) {
    addDot(*game, 0, 0, i);
    level.dots[i].fresh = kTrue;
    spawnDot(*game, i);
    // Spread the dots down the fall so that the window shows them all along it.
    level.dots[i].y = static_cast<float>(-2000 + (i * 7919) % (2000 + height));
    // Moves `lasty` together with `y`, 15 units above it, matching the fall of 15 a frame set on
    // the spouts.
    level.dots[i].lasty = level.dots[i].y - 15;
  }
  rebuildLevelIndex(*game);
  game->sim.floory = 32767;
  return game;
}

namespace {

// Returns the row number it was given, so each call can be read as a line of the level. Later
// lines index `platforms` by those same fixed numbers. Wires get the default end points of
// `placeWire`.
struct Builder {
  Game& game;
  int place(int row, Kind kind, float x, float y, float w, float h, const char* options = "") {
    placeRow(game, row, kind, x, y, w, h, options);
    return row;
  }
  int wire(int row, int from, int to) {
    placeWire(game, row, from, to);
    return row;
  }
};

}  // namespace

// The row numbers must stay as they are: wires, `attachedto` fields and the nail's text all refer
// to rows by number.
std::unique_ptr<Game> machineYard() {
  auto game = playField(1024, 768);
  Builder b{*game};
  Level& level = game->level;
  b.place(0, Kind::Spout, 150, 40, 10, 10);
  b.place(1, Kind::Spout, 650, 40, 10, 10);
  level.platforms[1].dx = -20;
  b.place(2, Kind::Button, 100, 400, 120, 30);
  b.place(3, Kind::Button, 600, 400, 120, 30);
  level.platforms[2].power = level.platforms[3].power = 3;
  b.place(4, Kind::LogicBox, 300, 300, 61, 11, "*and");
  b.place(5, Kind::LogicBox, 400, 300, 61, 11, "*timer");
  level.platforms[5].power = 20;
  level.platforms[5].param = 15;
  b.place(6, Kind::LogicBox, 500, 300, 61, 11, "*counter");
  level.platforms[6].power = 3;
  b.place(7, Kind::Hydraulic, 300, 500, 10, 10);
  level.platforms[7].dx = 150;
  level.platforms[7].dy = -40;
  b.place(8, Kind::Nail, 300, 520, 10, 10);
  b.place(9, Kind::Solid, 280, 520, 80, 20);
  b.place(10, Kind::Ice, 360, 520, 60, 20);
  // The nail's text names rows 9 and 10. Together with row 7's `attachedto` and the `hasattached`
  // flags set by hand below, this ties the piston, the nail and both blocks into one group.
  level.strings[8].text = ",9,,10,";
  level.platforms[7].attachedto = 8;
  level.platforms[8].hasattached = level.platforms[9].hasattached = level.platforms[10].hasattached = kTrue;
  b.place(11, Kind::CircleHydraulic, 600, 550, 10, 10);
  level.platforms[11].dx = 80;
  level.platforms[11].power = 150;
  b.place(12, Kind::Trampoline, 560, 540, 60, 20);
  level.platforms[11].attachedto = 12;
  level.platforms[12].hasattached = kTrue;
  b.place(13, Kind::InArea, 0, 300, 800, 60, "*pulse");
  level.platforms[13].power = 2;
  b.place(14, Kind::Conveyor, 50, 650, 300, 20, "*clockwise");
  b.place(15, Kind::Fan, 700, 650, 10, 10);
  b.place(16, Kind::LogicBox, 700, 200, 20, 20, "*goal");
  b.wire(0, 2, 4);                    // button -> and
  b.wire(1, 3, 4);                    // button -> and
  b.wire(2, kLinkSecondPort + 4, 5);  // and -> timer
  b.wire(3, kLinkSecondPort + 5, 7);  // timer -> piston
  b.wire(4, 13, 6);                   // in-area -> counter
  // `kLinkNone` at end 1 leaves this wire tied at one end only.
  b.wire(5, kLinkSecondPort + 6, kLinkNone);
  b.wire(6, kLinkWireEnd1 + 5, 11);   // chained on to the arm
  b.wire(7, kLinkSecondPort + 5, 14); // timer -> conveyor
  b.wire(8, 13, 15);                  // in-area -> fan
  level.info.maxdots = 400;
  // Only the first two of the six dot sizes are enabled.
  level.info.sizeflags = {kTrue, kTrue, kFalse, kFalse, kFalse, kFalse};
  rebuildLevelIndex(*game);
  for (int i = 0; i < 400; ++i) {
    addDot(*game, 0, 0, i);
    level.dots[i].fresh = kTrue;
    // `pop` cycles from 1 to 30 with the dot's row, so dot 31 gets 2. These dots are only added,
    // not spawned at a spout.
    level.dots[i].pop = static_cast<int16_t>(1 + i % 30);
  }
  return game;
}

std::unique_ptr<Game> busyField(int width, int height) {
  auto game = playField(width, height);
  // Every `pick` call advances this one generator, so reordering or adding a call changes the
  // whole field after it.
  std::mt19937 rng(606);
  // Gives an inclusive range through a modulo. For example, `pick(0, 2)` gives 0, 1 or 2.
  const auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  Level& level = game->level;
  const Kind statics[] = {Kind::Solid, Kind::Solid, Kind::Solid, Kind::Ice, Kind::Ice, Kind::Conveyor,
                          Kind::Trampoline, Kind::Push, Kind::Boost, Kind::Sludge, Kind::Water, Kind::NoBuild,
                          Kind::Attract, Kind::Repel, Kind::Fan, Kind::LogicBox};
  const Kind moving[] = {Kind::Button, Kind::InArea, Kind::Hydraulic, Kind::Nail};
  for (int i = 0; i < kBusyStatic + kBusyMoving; ++i) {
    // Repeats in `statics` weight the kinds: a third of the first 300 rows are solid. Rows 300 to
    // 329 cycle through `moving`, starting with the button at 300 % 4 = 0.
    const Kind kind = i < kBusyStatic ? statics[i % std::size(statics)] : moving[i % std::size(moving)];
    // On a 20 x 15 grid of 96 x 72 cells, sizes on the 10-unit grid the editor keeps.
    const int cell = i % 300;
    const float x = static_cast<float>((cell % 20) * 96 + pick(0, 2) * 10);
    const float y = static_cast<float>((cell / 20) * 72 + pick(0, 2) * 10);
    const bool point = kind == Kind::Attract || kind == Kind::Repel || kind == Kind::Fan ||
                       kind == Kind::Hydraulic || kind == Kind::Nail;
    float w = point ? 10.f : static_cast<float>(pick(4, 8) * 10);
    float h = point ? 10.f : static_cast<float>(pick(2, 5) * 10);
    const char* options = "";
    // Logic boxes get the same fixed 61 × 11 box and `*and` option as in `machineYard`.
    if (kind == Kind::LogicBox) {
      w = 61;
      h = 11;
      options = "*and";
    }
    if (kind == Kind::Conveyor) options = "*clockwise";
    Platform& p = placeRow(*game, i, kind, x, y, w, h, options);
    // Every row gets the same `dx` and `dy`, whatever its kind.
    p.dx = 30;
    p.dy = -20;
  }
  level.info.maxdots = kBusyDots;
  for (int i = 0; i < kBusyDots; ++i) {
    Dot& d = level.dots[i];
    d.alive = kTrue;
    d.x = static_cast<float>(pick(0, width - 1));
    d.y = static_cast<float>(pick(0, height - 1));
    // The last position differs by -6 to 6 across and 0 to 14 above, so each dot starts out
    // moving, mostly downwards.
    d.lastx = d.x - static_cast<float>(pick(-6, 6));
    d.lasty = d.y - static_cast<float>(pick(0, 14));
    d.size = kDotSizes[i % 6];
    d.r = static_cast<int16_t>(pick(0, 255));
    d.g = static_cast<int16_t>(pick(0, 255));
    d.b = static_cast<int16_t>(pick(0, 255));
  }
  for (int w = 0; w < kBusyWires; ++w) {
    // Each wire runs from a moving row (300 to 329) to a static row (0 to 299). Its ends are
    // placed 5 units inside each row's corner.
    const int a = pick(kBusyStatic, kBusyStatic + kBusyMoving - 1), b = pick(0, kBusyStatic - 1);
    const Platform& pa = level.platforms[a];
    const Platform& pb = level.platforms[b];
    Wire& wire = placeWire(*game, w, a, b, pa.x + 5, pa.y + 5, pb.x + 5, pb.y + 5);
    wire.signal = 96;
    wire.portstate[0] = 96;
    wire.portstate[1] = 95;
    wire.portstate[3] = -1;
  }
  rebuildLevelIndex(*game);
  return game;
}

}  // namespace fizz::scenes
