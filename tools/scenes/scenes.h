// Scenes built like real levels, shared by the tests, the benchmarks and fizzsim, so that a
// benchmark runs exactly the level a test checks.
#pragma once

#include <memory>

#include "game.h"

namespace fizz::scenes {

// A "game"-mode level of `dots` dots (at most 4000) falling fast from a row of spouts high
// above a width x height window: every dot moves in three sub-steps each frame. The floor
// is far below, so dots respawn only now and then.
std::unique_ptr<Game> freeFall(int dots, int width, int height);

// A machine yard: spouts pouring onto buttons, an and box, a timer and a counter, pistons
// carrying a nailed group, an arm carrying a block, in-areas and chained wires, in "game"
// mode with 400 dots.
std::unique_ptr<Game> machineYard();

// A busy play field at width x height for the renderer: 300 static objects of every kind on
// a grid, 30 objects that are redrawn every frame (buttons, in-areas, pistons, nails), 4000
// dots of all six sizes in mid-flight and 50 lit wires, in "game" mode. Its layout comes
// from a generator of its own, so the same arguments give the same field.
constexpr int kBusyStatic = 300, kBusyMoving = 30, kBusyDots = 4000, kBusyWires = 50;
std::unique_ptr<Game> busyField(int width, int height);

}  // namespace fizz::scenes
