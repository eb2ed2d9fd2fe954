/*
 * Rebuilds the draw order first, since computeFloorLine walks it, then the floor line and
 * collision grid.
 */
#include "sim/level_index.h"

#include "level/draw_order.h"
#include "sim/collision_grid.h"
#include "sim/dots.h"
#include "sim/sim_state.h"

namespace fizz {

void rebuildLevelIndex(SimContext& game) {
  buildDrawOrder(game.level);
  computeFloorLine(game);
  rebuildCollisionGrid(game);
}

}  // namespace fizz
