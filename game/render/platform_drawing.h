// Drawing of the placed objects, one Platform row at a time, onto the window or the static
// layer (static_layer.h decides which and when).
//
// Block kinds are built from their tile set's pictures (render/sprites.h): an interior of
// 60 x 60 fill pictures copied opaquely, then 20-pixel border pieces, centre pieces and
// corners copied through their masks. A block of w x h covers (w + 1) x (h + 1) pixels.
// Pieces of 10- and 20-pixel blocks are cut from the corners. Each piece's variant comes
// from chooseVariant, which depends only on the piece's position and the row's `texture`,
// so a block looks the same in every frame. Area kinds have no fill: their border pictures
// carry the hatch, with an arrow (push) or an icon (the other areas) in the middle.
//
// With Simple block detail, blocks are opaque 10-pixel frames from slots 0..4 and areas are
// dashed hatched boxes. Drop shadows are the solid kinds' blocks drawn again from the
// shadow pictures, 4 pixels right and down, before any object.
//
// Drawing keeps no state between calls except each row's `texture` (filled on first use)
// and the surfaces' pens, which every kind sets before it draws.
#pragma once

namespace fizz {
struct RenderContext;

// Draws object index onto the static layer (toStatic) or the window.
void drawPlatform(RenderContext& game, int index, bool toStatic);
// The drop shadow of object index.
void drawShadow(RenderContext& game, int index, bool toStatic);
// A block kind at screen point (sx, sy), size w x h, from tile set tileSet; index is the
// object (-1: none). The shadow set (kShadowSet) draws the drop shadow.
void drawBlock(RenderContext& game, double sx, double sy, double w, double h, int tileSet, bool toStatic, int index);
// Simple block detail: the opaque 10-pixel frame of slot number (0..4), or the masked
// sprite number (50..499) at its own size; the area sets draw nothing here.
void drawSimpleBlock(RenderContext& game, double sx, double sy, double w, double h, int number, bool toStatic);
// The variant digit for piece (i, j) of object index (0 for no object).
int chooseVariant(RenderContext& game, int index, double i, double j);
// The moving dots of a conveyor's belt, drawn over the static picture each frame.
void drawConveyorBelt(RenderContext& game, int index);

// The push arrow's frame for vector (dx, dy): 0 up, then clockwise in eighths.
int pushArrowFrame(double dx, double dy);

}  // namespace fizz
