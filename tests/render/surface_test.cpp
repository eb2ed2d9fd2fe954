// The drawing surface: the pixel rules that decide how the game looks (pens, dashes, hatches,
// masked sprites), clipping at every edge, text, and picture files.
#include "render/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fizz {
namespace {

// Paper is black, which is also what a Surface built without a colour holds. Fresh surfaces
// therefore read as '.' in art().
constexpr Rgb kPaper = rgb(0, 0, 0);
constexpr Rgb kInk = rgb(255, 255, 255);
constexpr Rgb kFill = rgb(0, 160, 0);

// The rectangle (x, y, w, h) of a surface as text, one string per row: '#' ink, '+' fill
// colour, '.' paper, '?' anything else.
std::vector<std::string> art(const Surface& s, int x, int y, int w, int h) {
  std::vector<std::string> rows;
  for (int j = y; j < y + h; ++j) {
    std::string row;
    for (int i = x; i < x + w; ++i) {
      const Rgb c = s.getPixel(i, j);
      row += c == kInk ? '#' : c == kFill ? '+' : c == kPaper ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}
std::vector<std::string> art(const Surface& s) { return art(s, 0, 0, s.width(), s.height()); }

// Pixel (i, j) against the definition of a wide line: its centre within w/2 of the segment,
// whose ends move half a pixel up-left for an even w. Exact, in doubled coordinates.
bool inWideLine(int i, int j, int x1, int y1, int x2, int y2, int w) {
  // For an even width, the centre line lies between pixel rows. Working in doubled coordinates,
  // the half-pixel shift up-left becomes subtracting 1. For example, w = 2 from (5, 5) puts the
  // end at doubled 9, meaning 4.5.
  const long long sh = w % 2 == 0 ? 1 : 0;
  const long long ax = 2LL * x1 - sh, ay = 2LL * y1 - sh, bx = 2LL * x2 - sh, by = 2LL * y2 - sh;
  // A radius of w/2 in doubled units is w, so the squared radius is w * w.
  const long long px = 2LL * i, py = 2LL * j, r2 = 1LL * w * w;
  const long long dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  // t is the dot product of the pixel's offset with the segment, so t / len2 is how far along the
  // segment the pixel projects.
  const long long t = (px - ax) * dx + (py - ay) * dy;
  auto dist2 = [](long long u, long long v) { return u * u + v * v; };
  // A pixel that projects before the start, or any pixel of a zero-length line, is measured
  // against the start point alone. This makes the ends round.
  if (len2 == 0 || t <= 0) return dist2(px - ax, py - ay) <= r2;
  if (t >= len2) return dist2(px - bx, py - by) <= r2;
  // The squared perpendicular distance is cross^2 / len2. Multiplying through avoids a division.
  // With ends up to a million away, the doubled coordinates make cross about 10^13, so its square
  // needs 128 bits.
  const __int128 cross = static_cast<__int128>(px - ax) * dy - static_cast<__int128>(py - ay) * dx;
  return cross * cross <= static_cast<__int128>(r2) * len2;
}

// ---- pixels ----

TEST(SurfacePixels, ChannelOrderRoundTrips) {
  Surface s(4, 3);
  s.setPixel(2, 1, rgb(1, 2, 3));
  // Raw pixel 6 (row 1 * width 4 + column 2) holds red in the high byte. The Rgb returned by rgb()
  // and getPixel keeps red in the low byte.
  EXPECT_EQ(s.pixels()[1 * 4 + 2], 0x00010203u);  // 0x00RRGGBB inside
  EXPECT_EQ(s.getPixel(2, 1), rgb(1, 2, 3));       // 0x00BBGGRR outside
  // Pitch is the byte length of one row: 4 pixels of 4 bytes each.
  EXPECT_EQ(s.pitch(), 16);

  // Writes one past each edge, which must be dropped. The loop below proves no raw pixel other
  // than index 6 changed.
  s.setPixel(-1, 0, kInk);
  s.setPixel(4, 0, kInk);
  s.setPixel(0, 3, kInk);
  EXPECT_EQ(s.getPixel(-1, 0), 0u);
  EXPECT_EQ(s.getPixel(0, 3), 0u);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(s.pixels()[k], k == 6 ? 0x00010203u : 0u) << k;
}

// ---- pens ----

TEST(SurfacePen, WidthTwoBoxHasSquareCornersCentredOnItsEdges) {
  Surface s(10, 9);
  // The edges run along x 2..7 and y 2..6. With pen width 2 each edge also covers the row or
  // column before it, so ink spans columns 1..7 and rows 1..6.
  s.box(2, 2, 7, 6, kInk, Pen{2});
  const std::vector<std::string> expected = {
      "..........",  //
      ".#######..",  // a width-2 edge at y covers rows y - 1 and y
      ".#######..",  //
      ".##...##..",  //
      ".##...##..",  //
      ".#######..",  //
      ".#######..",  //
      "..........",  //
      "..........",  //
  };
  EXPECT_EQ(art(s), expected);
}

TEST(SurfacePen, DashPatternsAlongALine) {
  struct Case {
    PenStyle style;
    const char* pixels;
  };
  // Over 30 pixels: Dashed is 18 on and 6 off. Dotted is 3 on and 3 off. DashDot is 9 on, 6 off, 3
  // on, 6 off. DashDotDot is 9 on, then 3 off and 3 on twice, then 3 off.
  const Case cases[] = {
      {PenStyle::Solid, "##############################"},
      {PenStyle::Dashed, "##################......######"},
      {PenStyle::Dotted, "###...###...###...###...###..."},
      {PenStyle::DashDot, "#########......###......######"},
      {PenStyle::DashDotDot, "#########...###...###...######"},
  };
  for (const Case& c : cases) {
    Surface s(30, 1);
    s.line(0, 0, 29, 0, kInk, Pen{1, c.style});
    EXPECT_EQ(art(s)[0], c.pixels) << "style " << static_cast<int>(c.style);
    // Drawn the other way, the pattern starts at the other end.
    Surface back(30, 1);
    back.line(29, 0, 0, 0, kInk, Pen{1, c.style});
    std::string reversed = c.pixels;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(art(back)[0], reversed) << "style " << static_cast<int>(c.style);
  }
}

TEST(SurfacePen, DottedPatternRunsOnAroundABoxAndRestartsPerLine) {
  const Pen dotted{1, PenStyle::Dotted};
  Surface s(4, 4);
  // The perimeter is walked clockwise as one path: (0,0)..(2,0) on, (3,0)..(3,2) off, (3,3)..(1,3)
  // on, (0,3)..(0,1) off. Because the pattern carries on round the corners, the four sides differ.
  s.box(0, 0, 3, 3, kInk, dotted);  // perimeter clockwise from the top-left: 3 on, 3 off, ...
  EXPECT_EQ(art(s), (std::vector<std::string>{"###.", "....", "....", ".###"}));

  Surface t(8, 2);
  t.line(0, 0, 1, 0, kInk, dotted);
  t.line(2, 0, 7, 0, kInk, dotted);  // a new line: the pattern starts over
  // The first line inks columns 0..1. The second starts its pattern afresh with 3 on, adding
  // columns 2..4.
  EXPECT_EQ(art(t)[0], "#####...");
}

TEST(SurfacePen, WidePensIgnoreTheDashStyle) {
  Surface s(30, 4);
  // A width-2 line at row 1 covers rows 0 and 1. Both rows are fully inked, so the dotted pattern
  // has no effect on a wide pen.
  s.line(0, 1, 29, 1, kInk, Pen{2, PenStyle::Dotted});
  EXPECT_EQ(art(s)[0], std::string(30, '#'));
  EXPECT_EQ(art(s)[1], std::string(30, '#'));
  EXPECT_EQ(art(s)[2], std::string(30, '.'));
}

TEST(SurfacePen, DotsAreRoundAndExactlyTheirWidthAcross) {
  struct Case {
    int width;
    std::vector<std::string> pixels;  // rows y - w/2 .., columns x - w/2 ..
  };
  const Case cases[] = {
      {1, {"#"}},
      {2, {"##", "##"}},
      {3, {"###", "###", "###"}},
      {4, {".##.", "####", "####", ".##."}},
      {5, {".###.", "#####", "#####", "#####", ".###."}},
      {10,
       {"...####...", ".########.", ".########.", "##########", "##########", "##########",
        "##########", ".########.", ".########.", "...####..."}},
  };
  for (const Case& c : cases) {
    Surface s(30, 30);
    s.dot(15, 15, kInk, c.width);
    // A dot of width w fills a w x w square starting w/2 left of and above its centre. For even w
    // that puts the centre right of and below the middle.
    const int w = c.width, a = w / 2;
    EXPECT_EQ(art(s, 15 - a, 15 - a, w, w), c.pixels) << "width " << w;
    // Nothing outside the w x w square.
    int count = 0, expected = 0;
    for (int j = 0; j < 30; ++j)
      for (int i = 0; i < 30; ++i) count += s.getPixel(i, j) == kInk;
    for (const std::string& row : c.pixels) expected += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    EXPECT_EQ(count, expected) << "width " << w;
  }
}

TEST(SurfacePen, HorizontalWideLineCoversItsRows) {
  for (int w = 1; w <= 9; ++w) {
    Surface s(20, 20);
    s.line(5, 10, 14, 10, kInk, Pen{w});
    for (int j = 0; j < 20; ++j) {
      // A width-w line at row 10 covers rows 10 - w/2 through 10 - w/2 + w - 1. For example, w = 4
      // gives rows 8..11 and w = 5 gives rows 8..12.
      const bool inside = j >= 10 - w / 2 && j <= 10 - w / 2 + w - 1;
      EXPECT_EQ(s.getPixel(10, j) == kInk, inside) << "width " << w << " row " << j;
    }
  }
}

// The row-by-row filling of wide lines against the definition, for many lines of every
// direction and width, including zero-length and axis-aligned ones.
TEST(SurfacePen, WideLinesMatchTheirDefinition) {
  // A fixed seed makes the 1000 random lines the same on every run, so a failure can be reproduced
  // from its message.
  std::mt19937 rng(7);
  auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  for (int n = 0; n < 1000; ++n) {
    const int x1 = pick(10, 60), y1 = pick(10, 60);
    int x2 = x1 + pick(-40, 40), y2 = y1 + pick(-40, 40);
    if (n % 10 == 0) x2 = x1;  // vertical
    if (n % 10 == 1) y2 = y1;  // horizontal
    if (n % 10 == 2) x2 = x1 + (y2 - y1);  // diagonal
    if (n % 10 == 3) x2 = x1, y2 = y1;     // dot
    // An end up to a million pixels away makes the slope nearly flat or steep at fine precision.
    // Any rounding in the row-by-row fill would then show up as stray pixels.
    if (n % 10 == 4) {                     // from far away, where rounding is coarsest
      x2 = x1 + pick(-1000000, 1000000);
      y2 = y1 - pick(-1000000, 1000000);
    }
    const int w = pick(2, 40);
    Surface s(70, 70);
    s.line(x1, y1, x2, y2, kInk, Pen{w});
    int wrong = 0;
    for (int j = 0; j < 70; ++j)
      for (int i = 0; i < 70; ++i)
        wrong += (s.getPixel(i, j) == kInk) != inWideLine(i, j, x1, y1, x2, y2, w);
    // ASSERT stops at the first wrong line, so one bug does not flood the output with 1000
    // failures.
    ASSERT_EQ(wrong, 0) << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") width " << w;
  }
}

TEST(SurfacePen, ThinLinesJoinBothEndsEitherWay) {
  const int lines[][4] = {{0, 0, 9, 4}, {3, 9, 5, 0}, {0, 5, 9, 5}, {2, 2, 2, 2}, {9, 9, 0, 0}, {1, 0, 8, 7}};
  for (const auto& l : lines) {
    Surface a(10, 10), b(10, 10);
    a.line(l[0], l[1], l[2], l[3], kInk);
    b.line(l[2], l[3], l[0], l[1], kInk);
    // Drawing from either end must give the same pixels, so the stepping must not favour one
    // direction.
    EXPECT_EQ(art(a), art(b));
    EXPECT_EQ(a.getPixel(l[0], l[1]), kInk);
    EXPECT_EQ(a.getPixel(l[2], l[3]), kInk);
    int count = 0;
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) count += a.getPixel(i, j) == kInk;
    // A thin line has exactly one pixel per step of its longer axis. For example, (0,0)-(9,4) has
    // 10 pixels and the single point (2,2) has 1.
    EXPECT_EQ(count, std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1])) + 1);
  }
}

