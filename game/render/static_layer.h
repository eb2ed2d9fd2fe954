// The static layer: an off-screen picture caching the background and every object that
// does not change from frame to frame. Any change to such an object's look asks for a
// rebuild through InvalidateStaticLayer.
#pragma once

namespace fizz {
struct Game;

void InvalidateStaticLayer(Game& game, int n);

}  // namespace fizz
