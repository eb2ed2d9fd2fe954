#include "machines/wire_logic.h"

#include "game.h"

namespace fizz {

// Signals arrive with the logic boxes; the frame loop already calls each of these.
void updateWire(Game&, int) {}
void releasePushButton(Game&) {}
void handleLogicBoxKeys(Game&) {}

}  // namespace fizz
