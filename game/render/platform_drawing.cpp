#include "render/platform_drawing.h"

#include "game.h"

namespace fizz {

// Objects get their looks with the artwork; the frame loop and the static layer call here.
void DrawPlatform(Game&, int, bool) {}
void DrawShadow(Game&, int, bool) {}
void DrawConveyorBelt(Game&, int) {}

}  // namespace fizz
