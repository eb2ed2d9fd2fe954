// Drawing the dots: pass 0 draws each dot's dark streak from where it was to where it is,
// pass 1 a bright core over it. Every dot gets pass 0 before any gets pass 1.
#pragma once

namespace fizz {
struct RenderContext;
class Surface;

void drawDot(RenderContext& game, Surface& target, int i, int pass);

}  // namespace fizz
