// Wire drawing and port markers.
#pragma once

namespace fizz {
struct Game;
class Surface;

// Draws wire w onto target (the window or the static layer).
void drawWire(Game& game, Surface& target, int w);
// The port markers of object i while the wire tool is on.
void drawPortMarkers(Game& game, int i);

}  // namespace fizz
