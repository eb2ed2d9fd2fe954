// The static layer: an off-screen picture caching the background and every object that
// does not change from frame to frame, so a still view costs one picture copy plus the few
// moving objects per frame.
//
// redraw.staticOn says the static layer is the window's backdrop. Scrolling switches it
// off for every frame the view moves; the first still frame rebuilds it. The rules that
// change an object's look mark it (level/redraw.h): invalidateStaticLayer(n) switches the
// layer off at once and schedules a second rebuild n frames later, and the objects and
// wires marked for a redraw alone are drawn onto the layer at the start of the next drawn
// frame, before it is copied to the window.
#pragma once

#include "level/redraw.h"

namespace fizz {
struct RenderContext;

// Sizes the background to the drawing area and fills it for the current mode.
void renderBackground(RenderContext& game);
// Rebuilds the static layer and marks it fresh.
void renderStaticLayer(RenderContext& game);
// Draws the marked objects and wires alone onto the static layer, and forgets the marks.
void applyRedrawMarks(RenderContext& game);
// The first drawing step of a frame: the marked redraws, the static layer's bookkeeping,
// then the window is cleared to its backdrop.
void beginFrame(RenderContext& game);
// The first drawing step of a frame while the level-complete screens are up: the world is
// not drawn, the window shows the completion background alone.
void beginCompletionFrame(RenderContext& game);

}  // namespace fizz
