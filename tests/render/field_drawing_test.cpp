// The force fields' displays: a fan's drifting cross lines and cone, a magnet's ripples and
// range circle, the spout's picture.
#include "render/field_drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../sim/sim_fixture.h"

namespace fizz {
namespace {

// Fixture that draws one platform row's field effects onto a 400 x 400 paper window at a chosen
// frame count and returns the pixels, so whole pictures can be compared with == and counted.
class FieldDisplay : public test::SimLevel {
 protected:
  static constexpr Rgb kPaper = rgb(255, 255, 255);
  void SetUp() override { freshDisplay(); }
  // A fresh level on a 400 x 400 window of paper, for each case of a table.
  void freshDisplay() {
    freshLevel();
    game->render.window.resize(400, 400, kPaper);
  }
  // Clearing first means each picture shows only this row's effects; the copy is row-major, so
  // pixel (x, y) is at y * 400 + x.
  std::vector<uint32_t> draw(int row, int framecount) {
    game->render.window.clear(kPaper);
    game->loop.framecount = static_cast<int16_t>(framecount);
    drawFieldEffects(*game, row);
    const Surface& s = game->render.window;
    return {s.pixels(), s.pixels() + s.width() * s.height()};
  }
  // Distinct colours other than paper; an empty picture gives an empty set.
  static std::set<Rgb> colours(const std::vector<uint32_t>& px) {
    std::set<Rgb> out;
    for (uint32_t p : px)
      if (Surface::fromPixel(p) != kPaper) out.insert(Surface::fromPixel(p));
    return out;
  }
  static int lit(const std::vector<uint32_t>& px) {
    int n = 0;
    for (uint32_t p : px) n += Surface::fromPixel(p) != kPaper;
    return n;
  }
};

TEST_F(FieldDisplay, AFanSwitchedOffIsFrozenDottedAndGrey) {
  Platform& fan = add(Kind::Fan, 100, 100, 10, 10);
  fan.dx = 150;
  fan.dy = 60;
  const int row = rowOf(fan);
  // The frame-0 picture is the reference for the switched-off fan, whose lines must be a gapped
  // subset of it.
  const auto running0 = draw(row, 0);  // phase 0, like a switched-off fan
  EXPECT_NE(draw(row, 37), running0);
  EXPECT_GT(colours(running0).size(), 3u);

  fan.inactive = kTrue;
  const auto off = draw(row, 37);
  EXPECT_EQ(draw(row, 500), off);
  EXPECT_EQ(colours(off), std::set<Rgb>{rgb(100, 100, 100)});
  // The same lines as at phase 0, with gaps.
  int outside = 0;
  // Counts pixels lit in the switched-off picture but paper at phase 0; any such pixel means the
  // frozen lines left the phase-0 lines.
  for (size_t k = 0; k < off.size(); ++k)
    outside += off[k] != Surface::toPixel(kPaper) && running0[k] == Surface::toPixel(kPaper);
  EXPECT_EQ(outside, 0);
  EXPECT_LT(lit(off), lit(running0));
}

TEST_F(FieldDisplay, MagnetsShowRipplesAndTheirRangeWhenSelected) {
  struct Case {
    Kind kind;
    Rgb range, off;
  };
  // Each magnet kind with the colour of its range circle and its switched-off colour.
  for (const Case c : {Case{Kind::Repel, rgb(155, 40, 40), rgb(255, 160, 160)},
                       Case{Kind::Attract, rgb(40, 155, 40), rgb(160, 255, 160)}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    freshDisplay();
    Platform& m = add(c.kind, 190, 190, 20, 20);
    m.dx = 120;
    const int row = rowOf(m);
    const auto plain = draw(row, 10);
    EXPECT_EQ(colours(plain).count(c.range), 0u);
    EXPECT_GT(colours(plain).size(), 2u);

    game->selection.selplatform = static_cast<int16_t>(row);
    const auto selected = draw(row, 10);
    // Row 200, column 320: the magnet's centre (190 + 20 / 2 = 200) plus dx = 120 along the row.
    EXPECT_EQ(Surface::fromPixel(selected[200 * 400 + 200 + 120]), c.range);  // radius R on the centre
    EXPECT_EQ(Surface::fromPixel(selected[200 * 400 + 200 + 119]), c.range);  // pen width 2

    // Without a selection the range circle is gone, so the off picture holds only the off colour.
    game->selection.selplatform = -1;
    m.inactive = kTrue;
    const auto off = draw(row, 10);
    EXPECT_EQ(colours(off), std::set<Rgb>{c.off});
  }
}

TEST_F(FieldDisplay, TheSpoutIsDrawnCentredOnItsPoint) {
  const int row = rowOf(add(Kind::Spout, 150, 100, 10, 10));
  game->level.info.viewx = 20;
  game->level.info.viewy = 30;
  const auto px = draw(row, 0);
  int x0 = 400, y0 = 400, x1 = -1, y1 = -1;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x)
      if (Surface::fromPixel(px[y * 400 + x]) != kPaper) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  EXPECT_EQ(x1 - x0 + 1, kSpoutPictureSize);
  EXPECT_EQ(y1 - y0 + 1, kSpoutPictureSize);
  // The spout placed at (150, 100) with view (20, 30) must have its picture centred at (170, 130).
  EXPECT_EQ(x0 + kSpoutPictureSize / 2, 170);
  EXPECT_EQ(y0 + kSpoutPictureSize / 2, 130);
}

}  // namespace
}  // namespace fizz
