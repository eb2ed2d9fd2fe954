// The machines' game-wide state (held by the Game as `machines`): what behaviours, logic
// boxes and wires keep between frames beyond the rows of the level tables.
#pragma once

#include <cstdint>

namespace fizz {

struct MachineState {};

}  // namespace fizz
