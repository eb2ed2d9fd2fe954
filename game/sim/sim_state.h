// The simulation's game-wide state (`sim`): the dots' floor line and the collision grid;
// and SimContext, the game as the simulation sees it.
//
// The collision grid sorts the objects that can act on dots and stand still into 100 x 100
// cells over the level's box (gridxmin..gridxmax, gridymin..gridymax). A cell lists every
// such object whose region of influence, grown by 50 units, touches the cell, in ascending
// row order; a dot reads the one cell it is in. Objects that may move while the grid stands
// (the selection and carried objects) go to movinglist instead, which every dot reads.
// rebuildCollisionGrid (collision_grid.h) fills all of it; nothing else writes it.
//
// A cell has no fixed capacity: the lists of all cells sit back to back in cellitems, and
// cell c owns cellitems[cellstart[c] .. cellstart[c + 1]). A cell crowded by hundreds of
// blocks therefore still lists every one of them, and so does movinglist.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_state.h"
#include "base/numeric.h"

namespace fizz {

constexpr int kGridCells = 100;        // cells 0..99 in each direction
constexpr float kGridBoxMargin = 200;  // the grid's box reaches this far past the objects
constexpr float kGridCellMargin = 50;  // an object is listed this far past its region

struct SimState {
  int16_t floory = 720;   // dots below this line respawn
  uint64_t substeps = 0;  // dot moves made, each followed by a collision pass (statistics)
  std::vector<int16_t> spouts;  // every spout in row order, for spawnDot
  bool spoutsHeld = false;      // during the dot stage: spouts stands for the whole stage

  // ---- the collision grid ----
  float gridxmin = 0, gridymin = 0;  // the level box the grid spans
  float gridxmax = 0, gridymax = 0;
  double gridscalex = 0, gridscaley = 0;    // 99 / (max - min), set with the box
  double gridxorigin = 0, gridyorigin = 0;  // gridxmin, gridymin as doubles, beside each other
  Flag gridvalid = kFalse;          // the cells may be used; else every object is tested
  std::vector<int32_t> cellstart;   // kGridCells^2 + 1 offsets into cellitems, cell gy * 100 + gx
  std::vector<int16_t> cellitems;   // the cells' Platform rows, ascending within a cell
  std::vector<int16_t> movinglist;  // rows every dot tests besides its cell, in row order
};

// The game as the simulation sees it (see level/level_context.h).
struct SimContext : AudioContext {
  SimState sim;
};

}  // namespace fizz
