#include "machines/wire_drawing.h"

#include "game.h"

namespace fizz {

// Wires are drawn once their pictures exist; the frame loop already calls here.
void drawWire(Game&, Surface&, int) {}
void drawPortMarkers(Game&, int) {}

}  // namespace fizz
