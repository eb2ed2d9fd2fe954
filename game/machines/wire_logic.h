// Logic boxes and wire signals.
#pragma once

namespace fizz {
struct Game;

// One frame of wire w's signal (the frame loop calls it for rows 0..highestwire in use).
void updateWire(Game& game, int w);
// Lets go of the push-button logic box that the mouse pressed, when its hold runs out.
void releasePushButton(Game& game);
// The logic-box type keys (Ctrl with digits) for the selected box.
void handleLogicBoxKeys(Game& game);

}  // namespace fizz