TEST(SurfacePen, CirclesFollowTheirRadius) {
  for (int r = 0; r <= 25; ++r) {
    Surface s(61, 61);
    s.circle(30, 30, r, kInk);
    int count = 0;
    for (int j = 0; j < 61; ++j) {
      for (int i = 0; i < 61; ++i) {
        if (s.getPixel(i, j) != kInk) continue;
        ++count;
        const int x = i - 30, y = j - 30;
        // Each inked pixel must lie within half a pixel of the true radius.
        EXPECT_LE(std::abs(std::hypot(x, y) - r), 0.5) << "r " << r;
        // All eight symmetric pixels are drawn too.
        for (int k = 0; k < 8; ++k) {
          // Bit 0 of k mirrors x, bit 1 mirrors y, and bit 2 swaps the axes. Together the eight k
          // values reach all eight octant images of the pixel.
          const int u = k & 1 ? -x : x, v = k & 2 ? -y : y;
          EXPECT_EQ(s.getPixel(30 + (k & 4 ? v : u), 30 + (k & 4 ? u : v)), kInk) << "r " << r;
        }
      }
    }
    // A circle of radius r has at least 4r pixels, and radius 0 still draws its centre.
    EXPECT_GE(count, r == 0 ? 1 : 4 * r) << "r " << r;
  }
  // A dashed circle draws part of the same pixels.
  Surface solid(61, 61), dashed(61, 61);
  solid.circle(30, 30, 25, kInk);
  dashed.circle(30, 30, 25, kInk, Pen{1, PenStyle::Dashed});
  int on = 0, total = 0;
  for (int k = 0; k < 61 * 61; ++k) {
    // Every dashed pixel must also be a solid pixel. The counts below require that some, but fewer
    // than all, pixels are dropped.
    if (dashed.pixels()[k]) {
      EXPECT_TRUE(solid.pixels()[k]);
    }
    on += dashed.pixels()[k] != 0;
    total += solid.pixels()[k] != 0;
  }
  EXPECT_GT(on, total / 2);
  EXPECT_LT(on, total);
}

