// The static layer: an off-screen picture caching the background and every object that
// does not change from frame to frame, so a still view costs one picture copy plus the few
// moving objects per frame.
//
// staticOn says the static layer is the window's backdrop. Scrolling switches it off for
// every frame the view moves; the first still frame rebuilds it. invalidateStaticLayer(n)
// switches it off at once and schedules a second rebuild n frames later; every change of
// an object's look calls it.
#pragma once

namespace fizz {
struct Game;

// Sizes the background to the drawing area and fills it for the current mode.
void renderBackground(Game& game);
// Rebuilds the static layer and marks it fresh.
void renderStaticLayer(Game& game);
// If no rebuild is scheduled: staticOn off, and a rebuild in n frames.
void invalidateStaticLayer(Game& game, int n);
// The current static layer becomes the backdrop at the next drawn frame.
void publishStaticLayer(Game& game);
// The first drawing step of a frame: the static layer's bookkeeping, then the window is
// cleared to its backdrop.
void beginFrame(Game& game);

}  // namespace fizz
