// The sound bank: the game's sounds, played by name.
#pragma once

namespace fizz {
struct Game;

// The sound bank's state for the whole run (slots, alternation, the intro's silence).
struct AudioState {};

// Stops sound slots 0..30 where they are playing (every load and mode switch).
void stopAllSounds(Game& game);

}  // namespace fizz
