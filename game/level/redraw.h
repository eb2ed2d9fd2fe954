// Redraw marks: how the rules that change an object's look tell the renderer, without
// drawing anything themselves.
//
// The renderer keeps a static layer, a picture of the background and every object that
// does not change from frame to frame (render/static_layer.h). Its bookkeeping lives here,
// below every rule, so that the machines and the simulation can mark what must be redrawn
// and the renderer reads the marks when it next draws:
//   invalidateStaticLayer(n)  the layer is out of date: it stops being the backdrop at once
//                             and is rebuilt n frames later (if no rebuild is due already);
//   markRowRedraw(i)          object i changed its look but nothing else did: while the
//                             layer is the backdrop, i is redrawn alone onto it;
//   markWireRedraw(w)         the same for wire w; without a layer in use, the layer is
//                             invalidated instead;
//   movingCountdown           carried objects moved: they are redrawn with the moving ones.
// A mark made while the layer is not the backdrop is dropped: the layer is rebuilt whole
// before it is shown again.
#pragma once

#include <cstdint>
#include <vector>

#include "base/numeric.h"

namespace fizz {
struct LevelContext;

struct RedrawState {
  Flag staticOn = kFalse;        // the static layer is the window's backdrop
  Flag staticFresh = kFalse;     // rebuilt or redrawn: becomes the backdrop at the next drawn frame
  int16_t staticCountdown = 0;   // frames until a scheduled rebuild
  int16_t movingCountdown = 0;   // frames carried objects keep being redrawn
  std::vector<int16_t> rows;     // objects to redraw alone onto the static layer, in mark order
  std::vector<int16_t> wires;    // wires to redraw onto the static layer, in mark order
};

// If no rebuild is scheduled: the static layer stops being the backdrop and is rebuilt in
// n frames.
void invalidateStaticLayer(LevelContext& game, int n);
// The static layer becomes the backdrop at the next drawn frame.
void publishStaticLayer(LevelContext& game);
void markRowRedraw(LevelContext& game, int row);
void markWireRedraw(LevelContext& game, int w);
// Forgets every queued redraw (the layer is being rebuilt whole).
void clearRedrawMarks(RedrawState& redraw);

}  // namespace fizz
