#include "sim/dot_collision.h"

#include "game.h"

namespace fizz {

// Dots meet no object until collision lands; stepDot already calls here after each sub-step.
void collideDot(Game&, int) {}

}  // namespace fizz
