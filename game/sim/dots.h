// Dots and spouts: the particles of the Dot table, launched from spouts, pulled by gravity,
// capped in speed and recycled below the floor line.
//
// Dots are never created or destroyed during play: a dot that falls below the floor line
// or finishes its pop animation respawns at a spout (spawnDot), and that respawn is what
// counts as a lost dot. The frame loop steps rows 0..maxdots-1 in ascending order.
// Every random draw comes from game.rng, the world's generator, in the order the rules name
// them (sounds draw on their own, audio.rng), so a run with one seed replays exactly.
#pragma once

#include <cstdint>

namespace fizz {
struct SimContext;
struct Dot;

// Diameters of the six dot sizes, by size box: "Small", "Mid", "Large", "Huge", "Gigan", "Tiny".
constexpr float kDotSizes[6] = {14, 18, 25, 30, 38, 12};

// Puts a dot with default physics at (x, y) into row index, or into the first free row of
// 0..3998 when index is -1 (row 3999 when none is free). Returns the row.
int addDot(SimContext& game, float x, float y, int index);
// Sets r, g, b from color.
void splitColor(Dot& d);
// Relaunches dot i from a spout, counting the loss.
void spawnDot(SimContext& game, int i);
// The frame loop's dot stage runs between these two. Nothing in it changes which rows are
// spouts, so the spouts are listed once for the whole stage instead of at every respawn.
void beginDotStage(SimContext& game);
void endDotStage(SimContext& game);
// Every in-use spout, in row order, into sim.spouts.
void listSpouts(SimContext& game);
// One frame of movement for dot i.
void stepDot(SimContext& game, int i);
// The dot part of a level restart.
void resetDots(SimContext& game);
// The level restart: every dot relaunched, then restartRows (level/level.h).
void resetLevel(SimContext& game);
// The first burst of 100 dots at start-up.
void placeStartupDots(SimContext& game);
// The floor line from the screen height and the lowest object (run with the draw order).
void computeFloorLine(SimContext& game);

}  // namespace fizz
