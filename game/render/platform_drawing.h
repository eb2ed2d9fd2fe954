// Drawing of the placed objects, one Platform row at a time.
#pragma once

namespace fizz {
struct Game;

// Draws object index onto the static layer (toStatic) or the window.
void DrawPlatform(Game& game, int index, bool toStatic);
// The drop shadow of object index.
void DrawShadow(Game& game, int index, bool toStatic);
// The moving dots of a conveyor's belt, drawn over the static picture each frame.
void DrawConveyorBelt(Game& game, int index);

}  // namespace fizz
