// The collision pass: what the objects around a dot do to it after each movement sub-step.
//
// collideDot(i) runs after every sub-step of stepDot (one or three per frame). With a valid
// collision grid it hands the dot to every object of its cell, in the cell's row order,
// then to the moving list (less the selection), then to the selected object, then, while a
// group is selected, to every member of the group; without a grid, to every row
// 0..highestplatform. collideDotPlatform dispatches on the kind:
//   areas and fields   the effects of area_effects.h;
//   solid kinds        the solid contact below;
//   anything else      nothing.
//
// Solid contact of dot i (radius r = size / 2) with block p, in order:
//   1. swept overlap against p's box at the start of the frame (lastx, lasty): the dot's
//      box now, or the span it crossed since lastx/lasty, must overlap it on both axes,
//      so a fast dot cannot tunnel through a thin block;
//   2. carry: 0.1 of p's movement this frame, or twice its rise while it goes up;
//   3. squish: a dot whose centre sits inside two blocks in one frame, one of them sliding
//      sideways, pops (contactframe/contactplat remember the last block it was inside);
//   4. side choice from the distances between the dot's positions and p's sides, the top
//      preferred within 10 % and the bottom taken only when clearly (25 %) nearer;
//   5. a button counts the press; 6. the hit sound;
//   7. the response of the side and material: placement on the face, then bounce and
//      friction, or the trampoline's factor, then a belt's extra friction and drive.
// The pass allocates nothing and keeps no state besides the dot's and the button's fields.
#pragma once

#include <cstdint>

namespace fizz {
struct SimContext;
struct Platform;

enum class Side : uint8_t { Left, Right, Top, Bottom };

// The collision pass for dot i.
void collideDot(SimContext& game, int i);
// The effect of platform p on dot i (nothing unless p is in use).
void collideDotPlatform(SimContext& game, int i, int p);
// The impact sound of dot i on platform p, with the velocity before the response.
void playHitSound(SimContext& game, int i, int p, Side side);

// The 0..1 loudness of a sound made at level point (x, y): full near the centre of the
// view, fading to nothing 1.5 screen diagonals away.
double soundGain(const SimContext& game, double x, double y);

// Is the point inside p's hit region (strict comparisons)? withrange adds the range circle
// of "attract" and "repel". Shared by collision, the fields and the editor's picking.
bool pointInPlatform(const Platform& p, double px, double py, bool withrange);
bool pointInPlatform(const SimContext& game, double px, double py, int p, bool withrange);

}  // namespace fizz