TEST(SurfacePen, WideCirclesAreRingsOfThePenWidth) {
  for (int w : {2, 3, 6, 9}) {
    for (int r : {0, 3, 12}) {
      Surface s(41, 41);
      s.circle(20, 20, r, kInk, Pen{w});
      // As for wide lines, an even width shifts the ring's centre half a pixel. Pixels exactly w/2
      // from the radius are skipped, since the test leaves which way they fall open.
      const double sh = w % 2 == 0 ? 0.5 : 0;
      for (int j = 0; j < 41; ++j) {
        for (int i = 0; i < 41; ++i) {
          const double d = std::hypot(i - 20 + sh, j - 20 + sh);
          if (std::abs(std::abs(d - r) - w / 2.0) < 1e-9) continue;  // on the edge
          EXPECT_EQ(s.getPixel(i, j) == kInk, std::abs(d - r) <= w / 2.0)
              << "w " << w << " r " << r << " at " << i << "," << j;
        }
      }
    }
  }
}

// ---- boxes and hatches ----

TEST(SurfaceBox, HatchesAreAnchoredAtTheSurfaceOrigin) {
  struct Case {
    FillStyle style;
    std::vector<std::string> pixels;
  };
  // The box spans columns 3..13 and rows 2..11; its outline is drawn in ink.
  const Case cases[] = {
      {FillStyle::Solid, {"###########", "#+++++++++#", "#+++++++++#", "#+++++++++#", "#+++++++++#",
           "#+++++++++#", "#+++++++++#", "#+++++++++#", "#+++++++++#", "###########"}},
      {FillStyle::None, {"###########", "#.........#", "#.........#", "#.........#", "#.........#",
           "#.........#", "#.........#", "#.........#", "#.........#", "###########"}},
      {FillStyle::Horizontal, {"###########", "#.........#", "#.........#", "#.........#", "#.........#",
           "#.........#", "#+++++++++#", "#.........#", "#.........#", "###########"}},
      {FillStyle::UpwardDiagonal, {"###########", "#.+.......#", "#+.......+#", "#.......+.#", "#......+..#",
           "#.....+...#", "#....+....#", "#...+.....#", "#..+......#", "###########"}},
      {FillStyle::CrossHatch, {"###########", "#....+....#", "#....+....#", "#....+....#", "#....+....#",
           "#....+....#", "#+++++++++#", "#....+....#", "#....+....#", "###########"}},
  };
  for (const Case& c : cases) {
    Surface s(16, 14);
    s.box(3, 2, 13, 11, kInk, Pen{}, Fill{c.style, kFill});
    const int style = static_cast<int>(c.style);
    EXPECT_EQ(art(s, 3, 2, 11, 10), c.pixels) << "fill style " << style;
    // Columns 0..2 lie left of the box, so the fill must not spill outside the outline.
    EXPECT_EQ(art(s, 0, 0, 3, 14), std::vector<std::string>(14, "...")) << "fill style " << style;
  }
}

TEST(SurfaceBox, InteriorIsFilledBeforeTheDashedOutline) {
  Surface s(30, 3);
  s.box(0, 0, 29, 2, kInk, Pen{1, PenStyle::Dashed}, Fill{FillStyle::Solid, kFill});
  // The interior fill reaches under the edge, and the dashed outline is drawn afterwards. Its
  // 6-pixel gap at columns 18..23 therefore shows fill, not paper.
  EXPECT_EQ(art(s)[0], "##################++++++######");  // the gaps show the fill
  EXPECT_EQ(art(s)[1], "#++++++++++++++++++++++++++++#");
}

TEST(SurfaceBox, FillBoxIsSolidAndReachesOutWithAWidePen) {
  Surface s(8, 8);
  // Corners are inclusive: (2,2)-(5,4) fills 4 x 3 pixels.
  s.fillBox(2, 2, 5, 4, kInk);
  EXPECT_EQ(art(s, 1, 1, 6, 5),
            (std::vector<std::string>{"......", ".####.", ".####.", ".####.", "......"}));
  Surface t(8, 8);
  // A width of 3 grows the box by 3/2 = 1 on each side, so (3,3)-(4,4) fills (2,2)-(5,5).
  t.fillBox(3, 3, 4, 4, kInk, 3);
  EXPECT_EQ(art(t, 1, 1, 6, 6), (std::vector<std::string>{"......", ".####.", ".####.", ".####.",
                                                         ".####.", "......"}));
}

// ---- copies ----

// A surface whose every pixel differs.
Surface gradient(int w, int h, int seed = 0) {
  Surface s(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) s.setPixel(i, j, rgb(i * 7 + seed, j * 11 + 3, (i * j + seed) & 0xFF));
  return s;
}

