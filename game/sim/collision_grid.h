// The collision grid: which objects can touch a dot in each cell of the level, and the
// list of moving objects that every dot tests. Rebuilt after a load, after an object is
// created, deleted or pasted, on selection changes and on Finalize.
#pragma once

namespace fizz {
struct Game;

void rebuildCollisionGrid(Game& game);

}  // namespace fizz
