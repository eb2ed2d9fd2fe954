// Dots and spouts: placing, spawning, stepping and resetting the dots of the Dot table.
#pragma once

namespace fizz {
struct Game;

// The dot part of a level restart: every dot 0..maxdots-1 is placed again where it is,
// with no velocity, and pops after a staggered delay, marked fresh.
void resetDots(Game& game);

}  // namespace fizz