TEST(SurfaceCopy, MaskedSpriteShowsTheBackgroundWhereTheMaskIsBlack) {
  // A 3 x 3 sprite opaque on its middle column and middle row: white elsewhere; the mask is
  // white where the sprite is opaque.
  Surface sprite(3, 3, rgb(255, 255, 255)), mask(3, 3, rgb(0, 0, 0));
  for (int k = 0; k < 3; ++k) {
    sprite.setPixel(1, k, rgb(200, 10, 10));
    sprite.setPixel(k, 1, rgb(10, 10, 200));
    mask.setPixel(1, k, rgb(255, 255, 255));
    mask.setPixel(k, 1, rgb(255, 255, 255));
  }
  const Surface background = gradient(6, 6);
  Surface s = background;
  s.copyMasked(2, 1, 3, 3, sprite, mask, 0, 0);
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) {
      const int u = i - 2, v = j - 1;
      // Any non-black mask pixel counts as opaque. Outside the 3 x 3 sprite placed at (2,1), the
      // background must be untouched.
      const bool opaque = u >= 0 && u < 3 && v >= 0 && v < 3 && mask.getPixel(u, v) != 0;
      EXPECT_EQ(s.getPixel(i, j), opaque ? sprite.getPixel(u, v) : background.getPixel(i, j))
          << i << "," << j;
    }
  }
}

TEST(SurfaceCopy, OperationsCombineBitwise) {
  Surface src(2, 1);
  src.setPixel(0, 0, rgb(0x0F, 0xF0, 0x33));
  src.setPixel(1, 0, rgb(0xFF, 0x00, 0x81));
  const Rgb under = rgb(0x3C, 0x3C, 0xC3);
  const struct {
    CopyOp op;
    Rgb first, second;
  } cases[] = {
      {CopyOp::Copy, rgb(0x0F, 0xF0, 0x33), rgb(0xFF, 0x00, 0x81)},
      {CopyOp::Or, rgb(0x3F, 0xFC, 0xF3), rgb(0xFF, 0x3C, 0xC3)},
      {CopyOp::And, rgb(0x0C, 0x30, 0x03), rgb(0x3C, 0x00, 0x81)},
  };
  for (const auto& c : cases) {
    Surface s(2, 1, under);
    s.copyFrom(0, 0, 2, 1, src, 0, 0, c.op);
    EXPECT_EQ(s.getPixel(0, 0), c.first);
    EXPECT_EQ(s.getPixel(1, 0), c.second);
  }
}

TEST(SurfaceCopy, KeyColourIsTransparent) {
  const Rgb key = rgb(247, 247, 247);
  Surface label(3, 1, key);
  label.setPixel(1, 0, rgb(1, 2, 3));
  Surface s(5, 1, rgb(9, 9, 9));
  // Only the middle label pixel differs from the key, so only destination column 2 may change.
  s.copyKeyed(1, 0, 3, 1, label, 0, 0, key);
  EXPECT_EQ(s.getPixel(1, 0), rgb(9, 9, 9));
  EXPECT_EQ(s.getPixel(2, 0), rgb(1, 2, 3));
  EXPECT_EQ(s.getPixel(3, 0), rgb(9, 9, 9));
}

TEST(SurfaceCopy, StretchIsNearestNeighbour) {
  Surface src(2, 2);
  src.setPixel(0, 0, rgb(1, 0, 0));
  src.setPixel(1, 0, rgb(2, 0, 0));
  src.setPixel(0, 1, rgb(3, 0, 0));
  src.setPixel(1, 1, rgb(4, 0, 0));
  Surface s(5, 5, rgb(9, 9, 9));
  // Doubling 2 x 2 to 4 x 4 gives each source pixel a 2 x 2 block, so destination (i, j) reads
  // source (i/2, j/2).
  s.stretchFrom(1, 1, 4, 4, src, 0, 0, 2, 2);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(s.getPixel(1 + i, 1 + j), src.getPixel(i / 2, j / 2)) << i << "," << j;
  EXPECT_EQ(s.getPixel(0, 0), rgb(9, 9, 9));

  // Shrinking takes the source pixel under each destination pixel's centre; a 1-pixel strip
  // stretched across takes OR like any copy.
  const Surface big = gradient(8, 8);
  Surface small(2, 2);
  small.stretchFrom(0, 0, 2, 2, big, 0, 0, 8, 8);
  // Shrinking 8 to 2 makes each destination pixel cover 4 source pixels. Pixel 0's centre maps to
  // source 0.5 * 4 = 2, and pixel 1's to 1.5 * 4 = 6.
  EXPECT_EQ(small.getPixel(0, 0), big.getPixel(2, 2));
  EXPECT_EQ(small.getPixel(1, 1), big.getPixel(6, 6));
  Surface strip(1, 1, rgb(0x10, 0, 0)), row(6, 1, rgb(0x01, 0, 0));
  row.stretchFrom(0, 0, 6, 1, strip, 0, 0, 1, 1, CopyOp::Or);
  // The stretch ORs 0x10 onto 0x01, giving 0x11, across all six pixels.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(row.getPixel(i, 0), rgb(0x11, 0, 0));
}

TEST(SurfaceCopy, OnlyPixelsInsideTheSourceAreCopied) {
  const Surface src = gradient(4, 4);
  Surface s(8, 8, rgb(9, 9, 9));
  s.copyFrom(2, 2, 6, 6, src, -1, -2);  // source columns -1..4, rows -2..3
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 8; ++i) {
      // The copy starts at destination (2,2) from source (-1,-2), so destination (i, j) reads
      // source (i - 3, j - 4). Destination pixels that map outside the 4 x 4 source keep their old
      // colour.
      const int u = i - 3, v = j - 4;
      const bool inside = i >= 2 && j >= 2 && u >= 0 && u < 4 && v >= 0 && v < 4;
      EXPECT_EQ(s.getPixel(i, j), inside ? src.getPixel(u, v) : rgb(9, 9, 9)) << i << "," << j;
    }
  }
}

