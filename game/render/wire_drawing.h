// Wire drawing and port markers.
//
// A wire is a straight segment between its end points 0 and 1; an end tied to an object
// is joined by a dotted link to that object's port anchor, and an end tied to another
// wire's end to that end. The anchors' screen positions are written into the wire's points
// 2 and 3 as it is drawn. Unlit wires are grey; lit wires are reddish and, on the window,
// carry small dots flowing from the brighter end to the dimmer one (not with more than 100
// wires: the flow would cost every frame).
//
// Where a wire goes: onto the static layer with the other unchanging objects; onto the
// window when it moves (dirty), is selected, is the palette's preview, is tied to what the
// mouse or a carrier moves, or whenever the static layer does not hold it. A lit wire over the static layer gets only its overlay each frame (the
// flow, the end dots and the segment).
#pragma once

namespace fizz {
struct RenderContext;
class Surface;

// Draws wire w onto target (the window or the static layer).
void drawWire(RenderContext& game, Surface& target, int w);
// The flowing dots of a lit segment from (bx, by) toward (ax, ay), on the window.
void drawFlow(RenderContext& game, double ax, double ay, double bx, double by);
// The port markers of object i while the wire tool is on.
void drawPortMarkers(RenderContext& game, int i);

// Where end e of wire w meets the object or wire it is tied to, in level coordinates;
// false for a free end.
bool portAnchor(const RenderContext& game, int w, int e, double& ax, double& ay);

}  // namespace fizz
