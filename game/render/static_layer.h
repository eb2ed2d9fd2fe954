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
//
// The layer holds every object and wire that stands still: not the selected object or wire,
// not a group's members or wire ends, not what a carrier carries, and no wire tied to any of
// those (it moves with them). The picture records what it holds; when the selection, the
// group or the carrying changes what belongs in it, the next drawn frame rebuilds it, so
// nothing the mouse moves is ever baked in and nothing baked in hangs on to what moves.
#pragma once

#include "level/redraw.h"

namespace fizz {
struct RenderContext;

// Sizes the background to the drawing area and fills it for the current mode.
void renderBackground(RenderContext& game);
// Whether object i / wire w belongs in the static layer now.
bool belongsInStaticLayer(const RenderContext& game, int i);
bool wireBelongsInStaticLayer(const RenderContext& game, int w);
// Whether the static layer's picture holds object i / wire w (as of its last rebuild).
bool staticLayerHolds(const RenderContext& game, int i);
bool staticLayerHoldsWire(const RenderContext& game, int w);
// Rebuilds the static layer and marks it fresh.
void renderStaticLayer(RenderContext& game);
// Draws the marked objects and wires that the layer holds alone onto it, and forgets the marks.
void applyRedrawMarks(RenderContext& game);
// The first drawing step of a frame: the static layer's bookkeeping (a layer that no longer
// holds what belongs in it is rebuilt), the marked redraws, then the window is cleared to
// its backdrop.
void beginFrame(RenderContext& game);
// The first drawing step of a frame while the level-complete screens are up: the world is
// not drawn, the window shows the completion background alone.
void beginCompletionFrame(RenderContext& game);

}  // namespace fizz