TEST(SurfaceCopy, SelfCopiesReadTheOriginal) {
  for (int dx = -3; dx <= 3; dx += 3) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (CopyOp op : {CopyOp::Copy, CopyOp::Or, CopyOp::And}) {
        const Surface original = gradient(12, 10, 5);
        Surface self = original, other = original;
        // The copy overlaps its own source, shifted by up to 3 columns and 2 rows. It must give
        // the same result as copying from an untouched duplicate, for each op and for keyed and
        // stretched copies. The 120 compared pixels are the whole 12 x 10 surface.
        self.copyFrom(3 + dx, 2 + dy, 6, 5, self, 3, 2, op);
        other.copyFrom(3 + dx, 2 + dy, 6, 5, original, 3, 2, op);
        EXPECT_TRUE(std::equal(self.pixels(), self.pixels() + 120, other.pixels()))
            << dx << "," << dy << " op " << static_cast<int>(op);
        Surface keyed = original, keyedRef = original;
        keyed.copyKeyed(3 + dx, 2 + dy, 6, 5, keyed, 3, 2, original.getPixel(4, 3));
        keyedRef.copyKeyed(3 + dx, 2 + dy, 6, 5, original, 3, 2, original.getPixel(4, 3));
        EXPECT_TRUE(std::equal(keyed.pixels(), keyed.pixels() + 120, keyedRef.pixels()));
        Surface stretched = original, stretchedRef = original;
        stretched.stretchFrom(dx + 3, dy + 2, 8, 7, stretched, 3, 2, 6, 5, op);
        stretchedRef.stretchFrom(dx + 3, dy + 2, 8, 7, original, 3, 2, 6, 5, op);
        EXPECT_TRUE(std::equal(stretched.pixels(), stretched.pixels() + 120, stretchedRef.pixels()));
      }
    }
  }
}

// ---- shapes as row runs, and stamps ----

TEST(SurfaceRuns, WideLineRunsAreWhatLineFills) {
  std::mt19937 rng(11);
  auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  // The runs are written into store. Store is reused across iterations, and the returned RowRuns
  // is only read before the next call.
  std::vector<RowRun> store;
  for (int n = 0; n < 600; ++n) {
    const int x1 = pick(-20, 60), y1 = pick(-20, 60);
    int x2 = x1 + pick(-40, 40), y2 = y1 + pick(-40, 40);
    if (n % 6 == 0) x2 = x1, y2 = y1;  // dot
    if (n % 6 == 1) {                  // far away: cut down first, as line() does
      // Ends near two billion test that wideLineRuns cuts the line down before working with it, as
      // line() does, without overflowing.
      x2 = x1 > 20 ? -2000000000 : 2000000000;
      y2 = pick(-1000, 1000) * 2000000;
    }
    const int w = pick(2, 30);
    // The whole picture, or a window inside it.
    const PixelRect window = n % 3 == 0 ? PixelRect{pick(0, 20), pick(0, 20), pick(20, 39), pick(20, 29)}
                                        : PixelRect{0, 0, 39, 29};
    Surface want(40, 30), got(40, 30);
    want.line(x1, y1, x2, y2, kInk, Pen{w});
    for (int j = 0; j < 30; ++j)
      for (int i = 0; i < 40; ++i)
        if (i < window.left || i > window.right || j < window.top || j > window.bottom) want.setPixel(i, j, kPaper);
    got.fillRuns(Surface::wideLineRuns(x1, y1, x2, y2, w, window, store), kInk);
    ASSERT_EQ(art(got), art(want)) << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") width " << w;
  }
}

// Shapes worked out once around (0, 0) and moved stand for the same line drawn in place.
TEST(SurfaceRuns, WideLineRunsDoNotDependOnWhereTheLineLies) {
  const PixelRect around{-90, -90, 90, 90};
  // The offsets reach about a quarter of a million on each axis. Any coordinate-dependent rounding
  // would then shift a row edge.
  const int places[][2] = {{1, 1}, {1000, 700}, {-3333, 12345}, {1919, 1079}, {-1, 99999}, {262143, -262144}};
  std::vector<RowRun> here, there;
  for (int w = 2; w <= 64; w += 3)
    for (int dx = -24; dx <= 24; dx += 2)
      for (int dy = -24; dy <= 24; dy += 3) {
        const RowRuns a = Surface::wideLineRuns(dx, dy, 0, 0, w, around, here);
        for (const auto& p : places) {
          const PixelRect moved{around.left + p[0], around.top + p[1], around.right + p[0], around.bottom + p[1]};
          const RowRuns b = Surface::wideLineRuns(dx + p[0], dy + p[1], p[0], p[1], w, moved, there);
          // The shape worked out at the origin, shifted by the offset, must match the one worked
          // out in place, row for row.
          ASSERT_EQ(a.top + p[1], b.top);
          ASSERT_EQ(a.rows.size(), b.rows.size());
          for (size_t k = 0; k < a.rows.size(); ++k) {
            ASSERT_EQ(a.rows[k].left + p[0], b.rows[k].left) << w << " " << dx << "," << dy << " row " << k;
            ASSERT_EQ(a.rows[k].right + p[0], b.rows[k].right) << w << " " << dx << "," << dy << " row " << k;
          }
        }
      }
}

TEST(SurfaceRuns, AHoleIsLeftAsItWas) {
  // A 7-wide block of rows 1..3 at x = 2, and holes moved about it.
  const RowRun block[] = {{0, 6}, {0, 6}, {0, 6}};
  // Hole runs are relative to the hole's own x and top. A run whose left exceeds its right, like
  // {-1, -2}, removes nothing from its row.
  const RowRun hole[] = {{2, 3}, {0, 9}, {-1, -2}};  // a gap, the whole row, no hole
  const struct {
    int64_t x, top;
    std::vector<std::string> want;
  } cases[] = {
      {1, 1, {"..........", "..#..####.", "..........", "..#######.", ".........."}},  // a gap, a whole row
      {-4, 1, {"..........", "..#######.", "......###.", "..#######.", ".........."}},  // off the left end
      {7, 1, {"..........", "..#######.", "..#####...", "..#######.", ".........."}},   // off the right end
      {0, -2, {"..........", "..#######.", "..#######.", "..#######.", ".........."}},  // rows above
  };
  for (const auto& c : cases) {
    Surface s(10, 5);
    s.fillRuns(RowRuns{2, 1, block}, kInk, RowRuns{c.x, c.top, hole});
    EXPECT_EQ(art(s), c.want) << c.x << "," << c.top;
  }
}

