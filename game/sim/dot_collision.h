// The collision pass of a dot against the objects that can touch it.
#pragma once

namespace fizz {
struct Game;

// Runs after every movement sub-step of dot i.
void collideDot(Game& game, int i);

}  // namespace fizz
