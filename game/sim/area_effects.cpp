#include "sim/area_effects.h"

#include "game.h"

namespace fizz {

// Field displays arrive with the force fields themselves.
void drawFieldEffects(Game&, int) {}

}  // namespace fizz