// Every pixel of a stamp's slots gets its slot's colour (slot 1 over slot 0), spare pixels
// may be painted or not, and nothing else is touched: in the picture, cut by any of its
// edges, and drawn on a picture of another width than it was made for.
TEST(SurfaceStamp, SlotsArePaintedAndNothingBesides) {
  constexpr Rgb kOther = rgb(0, 0, 200);
  std::mt19937 rng(5);
  auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  const PixelRect around{-40, -40, 40, 40};
  for (int n = 0; n < 300; ++n) {
    std::vector<RowRun> a, b, c;
    const RowRuns slot0 = Surface::wideLineRuns(pick(-12, 12), pick(-12, 12), 0, 0, pick(2, 14), around, a);
    RowRuns slot1 = Surface::wideLineRuns(0, 0, pick(-3, 3), pick(-3, 3), pick(2, 9), around, b);
    RowRuns spare = Surface::wideLineRuns(pick(-5, 5), pick(-5, 5), 0, 0, pick(2, 12), around, c);
    // Every fourth case from n = 1 has no slot 1, and every fourth from n = 2 has no spare pixels.
    // This checks that empty run sets are accepted.
    if (n % 4 == 1) slot1 = {};
    if (n % 4 == 2) spare = {};
    // Every fifth stamp is built for a picture one pixel wider than the one it is drawn on.
    const int width = pick(20, 40), madeFor = n % 5 == 0 ? width + 1 : width;
    const Stamp stamp(madeFor, slot0, slot1, spare);
    // The position ranges 15 pixels past every edge, so the stamp is cut on each side in some
    // cases.
    const int x = pick(-15, width + 15), y = pick(-15, 45);
    Surface s(width, 30);
    s.drawStamp(stamp, x, y, kInk, kOther);
    const auto in = [](const RowRuns& r, int i, int j) {
      const int64_t k = j - r.top;
      return k >= 0 && k < static_cast<int64_t>(r.rows.size()) && i >= r.x + r.rows[k].left && i <= r.x + r.rows[k].right;
    };
    for (int j = 0; j < 30; ++j)
      for (int i = 0; i < width; ++i) {
        const Rgb got = s.getPixel(i, j);
        const int u = i - x, v = j - y;
        // The checks go in priority order. Spare pixels may be paper or either colour. Slot 1 wins
        // over slot 0. Every other pixel must stay paper.
        if (in(spare, u, v))
          ASSERT_TRUE(got == kPaper || got == kInk || got == kOther) << n << ": " << i << "," << j;
        else if (in(slot1, u, v))
          ASSERT_EQ(got, kOther) << n << ": " << i << "," << j;
        else if (in(slot0, u, v))
          ASSERT_EQ(got, kInk) << n << ": " << i << "," << j;
        else
          ASSERT_EQ(got, kPaper) << n << ": " << i << "," << j;
      }
  }
}

// ---- clipping ----

// Every primitive drawn on a small surface must give exactly the pixels the same drawing
// gives on a larger surface around it (shifted by a multiple of the 8-pixel hatch), and
// nothing else: no primitive may wrap, skip, or write outside.
TEST(SurfaceClip, EveryPrimitiveClipsAtEveryEdge) {
  // The margin kM is a multiple of 8, so the hatch grid lines up identically in the small surface
  // and in the large one around it.
  constexpr int kW = 20, kH = 16, kM = 64;
  const Surface sprite = gradient(9, 7, 1), mask = gradient(9, 7, 2);
  struct Case {
    const char* name;
    std::function<void(Surface&, int)> draw;  // draws at an offset o on both axes
  };
  auto line = [](int x1, int y1, int x2, int y2, int w, int style = 0) {
    // Each case draws with coordinates offset by o, so the same shape lands on the small surface
    // at 0 and in the middle of the large one at kM.
    return [=](Surface& s, int o) {
      s.line(x1 + o, y1 + o, x2 + o, y2 + o, kInk, Pen{w, static_cast<PenStyle>(style)});
    };
  };
  auto box = [](int x1, int y1, int x2, int y2, int w, int fill, int style = 0) {
    return [=](Surface& s, int o) {
      s.box(x1 + o, y1 + o, x2 + o, y2 + o, kInk, Pen{w, static_cast<PenStyle>(style)},
            Fill{static_cast<FillStyle>(fill), kFill});
    };
  };
  auto circle = [](int cx, int cy, int r, int w, int style = 0) {
    return [=](Surface& s, int o) { s.circle(cx + o, cy + o, r, kInk, Pen{w, static_cast<PenStyle>(style)}); };
  };
  auto copy = [&](int dx, int dy, int w, int h, int sx, int sy, CopyOp op) {
    // The sprite is captured by reference and outlives the cases, because the cases array is used
    // within this test only.
    return [=, &sprite](Surface& s, int o) { s.copyFrom(dx + o, dy + o, w, h, sprite, sx, sy, op); };
  };
  const Case cases[] = {
      {"line off the left", line(-30, 3, 8, 12, 1)},
      {"line off the right", line(10, 2, 45, 9, 1, 1)},
      {"line off the top", line(4, -20, 12, 7, 1, 2)},
      {"line off the bottom", line(15, 5, 2, 40, 1, 3)},
      {"line across everything", line(-25, -10, 44, 30, 1, 4)},
      {"line fully outside", line(-10, -5, -2, 30, 1)},
      {"wide line off the left", line(-30, 3, 8, 12, 5)},
      {"wide line off the right", line(10, 2, 45, 9, 8)},
      {"wide line off the top", line(4, -20, 12, 7, 13)},
      {"wide line off the bottom", line(15, 5, 2, 40, 4)},
      {"wide line fully outside", line(30, -5, 40, 30, 6)},
      {"wide line grazing the corner", line(-20, -3, -3, -20, 9)},
      {"dot on the left edge", line(0, 7, 0, 7, 10)},
      {"dot on the bottom-right corner", line(19, 15, 19, 15, 9)},
      {"dot just outside", line(-6, 5, -6, 5, 10)},
      {"box off the left", box(-12, 3, 6, 10, 1, 0)},
      {"box off the top-right, hatched", box(8, -9, 30, 9, 1, 6, 1)},
      {"box off the bottom, diagonal hatch", box(2, 6, 17, 25, 1, 4)},
      {"box around everything", box(-5, -5, 25, 21, 1, 2)},
      {"wide box off every edge", box(-2, -1, 20, 16, 6, 0)},
      {"box fully outside", box(21, 0, 30, 10, 3, 0)},
      {"box given backwards", box(15, 12, -3, 4, 2, 6)},
      {"circle off the left", circle(-2, 8, 6, 1)},
      {"circle off the bottom-right", circle(18, 14, 7, 1, 2)},
      {"wide circle around everything", circle(10, 8, 11, 4)},
      {"wide circle off the top", circle(9, -3, 5, 5)},
      {"copy off the left", copy(-4, 2, 9, 7, 0, 0, CopyOp::Copy)},
      {"copy off the right, OR", copy(15, 3, 9, 7, 0, 0, CopyOp::Or)},
      {"copy off the top, AND", copy(6, -5, 9, 7, 0, 0, CopyOp::And)},
      {"copy off the bottom", copy(3, 12, 9, 7, 0, 0, CopyOp::Copy)},
      {"copy fully outside", copy(-9, 3, 9, 7, 0, 0, CopyOp::Copy)},
      {"copy partly outside its source", copy(2, 2, 12, 12, -2, -3, CopyOp::Copy)},
      {"masked copy off the corner",
       [&](Surface& s, int o) { s.copyMasked(-3 + o, -2 + o, 9, 7, sprite, mask, 0, 0); }},
      {"keyed copy off the right",
       [&](Surface& s, int o) { s.copyKeyed(16 + o, 4 + o, 9, 7, sprite, 0, 0, sprite.getPixel(2, 2)); }},
      {"stretch off the left and bottom",
       [&](Surface& s, int o) { s.stretchFrom(-7 + o, 9 + o, 18, 14, sprite, 0, 0, 9, 7); }},
      {"stretch of a strip past the right",
       [&](Surface& s, int o) { s.stretchFrom(12 + o, 1 + o, 30, 3, sprite, 4, 2, 1, 1); }},
  };
  for (const Case& c : cases) {
    Surface small = gradient(kW, kH, 3);
    // Outside the copied region the large surface holds (1,1,1). Anything drawn in the margin is
    // cropped away. Only pixels inside must match the small surface.
    Surface large(kW + 2 * kM, kH + 2 * kM, rgb(1, 1, 1));
    large.copyFrom(kM, kM, kW, kH, small, 0, 0);
    c.draw(small, 0);
    c.draw(large, kM);
    Surface crop(kW, kH);
    // Cropping the large surface back to the small surface's area must match pixel for pixel. A
    // primitive that wraps a row, or skips a clipped part, differs here.
    crop.copyFrom(0, 0, kW, kH, large, kM, kM);
    EXPECT_TRUE(std::equal(small.pixels(), small.pixels() + kW * kH, crop.pixels())) << c.name;
  }
}

