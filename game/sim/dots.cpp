#include "sim/dots.h"

#include "game.h"

namespace fizz {

// The dots' reset comes with the dot simulation; resetLevel already calls it first.
void resetDots(Game&) {}

}  // namespace fizz
