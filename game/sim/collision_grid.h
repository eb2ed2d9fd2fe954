// The collision grid: which objects can touch a dot in each cell of the level, and the list
// of moving objects that every dot tests (the state lives in sim_state.h).
//
// rebuildCollisionGrid, in order:
//   1. the moving list: every in-use object of a dot-affecting kind that is selplatform,
//      carried (hasattached) or part of the group selection (selected);
//   2. the box: the first other such object's body box, then every later one's region,
//      all grown by 200 units;
//   3. the cells: each other such object goes into every cell its region grown by 50 units
//      touches, objects in ascending row order;
//   4. gridvalid when the box has an area. With no such object, or a degenerate box, the
//      grid stays invalid and the collision pass tests every object.
// The 50-unit margin covers a dot's radius (at most 19) plus its largest move in one
// sub-step, so a dot only ever reads the one cell its centre is in.
//
// It runs after a level is loaded, after an object is created, deleted or pasted, when
// the selection changes and on Finalize, never during play: an object that moves without
// being selected or carried stays listed where it was at the rebuild.
#pragma once

#include <cstddef>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sim/kind_classes.h"
#include "sim/sim_state.h"

namespace fizz {
struct SimContext;
struct SimState;

// The bounds of an object's region of influence.
//   solid and area kinds  the body box;
//   magnets               the square of half-size R = |(dx, dy)| around (x, y);
//   "fan"                 the blowing cone's bounding box grown by 10;
//   anything else         all zero.
struct Region {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
Region regionOf(const Platform& p);
enum class Extent : uint8_t { xmin, xmax, ymin, ymax };
float regionExtent(const Platform& p, Extent which);

void rebuildCollisionGrid(SimContext& game);

// The cell a level point falls in: Int((x - gridxmin) / (gridxmax - gridxmin) x 99), each
// coordinate clamped to 0..99 (a point outside the box reads the nearest edge cell). Only
// meaningful while the grid is valid.
//
// The pass runs this for every dot sub-step, so it multiplies by 99 / (max - min), kept
// with the box, instead of dividing. The two differ by a few units in the last place, which
// can change the cell only for a point within a hair of a cell's edge: such a point (and
// any point at or past the box's edges) takes the division, so the answer is always the
// divided one.
inline int gridCellOf(double v, float lo, float hi, double scale) {
  const double fast = (v - lo) * scale;
  if (fast > 1e-6 && fast < kGridCells - 1) {
    const int cell = static_cast<int>(fast);
    const double frac = fast - cell;
    if (frac > 1e-9 && frac < 1 - 1e-9) return cell;
  }
  const double c = (v - lo) / (static_cast<double>(hi) - lo) * 99;
  if (!(c > 0)) return 0;  // below the box, or not a number
  if (c >= kGridCells - 1) return kGridCells - 1;
  return static_cast<int>(c);
}
inline int gridCellX(const SimState& sim, double x) {
  return gridCellOf(x, sim.gridxmin, sim.gridxmax, sim.gridscalex);
}
inline int gridCellY(const SimState& sim, double y) {
  return gridCellOf(y, sim.gridymin, sim.gridymax, sim.gridscaley);
}
// The rows listed in the cell the point (x, y) falls in, as gridCell(gridCellX(x),
// gridCellY(y)) gives them (the grid must be valid). Both coordinates take the fast path
// together, as one pair of doubles with SSE2 (lane for lane the scalar operations), with
// one test for both; a point near a cell's edge on either axis is placed by gridCellOf.
inline std::span<const int16_t> gridCellAt(const SimState& sim, double x, double y) {
  constexpr double kLast = kGridCells - 1;
  int gx = 0, gy = 0;
#if defined(__SSE2__)
  static_assert(offsetof(SimState, gridscaley) == offsetof(SimState, gridscalex) + sizeof(double));
  static_assert(offsetof(SimState, gridyorigin) == offsetof(SimState, gridxorigin) + sizeof(double));
  const __m128d f = _mm_mul_pd(_mm_sub_pd(_mm_set_pd(y, x), _mm_loadu_pd(&sim.gridxorigin)), _mm_loadu_pd(&sim.gridscalex));
  const __m128d inside = _mm_and_pd(_mm_cmpgt_pd(f, _mm_set1_pd(1e-6)), _mm_cmplt_pd(f, _mm_set1_pd(kLast)));
  const __m128i cells = _mm_cvttpd_epi32(f);
  const __m128d frac = _mm_sub_pd(f, _mm_cvtepi32_pd(cells));
  const __m128d clear = _mm_and_pd(_mm_cmpgt_pd(frac, _mm_set1_pd(1e-9)), _mm_cmplt_pd(frac, _mm_set1_pd(1 - 1e-9)));
  const bool fast = _mm_movemask_pd(_mm_and_pd(inside, clear)) == 3;
  if (fast) {
    gx = _mm_cvtsi128_si32(cells);
    gy = _mm_cvtsi128_si32(_mm_srli_si128(cells, 4));
  }
#else
  const double fx = (x - sim.gridxmin) * sim.gridscalex, fy = (y - sim.gridymin) * sim.gridscaley;
  bool fast = (fx > 1e-6) & (fx < kLast) & (fy > 1e-6) & (fy < kLast);
  if (fast) {
    gx = static_cast<int>(fx);
    gy = static_cast<int>(fy);
    const double rx = fx - gx, ry = fy - gy;
    fast = (rx > 1e-9) & (rx < 1 - 1e-9) & (ry > 1e-9) & (ry < 1 - 1e-9);
  }
#endif
  if (!fast) {
    gx = gridCellOf(x, sim.gridxmin, sim.gridxmax, sim.gridscalex);
    gy = gridCellOf(y, sim.gridymin, sim.gridymax, sim.gridscaley);
  }
  const int c = gy * kGridCells + gx;
  const int32_t* start = sim.cellstart.data() + c;
  return {sim.cellitems.data() + start[0], static_cast<size_t>(start[1] - start[0])};
}

// The rows listed in cell (gx, gy), ascending.
inline std::span<const int16_t> gridCell(const SimState& sim, int gx, int gy) {
  if (sim.cellstart.empty()) return {};
  const int c = gy * kGridCells + gx;
  return {sim.cellitems.data() + sim.cellstart[c],
          static_cast<size_t>(sim.cellstart[c + 1] - sim.cellstart[c])};
}

}  // namespace fizz
