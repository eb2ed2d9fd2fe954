// The draw order list: in-use Platform rows sorted by area, largest first. Drawing and the
// behaviour pass walk it first to last, mouse picking last to first.
//
// Whoever adds, removes or resizes rows rebuilds it; the dots' floor line depends on the
// same rows, so the simulation's rebuildLevelIndex (sim/level_index.h) does both, and the
// collision grid, in one call.
#pragma once

namespace fizz {
struct Level;

void buildDrawOrder(Level& level);

}  // namespace fizz
