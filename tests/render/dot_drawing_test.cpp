// Dots: the bright core of pass 1 never goes below a pen of one pixel, and a field of dots
// of every size, popping size and streak looks exactly as the golden picture shows.
//
// After a deliberate change of the dots' look, look at the new picture and store it with
//   FIZZ_UPDATE_GOLDEN=1 ctest -R DotDrawing
#include "render/dot_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "render_fixture.h"
#include "level/level.h"
#include "sim/dots.h"

namespace fizz {
namespace {

TEST(DotDrawing, SmallDotsDrawTheirCoreWithPenWidthOne) {
  auto game = test::renderGame();
  Dot& d = game->level.dots[0];
  d.alive = kTrue;
  d.x = d.lastx = 50;
  d.y = d.lasty = 50;
  d.r = 200;
  d.g = 100;
  d.b = 50;
  const struct {
    float size;
    int most;   // pixels the core may cover
    int least;
  } cases[] = {{2, 2, 1}, {3, 2, 1}, {14, 200, 20}};
  for (const auto& c : cases) {
    game->render.window.clear(test::kPaper);
    d.size = c.size;
    drawDot(*game, game->render.window, 0, 1);
    const int n = test::changed(game->render.window).count;
    EXPECT_LE(n, c.most) << c.size;
    EXPECT_GE(n, c.least) << c.size;
  }
}

constexpr int kFieldW = 420, kFieldH = 400, kColumn = 30;
constexpr float kViewX = -6.5f, kViewY = 4.25f;

// The game's sizes, then a dot popping away (0.9 of the size each frame) down to pens of
// two and one pixels, with halves that round to the even pen.
constexpr float kSizes[] = {38, 30, 25, 18, 14, 12, 10.9f, 8.1f, 6.5f, 5.3f, 4.4f, 3.9f,
                            3.3f, 2.5f, 2.4f, 1.6f, 1.2f, 0.7f};
// Streaks (where the dot was, relative to where it is): none, sub-pixel, slow and fast in
// every direction, level and upright.
constexpr float kStreaks[][2] = {{0, 0},     {0.5f, 0.5f}, {1, 0},    {0, -1},   {-2, 3},
                                 {7, -5},    {-13, -2},    {3, 14},   {30, -22}, {-41, 17},
                                 {0, 25},    {-18, 0},     {-6, -29}, {22, 9.5f}};
// Fractions of the positions, halves among them: rounding goes to the even pixel.
constexpr float kFractions[] = {0, 0.5f, 0.25f, 1.5f, 0.75f, 0.4f, 2.5f};

// Dots straddling every edge and corner of the picture, in screen coordinates (before the
// view offset), with their streaks.
constexpr float kW = kFieldW, kH = kFieldH;
constexpr float kEdgeDots[][5] = {
    // x, y, streak x, streak y, size
    {-3, 60, 0, 0, 30},           {2.5f, 120, -20, 4, 18},        {-19, 200, 0, 0, 38},
    {kW - 1, 80, 0, 0, 25},       {kW + 3.5f, 150, 14, -9, 30},   {kW - 20, 260, 40, 0, 14},
    {120, -2, 0, 0, 25},          {160, 3.5f, 5, -30, 18},        {200, -18, 0, 0, 38},
    {90, kH + 1, 0, 0, 30},       {140, kH - 3.5f, -8, 22, 25},   {250, kH - 20, 0, 45, 12},
    {0, 0, 0, 0, 38},             {kW, 0, 12, -12, 25},           {0, kH, -9, 9, 30},
    {kW - 0.5f, kH - 0.5f, 0, 0, 18}, {-40, 300, 50, 2, 14},      {kW + 170, kH + 100, 0, 0, 38},
};

void putDot(Game& game, int i, float x, float y, float streakX, float streakY, float size) {
  Dot& d = game.level.dots[i];
  d.alive = kTrue;
  d.x = x;
  d.y = y;
  d.lastx = x + streakX;
  d.lasty = y + streakY;
  d.size = size;
  d.r = static_cast<int16_t>((i * 67) % 256);
  d.g = static_cast<int16_t>((i * 151 + 40) % 256);
  d.b = static_cast<int16_t>((i * 29 + 200) % 256);
}

std::unique_ptr<Game> dotField(int width = kFieldW) {
  auto game = test::renderGame(width, kFieldH);
  game->level.info.viewx = kViewX;
  game->level.info.viewy = kViewY;
  // A band of dots for each size, one column per streak, the streaks turning from band to
  // band; big dots and long streaks run into their neighbours.
  int n = 0;
  float top = 4;
  for (const float size : kSizes) {
    const float y = top + size / 2;
    for (size_t k = 0; k < std::size(kStreaks); ++k) {
      const auto& streak = kStreaks[(k + static_cast<size_t>(n) / 5) % std::size(kStreaks)];
      const float fx = kFractions[n % std::size(kFractions)];
      const float fy = kFractions[(n / 3) % std::size(kFractions)];
      putDot(*game, n, static_cast<float>(kColumn) * (static_cast<float>(k) + 0.5f) + fx - kViewX,
             y + fy - kViewY - 1, streak[0], streak[1], size);
      ++n;
    }
    top += size + 10;
  }
  for (const auto& e : kEdgeDots) {
    putDot(*game, n, e[0] - kViewX, e[1] - kViewY - 1, e[2], e[3], e[4]);
    ++n;
  }
  putDot(*game, n, 100, 100, 0, 0, 38);
  game->level.dots[n++].alive = kFalse;  // a dead dot draws nothing
  game->level.info.maxdots = static_cast<int16_t>(n);
  return game;
}

Surface drawDotField(int width = kFieldW) {
  auto game = dotField(width);
  const int n = game->level.info.maxdots;
  // The frame loop's order: every streak, then every core.
  Surface& s = game->render.window;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i)
      if (game->level.dots[i].alive) drawDot(*game, s, i, pass);
  return s;
}

TEST(DotDrawing, FieldOfDotsMatchesTheGoldenPicture) {
  const Surface field = drawDotField();
  const std::filesystem::path golden = std::filesystem::path(FIZZ_TEST_DATA) / "render_dot_field.png";
  if (std::getenv("FIZZ_UPDATE_GOLDEN")) {
    ASSERT_TRUE(field.savePng(golden));
    GTEST_SKIP() << "wrote " << golden;
  }
  Surface want;
  ASSERT_TRUE(want.load(golden)) << "no golden picture at " << golden;
  ASSERT_EQ(want.width(), field.width());
  ASSERT_EQ(want.height(), field.height());
  int off = 0;
  for (int y = 0; y < field.height(); ++y)
    for (int x = 0; x < field.width(); ++x) off += field.getPixel(x, y) != want.getPixel(x, y);
  if (off > 0) {
    const auto actual = std::filesystem::temp_directory_path() / "render_dot_field_actual.png";
    field.savePng(actual);
    ADD_FAILURE() << off << " pixels differ; this run's picture is " << actual;
  }
}

// The frame loop draws all dots at once; the stamps it keeps are made for one picture width,
// so the widths alternate here.
TEST(DotDrawing, AllDotsAtOnceLookLikeEachDotInTurn) {
  for (const int width : {kFieldW, 333, kFieldW, 96}) {
    auto game = dotField(width);
    drawDots(*game, game->render.window);
    EXPECT_TRUE(test::samePixels(game->render.window, drawDotField(width))) << width;
  }
  auto game = dotField();
  game->loop.levelcomplete = kTrue;  // the world stops: no dots
  drawDots(*game, game->render.window);
  EXPECT_EQ(test::changed(game->render.window).count, 0);
}

// Dots coming into play have no place of their own until a spout launches them (a new row
// sits at the level's origin, a row out of play where it last was): they wait unseen, in
// every drawing path. The dots already in play pop where they are, seen.
TEST(DotDrawing, DotsWaitingToPopInAreNotDrawnUntilASpoutLaunchesThem) {
  const struct {
    const char* how;
    void (*bringIn)(Game&);
  } cases[] = {
      {"the dot count raised", [](Game& g) { setDotCount(g, 8); }},
      {"a level with more dots reset", [](Game& g) {
         g.level.info.maxdots = 8;
         resetDots(g);
       }},
      {"rows back in play after fewer", [](Game& g) {
         setDotCount(g, 6);
         resetDots(g);
         for (int i = 2; i < 6; ++i) {  // launched, and last seen near the origin
           spawnDot(g, i);
           Dot& d = g.level.dots[i];
           d.x = d.lastx = static_cast<float>(3 * i);
           d.y = d.lasty = 5;
         }
         setDotCount(g, 2);
         resetDots(g);
         setDotCount(g, 8);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto game = test::renderGame();
    test::place(*game, 0, Kind::Spout, 150, 120, 10, 10);
    game->level.info.maxdots = 2;
    for (int i = 0; i < 2; ++i) addDot(*game, 60.0f + 40 * i, 60, i);
    // Rows 2..7 were out of play somewhere near the origin, as the menu's dots leave them.
    for (int i = 2; i < 8; ++i) {
      Dot& d = game->level.dots[i];
      d.x = d.lastx = static_cast<float>(3 * i);
      d.y = d.lasty = 5;
      d.size = 14;
    }
    c.bringIn(*game);
    ASSERT_EQ(game->level.info.maxdots, 8);
    Surface& w = game->render.window;
    drawDots(*game, w);
    test::Changed seen = test::changed(w);
    EXPECT_GT(seen.count, 0) << "the dots in play pop where they are";
    EXPECT_GE(seen.x1, 40) << "nothing near the origin";
    EXPECT_GE(seen.y1, 40) << "nothing near the origin";
    w.clear(test::kPaper);
    for (int i = 2; i < 8; ++i)
      for (const int pass : {0, 1}) drawDot(*game, w, i, pass);
    EXPECT_EQ(test::changed(w).count, 0);
    // Launched, a dot shows at its spout.
    spawnDot(*game, 5);
    drawDot(*game, w, 5, 0);
    drawDot(*game, w, 5, 1);
    seen = test::changed(w);
    EXPECT_GT(seen.count, 0);
    EXPECT_GE(seen.x1, 120);
  }
}

}  // namespace
}  // namespace fizz
