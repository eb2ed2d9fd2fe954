#include "machines/behaviour.h"

#include "game.h"

namespace fizz {

// Objects keep still until their behaviours land; the frame loop already calls here.
void updateBehaviour(Game&, int) {}

}  // namespace fizz
