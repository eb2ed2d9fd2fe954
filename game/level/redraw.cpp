/*
 * Tracks what must be redrawn on the cached static layer. While the layer is on, rows and wires
 * are queued for a partial redraw; otherwise the whole layer is turned off with a countdown.
 */
#include "level/redraw.h"

#include <algorithm>

#include "level/level_context.h"

namespace fizz {

namespace {

// Adds an index only when it is absent, so marking the same item twice queues it once.
void queue(std::vector<int16_t>& list, int i) {
  if (std::find(list.begin(), list.end(), i) == list.end()) list.push_back(static_cast<int16_t>(i));
}

}  // namespace

void invalidateStaticLayer(LevelContext& game, int n) {
  RedrawState& r = game.redraw;
  // A countdown already running is not restarted or changed.
  if (r.staticCountdown != 0) return;
  r.staticOn = kFalse;
  r.staticCountdown = static_cast<int16_t>(n);
}

void publishStaticLayer(LevelContext& game) { game.redraw.staticFresh = kTrue; }

void markRowRedraw(LevelContext& game, int row) {
  RedrawState& r = game.redraw;
  // With the layer off, a marked row is not queued, whereas a wire below invalidates the layer.
  if (!r.staticOn) return;
  queue(r.rows, row);
  r.staticFresh = kTrue;
}

void markWireRedraw(LevelContext& game, int w) {
  RedrawState& r = game.redraw;
  if (!r.staticOn) {
    invalidateStaticLayer(game, 2);
    return;
  }
  queue(r.wires, w);
  r.staticFresh = kTrue;
}

void clearRedrawMarks(RedrawState& redraw) {
  redraw.rows.clear();
  redraw.wires.clear();
}

}  // namespace fizz