TEST(SurfaceClip, FarCoordinatesAndEmptySizes) {
  constexpr int kBig = 2000000000;
  // Lines reaching far out are the same as lines reaching just past the edge.
  const struct {
    int x1, y1, x2, y2;  // far version
    int nx1, ny1, nx2, ny2;  // near version
    int width;
  } cases[] = {
      {-kBig, 5, kBig, 5, -100, 5, 100, 5, 1},
      {-kBig, 5, kBig, 5, -100, 5, 100, 5, 6},
      {7, kBig, 7, -kBig, 7, 100, 7, -100, 1},
      {7, kBig, 7, -kBig, 7, 100, 7, -100, 9},
      {-kBig, -kBig, kBig, kBig, -100, -100, 100, 100, 1},
      {-kBig, -kBig, kBig, kBig, -100, -100, 100, 100, 7},
      {kBig, -kBig, -kBig, kBig, 100, -100, -100, 100, 4},
  };
  for (const auto& c : cases) {
    Surface far(20, 16), near(20, 16);
    far.line(c.x1, c.y1, c.x2, c.y2, kInk, Pen{c.width});
    near.line(c.nx1, c.ny1, c.nx2, c.ny2, kInk, Pen{c.width});
    // Coordinates of two billion must not overflow the clipping maths. Their visible pixels must
    // equal those of a line ending at ±100, just past the edge.
    EXPECT_EQ(art(far), art(near)) << c.x1 << "," << c.y1 << " width " << c.width;
  }

  Surface s = gradient(20, 16);
  const Surface before = s;
  s.box(kBig, kBig, kBig, kBig, kInk);
  s.box(-kBig, -kBig, -kBig + 5, -kBig + 5, kInk);
  s.circle(kBig, kBig, 10, kInk);
  // The following calls all draw nothing. They give negative sizes, a zero source width, a
  // negative radius, or lie entirely off the surface. The comparison below requires the pixels
  // unchanged.
  s.copyFrom(0, 0, -5, 4, gradient(4, 4), 0, 0);
  s.copyFrom(0, 0, 4, -5, gradient(4, 4), 0, 0);
  s.copyFrom(kBig, kBig, kBig, kBig, gradient(4, 4), 0, 0);
  s.copyFrom(-kBig, -kBig, kBig, kBig, gradient(4, 4), 0, 0);
  s.stretchFrom(0, 0, -4, 4, gradient(4, 4), 0, 0, 2, 2);
  s.stretchFrom(0, 0, 4, 4, gradient(4, 4), 0, 0, 0, 2);
  s.circle(5, 5, -3, kInk);
  s.drawText(kBig, kBig, "far away", kInk, 12);
  s.drawText(-kBig, -kBig, "far away", kInk, 12);
  EXPECT_TRUE(std::equal(s.pixels(), s.pixels() + 20 * 16, before.pixels()));

  // A huge circle through the surface is drawn without walking its whole outline: its
  // pixels sit where the circle crosses.
  Surface arc(20, 16);
  // The centre lies 10^9 + 8 rows below, so the topmost point of the circle falls on row 8. Over
  // 10 columns either side it drops by far less than a pixel, so the whole of row 8 is inked.
  arc.circle(10, 1000000000 + 8, 1000000000, kInk);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(arc.getPixel(i, 8), kInk) << i;
  // This circle's lowest point falls on row 3, and pen width 3 covers rows 2..4, so row 5 stays
  // paper.
  arc.circle(10, -1000000000 + 3, 1000000000, kInk, Pen{3});
  EXPECT_EQ(arc.getPixel(10, 2), kInk);
  EXPECT_EQ(arc.getPixel(10, 5), kPaper);
}

TEST(SurfaceClip, EmptySurfacesDrawNothing) {
  Surface s;
  EXPECT_TRUE(s.empty());
  s.line(0, 0, 10, 10, kInk, Pen{5});
  s.box(0, 0, 3, 3, kInk, Pen{5});
  s.circle(0, 0, 4, kInk, Pen{5});
  s.copyFrom(0, 0, 4, 4, gradient(4, 4), 0, 0);
  s.drawText(0, 0, "nothing", kInk, 12);
  // An empty surface reads as 0 even at (0,0).
  EXPECT_EQ(s.getPixel(0, 0), 0u);
  Surface t(5, 5);
  // Copying from an empty surface leaves the destination as it was.
  t.copyFrom(0, 0, 5, 5, s, 0, 0);
  EXPECT_EQ(art(t), std::vector<std::string>(5, "....."));
}

// ---- text ----

class SurfaceText : public ::testing::Test {
 protected:
  void SetUp() override {
    s.resize(200, 40, rgb(255, 255, 255));
    // This surface names its own font file. The fallback tests below compare other surfaces' text
    // against it.
    s.fontFile = std::filesystem::path(FIZZ_ASSET_DIR) / "DejaVuSans.ttf";
  }
  static constexpr Rgb kRed = rgb(200, 10, 10);
  static constexpr double kSize = 12;
  Surface s;
};

