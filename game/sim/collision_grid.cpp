/*
 * Builds the collision grid that collideDot reads: each object's region of influence, a moving
 * list, a bounding box and a 100-by-100 table of the rows per cell. rebuildCollisionGrid clears
 * gridvalid first and sets it only at the very end, so any early return leaves the collision pass
 * testing every row. Objects that are selected or carried go to movinglist and are tested on every
 * sub-step; every other object is bucketed by its region. Cells are laid out as a counting sort:
 * cellstart holds prefix offsets into cellitems, and gridCell and gridCellAt slice cellitems with
 * them.
 */
#include "sim/collision_grid.h"

#include <algorithm>
#include <cmath>

#include "sim/sim_state.h"
#include "sim/area_effects.h"

namespace fizz {

namespace {

constexpr int kLastCell = kGridCells - 1;

// Int(v) limited to lo..hi; a NaN gives fallback. The limits come first so that a level
// far out of range never converts an out-of-range double to an integer.
int floorLimited(double v, int lo, int hi, int fallback) {
  // NaN is caught before the comparisons, since every comparison with NaN is false and it would
  // otherwise reach floorInt.
  if (std::isnan(v)) return fallback;
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  return floorInt(v);
}

bool staysInGrid(const SimContext& game, int p) {
  const Platform& q = game.level.platforms[p];
  // Objects that can move while the grid stands are kept out of the cells; collideWithMovers
  // visits them on every sub-step instead.
  return p != game.selection.selplatform && !q.hasattached && !q.selected;
}

// The cells object p is listed in: gx0..gx1, gy0..gy1 (empty when gx0 > gx1).
struct CellRange {
  int16_t p;
  int16_t gx0, gx1, gy0, gy1;
};

// Worked example with W = 990, gridxmin = 0, m = 50 and xmin..xmax = 200..300: gx0 =
// Int(99·150/990) = 15 and gx1 = 1 + Int(99·350/990) = 36.
CellRange cellRange(const SimState& sim, const Platform& q, int p) {
  const Region r = regionOf(q);
  const double w = static_cast<double>(sim.gridxmax) - sim.gridxmin;
  const double h = static_cast<double>(sim.gridymax) - sim.gridymin;
  const double m = kGridCellMargin;
  // gx0 = Int(99 (xmin - 50 - gridxmin) / W) raised to 0; gx1 = 1 + Int(99 (xmax + 50 -
  // gridxmin) / W) lowered to 99; the same for y.
  const auto low = [](double v) { return static_cast<int16_t>(floorLimited(v, 0, kGridCells, 0)); };
  // The +1 lists one extra cell past the truncated one. A region far left gives 1 + (-2) = -1 and
  // a region far right gives gx0 = kGridCells, so either way the range comes out empty.
  const auto high = [](double v) {
    return static_cast<int16_t>(1 + floorLimited(v, -2, kLastCell - 1, kLastCell - 1));
  };
  CellRange c{};
  c.p = static_cast<int16_t>(p);
  c.gx0 = low(99 * (r.xmin - m - sim.gridxmin) / w);
  c.gy0 = low(99 * (r.ymin - m - sim.gridymin) / h);
  c.gx1 = high(99 * (r.xmax + m - sim.gridxmin) / w);
  c.gy1 = high(99 * (r.ymax + m - sim.gridymin) / h);
  return c;
}

}  // namespace

Region regionOf(const Platform& p) {
  Region r;
  if (isSolidKind(p.kind) || isAreaKind(p.kind)) {
    r.xmin = p.x;
    // The sum is taken in double and only then narrowed to float, so x + w rounds once.
    r.xmax = static_cast<float>(static_cast<double>(p.x) + p.w);
    r.ymin = p.y;
    r.ymax = static_cast<float>(static_cast<double>(p.y) + p.h);
  } else if (isMagnetKind(p.kind)) {
    // A magnet's square is centred on (x, y), not on the reference point used by its range circle.
    const double range = std::sqrt(static_cast<double>(p.dx) * p.dx + static_cast<double>(p.dy) * p.dy);
    r.xmin = static_cast<float>(p.x - range);
    r.xmax = static_cast<float>(p.x + range);
    r.ymin = static_cast<float>(p.y - range);
    r.ymax = static_cast<float>(p.y + range);
  } else if (p.kind == Kind::Fan) {
    const FanCone c = fanCone(p, 1);
    r.xmin = static_cast<float>(std::min({c.ax, c.bx, c.cx}) - 10);
    r.xmax = static_cast<float>(std::max({c.ax, c.bx, c.cx}) + 10);
    r.ymin = static_cast<float>(std::min({c.ay, c.by, c.cy}) - 10);
    r.ymax = static_cast<float>(std::max({c.ay, c.by, c.cy}) + 10);
  }
  return r;
}

float regionExtent(const Platform& p, Extent which) {
  const Region r = regionOf(p);
  switch (which) {
    case Extent::xmin:
      return r.xmin;
    case Extent::xmax:
      return r.xmax;
    case Extent::ymin:
      return r.ymin;
    case Extent::ymax:
      return r.ymax;
  }
  // This is reached only for an Extent value outside the four named ones.
  return 0;
}

void rebuildCollisionGrid(SimContext& game) {
  SimState& sim = game.sim;
  const Level& level = game.level;
  // Rows above kPlatformScanLast are never placed in the grid or the moving list.
  const int last = std::min<int>(level.highestplatform, kPlatformScanLast);

  sim.movinglist.clear();
  sim.gridvalid = kFalse;

  // The moving list and the box.
  bool boxed = false;
  for (int p = 0; p <= last; ++p) {
    const Platform& q = level.platforms[p];
    if (!q.inuse || !isDotAffectingKind(q.kind)) continue;
    if (!staysInGrid(game, p)) {
      sim.movinglist.push_back(static_cast<int16_t>(p));
    } else if (!boxed) {
      // The first object spans the box with its body, not its region.
      boxed = true;
      // Only the body box is used here, so this object's wider region may lie past the box edge.
      // Points out there read the nearest edge cell.
      sim.gridxmin = static_cast<float>(q.x - static_cast<double>(kGridBoxMargin));
      sim.gridymin = static_cast<float>(q.y - static_cast<double>(kGridBoxMargin));
      sim.gridxmax = static_cast<float>(static_cast<double>(q.x) + q.w + kGridBoxMargin);
      sim.gridymax = static_cast<float>(static_cast<double>(q.y) + q.h + kGridBoxMargin);
    } else {
      const Region r = regionOf(q);
      sim.gridxmin = std::min(sim.gridxmin, static_cast<float>(r.xmin - static_cast<double>(kGridBoxMargin)));
      sim.gridymin = std::min(sim.gridymin, static_cast<float>(r.ymin - static_cast<double>(kGridBoxMargin)));
      sim.gridxmax = std::max(sim.gridxmax, static_cast<float>(r.xmax + static_cast<double>(kGridBoxMargin)));
      sim.gridymax = std::max(sim.gridymax, static_cast<float>(r.ymax + static_cast<double>(kGridBoxMargin)));
    }
  }

  // The cells, counted first and then filled, so each cell's list is contiguous and in
  // ascending row order however many objects crowd into it.
  constexpr int kCellCount = kGridCells * kGridCells;
  // The sizes are kCellCount + 1 so that cellstart[c + 1] - cellstart[c] is cell c's count for
  // every cell, including the last.
  sim.cellstart.assign(kCellCount + 1, 0);
  sim.cellitems.clear();
  // The comparisons are negated rather than written as <= so that a NaN bound also bails out.
  if (!boxed || !(sim.gridxmax > sim.gridxmin) || !(sim.gridymax > sim.gridymin)) return;

  std::vector<CellRange> ranges;
  for (int p = 0; p <= last; ++p) {
    const Platform& q = level.platforms[p];
    if (!q.inuse || !isDotAffectingKind(q.kind) || !staysInGrid(game, p)) continue;
    const CellRange c = cellRange(sim, q, p);
    if (c.gx0 > c.gx1 || c.gy0 > c.gy1) continue;
    ranges.push_back(c);
    for (int gy = c.gy0; gy <= c.gy1; ++gy)
      for (int gx = c.gx0; gx <= c.gx1; ++gx) ++sim.cellstart[gy * kGridCells + gx + 1];
  }
  // Worked example: counts 2, 0, 3 become the offsets 0, 2, 2, 5, and the last entry is the total
  // item count.
  for (int k = 0; k < kCellCount; ++k) sim.cellstart[k + 1] += sim.cellstart[k];
  sim.cellitems.resize(static_cast<size_t>(sim.cellstart[kCellCount]));
  // fill holds one write cursor per cell, starting at that cell's offset. Filling the items in
  // ranges order keeps each cell's rows ascending.
  std::vector<int32_t> fill(sim.cellstart.begin(), sim.cellstart.end() - 1);
  for (const CellRange& c : ranges)
    for (int gy = c.gy0; gy <= c.gy1; ++gy)
      for (int gx = c.gx0; gx <= c.gx1; ++gx) sim.cellitems[fill[gy * kGridCells + gx]++] = c.p;

  // These reciprocals give gridCellOf its fast multiply. The origin copies sit next to them so
  // that gridCellAt can load each pair as doubles.
  sim.gridscalex = 99 / (static_cast<double>(sim.gridxmax) - sim.gridxmin);
  sim.gridscaley = 99 / (static_cast<double>(sim.gridymax) - sim.gridymin);
  sim.gridxorigin = sim.gridxmin;
  sim.gridyorigin = sim.gridymin;
  sim.gridvalid = kTrue;
}

}  // namespace fizz
