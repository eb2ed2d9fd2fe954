// The simulation's game-wide state (held by the Game as `sim`).
#pragma once

#include <cstdint>

namespace fizz {

struct SimState {
  int16_t floory = 720;          // dots below this line respawn
  uint64_t substeps = 0;         // dot moves made, each followed by a collision pass (statistics)
};

}  // namespace fizz