TEST_F(SurfaceText, DrawsInTheTextColourOverAnUntouchedBackground) {
  s.drawText(10, 5, "Fizzmarsh", kRed, kSize);
  const int w = s.textWidth("Fizzmarsh", kSize), h = s.textHeight(kSize);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  int ink = 0, changed = 0;
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 200; ++i) {
      const Rgb c = s.getPixel(i, j);
      if (c == rgb(255, 255, 255)) continue;
      ++changed;
      ink += c == kRed;
      // Only inside the measured box, and only blends of the background and the ink.
      EXPECT_TRUE(i >= 10 && i < 10 + w && j >= 5 && j < 5 + h) << i << "," << j;
      // Blending red 200 into white 255 keeps red at 200 or above. Green and blue both blend from
      // 10 to 255 and so stay equal.
      EXPECT_GE(redOf(c), 200);
      EXPECT_EQ(greenOf(c), blueOf(c));
    }
  }
  EXPECT_GT(changed, 50);
  EXPECT_GT(ink, 10);
}

TEST_F(SurfaceText, MeasuresWindows1252AsItsCharacters) {
  EXPECT_LT(s.textWidth("ab", kSize), s.textWidth("abab", kSize));
  EXPECT_EQ(s.textWidth("", kSize), 0);
  // 0xE9 alone is not UTF-8: it is read as Windows-1252 "é"; 0x80 as the euro sign.
  EXPECT_EQ(s.textWidth("caf\xE9", kSize), s.textWidth("caf\xC3\xA9", kSize));
  EXPECT_EQ(s.textWidth("\x80 5", kSize), s.textWidth("\xE2\x82\xAC 5", kSize));
  // These draws assert nothing. Bytes with no Windows-1252 character, and text cut at the top-left
  // and bottom-right corners, must simply draw without failing.
  s.drawText(0, 0, "caf\xE9 \x81\x8D\xFF", kRed, kSize);
  s.drawText(-15, -6, "clipped at the corner", kRed, kSize);
  s.drawText(190, 30, "clipped at the corner", kRed, kSize);
  // Larger type is wider and taller.
  EXPECT_GT(s.textWidth("ab", 24), s.textWidth("ab", kSize));
  EXPECT_GT(s.textHeight(24), s.textHeight(kSize));
}

TEST_F(SurfaceText, MissingFontFallsBackAndNoFontsDrawNoText) {
  const std::filesystem::path assets = FIZZ_ASSET_DIR;
  // setFonts is static, so it changes the fonts of every surface. The first path is used for an
  // empty fontFile and the second when a surface's own file cannot be read.
  Surface::setFonts(assets / "Quicksand-Light.ttf", assets / "DejaVuSans.ttf");
  Surface other = s;
  other.fontFile = "/no/such/font.ttf";
  // An unreadable font file falls back to the second path, the same font s uses, so widths match.
  EXPECT_EQ(other.textWidth("Fizzmarsh", kSize), s.textWidth("Fizzmarsh", kSize));
  // The game's own font is what an empty font file means.
  other.fontFile.clear();
  EXPECT_NE(other.textWidth("Fizzmarsh mmmm", kSize), s.textWidth("Fizzmarsh mmmm", kSize));
  // Without any fonts set, a surface without its own font writes nothing.
  Surface::setFonts({}, {});
  EXPECT_EQ(other.textWidth("Fizzmarsh", kSize), 0);
  Surface blank(40, 20, rgb(255, 255, 255));
  blank.drawText(2, 2, "Fizz", kRed, kSize);
  EXPECT_EQ(blank.getPixel(6, 10), rgb(255, 255, 255));
  for (int k = 0; k < 40 * 20; ++k) ASSERT_EQ(blank.pixels()[k], 0xFFFFFFu);
}

// ---- files ----

class SurfaceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name. Each test therefore gets
    // its own folder, and TearDown removes it.
    dir = std::filesystem::temp_directory_path() /
          ("fizz_surface_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(SurfaceFiles, BmpAndPngRoundTrip) {
  // A 13-pixel row is 39 bytes at 3 bytes a pixel. A BMP pads it to 40, so reading back checks the
  // padding is skipped.
  const Surface picture = gradient(13, 7, 9);  // odd width: rows need padding in a BMP
  for (const char* name : {"p.bmp", "p.png"}) {
    const auto file = dir / name;
    const bool saved = std::string(name).ends_with(".bmp") ? picture.saveBmp(file) : picture.savePng(file);
    ASSERT_TRUE(saved) << name;
    Surface back(2, 2);
    ASSERT_TRUE(back.load(file)) << name;
    ASSERT_EQ(back.width(), 13);
    ASSERT_EQ(back.height(), 7);
    for (int k = 0; k < 13 * 7; ++k) {
      EXPECT_EQ(back.pixels()[k], picture.pixels()[k]) << name << " pixel " << k;
      // The top byte of each loaded pixel must be 0, as in pixels set with rgb().
      EXPECT_EQ(back.pixels()[k] >> 24, 0u);
    }
  }
}

TEST_F(SurfaceFiles, FailedLoadLeavesTheSurfaceAlone) {
  {
    std::ofstream garbage(dir / "garbage.png", std::ios::binary);
    // The file starts with the PNG signature but the rest is not a picture, so the decoder itself
    // must fail, not the extension check.
    garbage << "\x89PNG\r\n\x1a\n this is not a picture";
  }
  {
    std::ofstream empty(dir / "empty.bmp", std::ios::binary);
  }
  for (const char* name : {"missing.png", "garbage.png", "empty.bmp"}) {
    Surface s = gradient(5, 4);
    const Surface before = s;
    // On a missing file, bad data, or an empty file, load returns false and keeps the 5 x 4 size
    // and every pixel.
    EXPECT_FALSE(s.load(dir / name)) << name;
    EXPECT_EQ(s.width(), 5);
    EXPECT_EQ(s.height(), 4);
    EXPECT_TRUE(std::equal(s.pixels(), s.pixels() + 20, before.pixels())) << name;
  }
  // Saving an empty surface fails, and so does saving into a folder that does not exist.
  EXPECT_FALSE(Surface().saveBmp(dir / "nothing.bmp"));
  EXPECT_FALSE(gradient(3, 3).savePng(dir / "no-such-folder" / "x.png"));
}

}  // namespace
}  // namespace fizz
