// Areas and force fields: push, boost, sludge, water and in-areas, fans and magnets.
#pragma once

namespace fizz {
struct Game;

// The field display of object i (fan lines, magnet ripples, range circles, spout picture).
void drawFieldEffects(Game& game, int i);

}  // namespace fizz
