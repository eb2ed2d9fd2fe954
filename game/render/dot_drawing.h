// Drawing the dots: pass 0 draws each dot's dark streak from where it was to where it is,
// pass 1 a bright core over it. Every dot gets pass 0 before any gets pass 1, so pass 0
// leaves out the pixels of the dot's own core: its pass 1 paints them whatever the other dots
// draw in between. A pass 0 must therefore always be followed by the same dot's pass 1.
//
// A dot's look depends on its pens and colours and on where its ends lie relative to its
// pixel, never on where that pixel is; the shapes are worked out once as stamps (see
// Surface) and each dot is one or two stamps drawn at its pixel.
#pragma once

namespace fizz {
struct RenderContext;
class Surface;

// One pass of dot i.
void drawDot(RenderContext& game, Surface& target, int i, int pass);
// Both passes of every live dot: the picture of pass 0 of each dot in turn, then pass 1 of
// each, with the work that both passes of a dot share done once.
void drawDots(RenderContext& game, Surface& target);

}  // namespace fizz
