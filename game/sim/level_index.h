// After rows were added, removed, resized or moved by hand: the simulation's indexes of the
// objects, rebuilt together. The draw order (level/draw_order.h) lists the rows by area; the
// dots' floor line lies 500 units below the lowest object; the collision grid sorts the
// objects that act on dots into cells (collision_grid.h).
#pragma once

namespace fizz {
struct SimContext;

void rebuildLevelIndex(SimContext& game);

}  // namespace fizz
