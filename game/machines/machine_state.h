// The machines' game-wide state (`machines`): what behaviours, logic boxes and wires keep
// between frames beyond the rows of the level tables; and MachineContext, the game as the
// machines see it.
#pragma once

#include <cstdint>

#include "sim/sim_state.h"

namespace fizz {

struct MachineState {
  int16_t pushbutton = -1;       // the push-button logic box the mouse pressed, -1 = none
  // Ambient machine sounds: each group's loudness is summed once per behaviour pass.
  uint32_t groupFrame = 0;       // loop.frameserial of the sums below, 0 = none yet
  double groupGain[3] = {};      // fans, magnets, conveyors: sum of soundGain
  int groupRows[3] = {};         // rows in each group, effective or not
};

// The game as the machines see it (see level/level_context.h).
struct MachineContext : SimContext {
  MachineState machines;
};

}  // namespace fizz
