// Areas and force fields: push, boost, sludge, water and in-areas, fans and magnets.
//
// Areas act on a dot while its centre is inside their body box: "push" adds (dx, dy) / 50,
// "boost" and "sludge" scale the velocity by 1 + s and 1 - s with s = (300 - power) / 300,
// "water" damps and lifts, "inarea" only counts. Force fields reach past their body: a
// "fan" blows along a cone, "attract" and "repel" pull and push within the range circle.
// The collision pass (dot_collision.h) applies them once per movement sub-step, in the
// order of the dot's cell, so a dot fast enough for three sub-steps feels them three times.
//
// Geometry shared by the fields of platform p, with R = |(dx, dy)|, the range:
//   visual centre    (x + w/2, y + h/2): magnets pull toward it, fans blow from it, the
//                    displays are drawn on it;
//   reference point  (x - w/2, y - h/2), half a size above and left of the top-left
//                    corner: the distance that scales a magnet's or fan's force and the
//                    magnets' range circle are measured from here, not from the centre;
//   fan cone         apex at the visual centre, base centred on centre + (dx, dy), base
//                    half-width R/3 + 1, its direction from getangle (so whole degrees).
// "push", "boost", "sludge", "fan", "attract" and "repel" act only while effective
// (isEffective); "water" and "inarea" always act.
//
// Also here: the no-build test that keeps the player's objects out of no-build areas and
// away from spouts. The fields' displays are drawn by the renderer (render/field_drawing.h).
#pragma once

#include <cstdint>

namespace fizz {
struct SimContext;
struct Platform;

// The direction from (ox, oy) to (tx, ty) in whole degrees 1..360, turned a quarter back:
// with y growing downward a vector pointing right gives 270, down 360, left 90, up 180.
float getangle(float tx, float ty, float ox, float oy);

// Is (px, py) strictly inside the triangle? A triangle with two vertices level in x, or a
// point level in x with its leftmost or rightmost vertex, answers false.
bool pointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3);

// A fan's cone: vertices a and b at the base, the apex at the visual centre.
struct FanCone {
  double ax, ay, bx, by;  // base ends: centre + (dx, dy) -/+ the base half-vector
  double cx, cy;          // apex, the visual centre
  double hx, hy;          // the base half-vector, across (dx, dy)
  double theta;           // the cone's getangle in radians (taken with 3.14 for pi)
};
// The cone of fan p with base half-width R / 3 + extra (1 for the blowing cone, 10 for the
// displayed one and the no-build test).
FanCone fanCone(const Platform& p, double extra);

// The effect of area or field p on dot i for one sub-step ("inarea", "fan", "push",
// "boost", "sludge", "water", "attract", "repel"); other kinds are left alone.
void applyFieldEffect(SimContext& game, int i, int p);

// The reach R = |(dx, dy)| of a field: a magnet's range, a fan's and a push area's vector.
double fieldRange(const Platform& p);

// -1 when object o is clear of every no-build area (and, for a solid kind, of every spout's
// keep-out box); o itself when it overlaps one. o is a Platform row, or 5000 + w for Wire w.
int noBuildOverlap(const SimContext& game, int o);

}  // namespace fizz
