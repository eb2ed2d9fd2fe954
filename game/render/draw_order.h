// The draw order list: in-use Platform rows sorted by area, largest first. Drawing and the
// behaviour pass walk it first to last, mouse picking last to first. Rebuilding it also
// recomputes the dots' floor line.
#pragma once

namespace fizz {
struct Game;

void buildDrawOrder(Game& game);

}  // namespace fizz
