// The collision grid: its box and cells, the regions of influence, the moving list, the
// kinds it ignores, and crowds larger than a cell was once meant to hold.
#include "sim/collision_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/dot_collision.h"
#include "sim_fixture.h"

namespace fizz {
namespace {

using Grid = test::SimLevel;

bool listed(const SimState& sim, int gx, int gy, int row) {
  const auto cell = gridCell(sim, gx, gy);
  return std::find(cell.begin(), cell.end(), row) != cell.end();
}

int cellsListing(const SimState& sim, int row) {
  int n = 0;
  for (int gy = 0; gy < kGridCells; ++gy)
    for (int gx = 0; gx < kGridCells; ++gx) n += listed(sim, gx, gy, row);
  return n;
}

TEST_F(Grid, AOneBlockLevelSpansItsBoxAndCells) {
  add(Kind::Solid, 0, 0, 100, 20);
  rebuildCollisionGrid(*game);
  const SimState& sim = game->sim;
  ASSERT_TRUE(sim.gridvalid);
  EXPECT_FLOAT_EQ(sim.gridxmin, -200);
  EXPECT_FLOAT_EQ(sim.gridymin, -200);
  EXPECT_FLOAT_EQ(sim.gridxmax, 300);
  EXPECT_FLOAT_EQ(sim.gridymax, 220);
  // Listed in gx 29..70 and gy 35..64, nowhere else.
  for (int gy = 0; gy < kGridCells; ++gy)
    for (int gx = 0; gx < kGridCells; ++gx) {
      const bool inside = gx >= 29 && gx <= 70 && gy >= 35 && gy <= 64;
      if (listed(sim, gx, gy, 0) != inside) {
        ADD_FAILURE() << "cell " << gx << ", " << gy;
      }
    }
  // A dot reads the cell its centre is in; outside the box, the nearest edge cell.
  EXPECT_EQ(gridCellX(sim, 0), 39);
  EXPECT_EQ(gridCellY(sim, 0), 47);
  EXPECT_EQ(gridCellX(sim, -5000), 0);
  EXPECT_EQ(gridCellY(sim, 1e30), 99);
}

TEST_F(Grid, CellsAtTheirEdgesFollowTheDividedFormula) {
  add(Kind::Solid, 0, 0, 100, 20);
  add(Kind::Solid, 613.7f, 377.3f, 10, 10);
  rebuildCollisionGrid(*game);
  const SimState& sim = game->sim;
  const double w = static_cast<double>(sim.gridxmax) - sim.gridxmin;
  for (int k = -1; k <= 100; ++k)
    for (const double nudge : {-1e-9, -1e-12, 0.0, 1e-12, 1e-9}) {
      const double x = sim.gridxmin + k * w / 99 + nudge;
      const double c = (x - sim.gridxmin) / w * 99;
      const int expected = c > 0 ? std::min(static_cast<int>(c), 99) : 0;
      if (gridCellX(sim, x) != expected) {
        ADD_FAILURE() << "edge " << k << " nudged " << nudge;
      }
    }
}

TEST_F(Grid, RegionsOfInfluence) {
  struct Case {
    const char* name;
    Kind kind;
    float dx, dy;
    Region region;
  };
  // Each object 10 x 10 at (100, 100).
  const Case cases[] = {
      {"block: its body", Kind::Ice, 30, 40, {100, 110, 100, 110}},
      {"area: its body", Kind::Water, 30, 40, {100, 110, 100, 110}},
      {"magnet: R around (x, y)", Kind::Repel, 30, 40, {50, 150, 50, 150}},
      // Straight down: getangle 360, so the base lies across at 6.28 rad; R / 3 + 1 = 31.
      {"fan: its cone and 10",
       Kind::Fan,
       0,
       90,
       {64.00016f, 145.99985f, 95, 205.09874f}},
      {"spout: none", Kind::Spout, 30, 40, {0, 0, 0, 0}},
      {"label: none", Kind::Label, 30, 40, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform p;
    p.inuse = kTrue;
    p.kind = c.kind;
    p.x = p.y = 100;
    p.w = p.h = 10;
    p.dx = c.dx;
    p.dy = c.dy;
    EXPECT_NEAR(regionExtent(p, Extent::xmin), c.region.xmin, 1e-3);
    EXPECT_NEAR(regionExtent(p, Extent::xmax), c.region.xmax, 1e-3);
    EXPECT_NEAR(regionExtent(p, Extent::ymin), c.region.ymin, 1e-3);
    EXPECT_NEAR(regionExtent(p, Extent::ymax), c.region.ymax, 1e-3);
  }
}

TEST_F(Grid, SelectedAndCarriedObjectsMoveToTheMovingList) {
  struct Case {
    const char* name;
    void (*mark)(Game&, int row);
  };
  const Case cases[] = {
      {"selplatform", [](Game& g, int row) { g.selection.selplatform = static_cast<int16_t>(row); }},
      {"in the group", [](Game& g, int row) { g.level.platforms[row].selected = kTrue; }},
      {"carried", [](Game& g, int row) { g.level.platforms[row].hasattached = kTrue; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel();
    add(Kind::Solid, 0, 0, 100, 20);
    const int row = rowOf(add(Kind::Fan, 500, 500, 10, 10));
    c.mark(*game, row);
    rebuildCollisionGrid(*game);
    EXPECT_EQ(game->sim.movinglist, std::vector<int16_t>{static_cast<int16_t>(row)});
    EXPECT_EQ(cellsListing(game->sim, row), 0);
    // Let go, it returns to the cells at the next rebuild.
    game->selection.selplatform = -1;
    game->level.platforms[row].selected = kFalse;
    game->level.platforms[row].hasattached = kFalse;
    rebuildCollisionGrid(*game);
    EXPECT_TRUE(game->sim.movinglist.empty());
    EXPECT_GT(cellsListing(game->sim, row), 0);
  }
}

TEST_F(Grid, ObjectsThatNeverTouchDotsStayOutOfTheGrid) {
  const Kind kinds[] = {Kind::Spout,     Kind::LogicBox,        Kind::Label,  Kind::Nail,
                        Kind::Hydraulic, Kind::CircleHydraulic, Kind::Unknown};
  for (const Kind k : kinds) {
    SCOPED_TRACE(static_cast<int>(k));
    freshLevel();
    add(k, 0, 0, 50, 50);
    Platform& selected = add(k, 100, 0, 50, 50);
    game->selection.selplatform = static_cast<int16_t>(rowOf(selected));
    rebuildCollisionGrid(*game);
    EXPECT_FALSE(game->sim.gridvalid);  // nothing to sort: every object is tested
    EXPECT_TRUE(game->sim.movinglist.empty());
    add(Kind::Solid, 0, 0, 50, 50);
    rebuildCollisionGrid(*game);
    EXPECT_TRUE(game->sim.gridvalid);
    EXPECT_EQ(cellsListing(game->sim, 0), 0);
    EXPECT_EQ(cellsListing(game->sim, 1), 0);
    EXPECT_TRUE(game->sim.movinglist.empty());
  }
}

// A cell's list and the moving list once had fixed sizes (100 and 129): a crowd beyond them
// must still all act on the dot, or it falls through blocks.
TEST_F(Grid, EveryObjectOfACrowdedCellOrMovingListActs) {
  std::vector<Platform*> counters;
  for (int k = 0; k < 300; ++k) counters.push_back(&add(Kind::InArea, 100, 100, 20, 20));
  const int floor = rowOf(add(Kind::Solid, 90, 125, 40, 10));
  for (int k = 0; k < 200; ++k) add(Kind::InArea, 100, 100, 20, 20).hasattached = kTrue;
  add(Kind::Solid, 2000, 2000, 10, 10);  // a far corner, so the cells are small
  rebuildCollisionGrid(*game);
  ASSERT_TRUE(game->sim.gridvalid);
  const SimState& sim = game->sim;
  const auto cell = gridCell(sim, gridCellX(sim, 110), gridCellY(sim, 110));
  ASSERT_EQ(cell.size(), 301u);
  EXPECT_TRUE(std::is_sorted(cell.begin(), cell.end()));
  EXPECT_EQ(cell.back(), floor);
  EXPECT_EQ(sim.movinglist.size(), 200u);

  Dot& d = dot(110, 110, 0, 2);
  collideDot(*game, 0);
  for (int k = floor + 1; k <= floor + 200; ++k) EXPECT_EQ(game->level.platforms[k].count, 1) << k;
  for (const Platform* p : counters) EXPECT_EQ(p->count, 1);
  // The block under the crowd still holds the dot up.
  for (int k = 0; k < 50; ++k) stepDot(*game, 0);
  EXPECT_NEAR(d.y, 120, 1);
}

}  // namespace
}  // namespace fizz
