// Per-frame behaviour of the active objects: buttons, in-areas, machines and their sounds.
#pragma once

namespace fizz {
struct Game;

// Runs object i's behaviour for this frame (the frame loop calls it in draw order).
void updateBehaviour(Game& game, int i);

}  // namespace fizz
