// Level-like scenes for the collision pass, shared by its tests, its benchmark and fizzsim.
// Each is a "game"-mode level in a 1920 x 1080 world whose dots (diameters 12 to 38, in
// runs of the six sizes) respawn at spouts along the top once they fall out of the bottom.
//
//   rain   300 static blocks of mixed sizes (20..200 x 10..40) and materials ("solid",
//          "ice", "trampoline", "conveyor", "button") in five towers between six lanes,
//          with a spout over each lane: the dots fall down the lanes, glancing off the
//          towers, and are mostly falling.
//   pile   the same blocks, with a spout just above each tower's top and the dots starting
//          at rest there: the dots mostly lie on the blocks.
//   dense  4500 static 10 x 10 "solid" blocks in a staggered grid over the whole world,
//          the most crowded cells the grid meets in a real level (up to about 50 blocks a cell).
// The collision grid is built, as a level load does. Every scene is the same for the same
// arguments: its layout and the game's generator are seeded.
#pragma once

#include <memory>

#include "game.h"

namespace fizz::scenes {

constexpr int kCollisionWidth = 1920;
constexpr int kCollisionHeight = 1080;
constexpr int kSceneBlocks = 300;   // blocks of "rain" and "pile"
constexpr int kDenseBlocks = 4500;  // blocks of "dense"

std::unique_ptr<Game> rain(int dots);
std::unique_ptr<Game> pile(int dots);
std::unique_ptr<Game> dense(int dots);

}  // namespace fizz::scenes
