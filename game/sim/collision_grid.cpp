#include "sim/collision_grid.h"

#include "game.h"

namespace fizz {

// Filled in with dot collision; the callers are in place.
void rebuildCollisionGrid(Game&) {}

}  // namespace fizz
