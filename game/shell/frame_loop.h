// The frame loop: pacing, speeds and the per-frame pipeline.
#pragma once

namespace fizz {
struct Game;

// n in {-1 paused, 0 slow, 1 normal, 2 fast}; any other n changes nothing.
void setSpeed(Game& game, int n);

}  // namespace fizz
