// The sound bank: the game's sounds, played by name.
#pragma once

namespace fizz {
struct Game;

// Stops sound slots 0..30 where they are playing (every load and mode switch).
void stopAllSounds(Game& game);

}  // namespace fizz
