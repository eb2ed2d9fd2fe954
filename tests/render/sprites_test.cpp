// The pictures: every slot the drawing uses is generated at its size, masks are pure black
// and white with the sprite white wherever its mask is black, and the loader finds a
// picture by slot in PNG or BMP.
#include "render/sprites.h"

#include <gtest/gtest.h>

#include "render/intro.h"
#include "render_fixture.h"

namespace fizz {
namespace {

// One picture slot the generated set must fill: its width and height in pixels, and the slot of
// its mask. A mask of -1 means the slot has no mask and only its size is checked.
struct SlotSize {
  int slot, w, h, mask;  // mask: the slot of its mask, or -1
};

// Several pictures share one mask slot, so a mask can appear more than once in the list. For
// example, 68 and 70 both use 69, and 1512 and 1514 both use 1513.
std::vector<SlotSize> expectedSlots() {
  std::vector<SlotSize> v = {
      {50, 10, 10, 51},   {52, 10, 10, 53},   {54, 11, 11, 55},   {56, 11, 11, 57},   {58, 30, 30, 59},
      {60, 10, 10, 61},   {62, 10, 10, 63},   {64, 10, 10, 65},   {68, 20, 20, 69},   {70, 20, 20, 69},
      {76, 30, 30, 77},   {78, 30, 30, 77},   {145, 40, 10, 146}, {200, 61, 11, -1},  {201, 14, 11, -1},
      {202, 14, 11, -1},  {203, 14, 11, -1},  {204, 14, 11, -1},  {205, 24, 11, -1},  {206, 24, 11, -1},
      {207, 25, 11, -1},  {174, 30, 15, -1},  {176, 30, 15, -1},  {1512, 160, 20, 1513}, {1514, 160, 20, 1513},
      {1612, 20, 20, 1613}, {1614, 20, 20, 1613}, {1712, 20, 20, 1713}, {1714, 20, 20, 1713},
      {1812, 10, 10, 1813}, {1814, 10, 10, 1813}, {1912, 10, 10, 1913}, {1914, 10, 10, 1913},
      {2011, 60, 60, -1}, {2021, 60, 60, 2031}, {130, 265, 100, -1},
      {112, 13, 15, 113}, {118, 13, 15, 119}, {140, 13, 15, 141}, {170, 8, 8, 171}, {172, 8, 8, 173},
  };
  // Slots 0..4 and 100..104 are unmasked 30 x 30 pictures.
  for (int k = 0; k < 5; ++k) v.push_back({k, 30, 30, -1});
  for (int k = 100; k <= 104; ++k) v.push_back({k, 30, 30, -1});
  // Tile sets 0..4 have four variants and sets 5..9 have two. Only the first five get an unmasked
  // fill at 1011 + 100t + var. Every set gets a masked border at 1021 + 100t + var with its mask
  // ten slots higher. For example, t = 6, var = 1 gives picture 1622 with mask 1632.
  for (int t = 0; t < 10; ++t)
    for (int var = 0; var < (t < 5 ? 4 : 2); ++var) {
      if (t < 5) v.push_back({1011 + 100 * t + var, 60, 60, -1});
      v.push_back({1021 + 100 * t + var, 60, 60, 1031 + 100 * t + var});
    }
  return v;
}

TEST(Sprites, EverySlotIsGeneratedAtItsSize) {
  const Sprites& sp = test::generatedSprites();
  for (const SlotSize& s : expectedSlots()) {
    const Surface& pic = sp.at(s.slot);
    EXPECT_EQ(pic.width(), s.w) << "slot " << s.slot;
    EXPECT_EQ(pic.height(), s.h) << "slot " << s.slot;
    if (s.mask < 0) continue;
    const Surface& mask = sp.at(s.mask);
    // The mask loop below reads s.w x s.h pixels from both pictures, so a size mismatch ends the
    // test here rather than reading past the mask.
    ASSERT_EQ(mask.width(), s.w) << "mask " << s.mask;
    ASSERT_EQ(mask.height(), s.h) << "mask " << s.mask;
    int bad = 0, opaque = 0;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        const Rgb m = mask.getPixel(x, y);
        bad += m != rgb(0, 0, 0) && m != rgb(255, 255, 255);
        // A pixel is counted bad if its mask is grey, or if its mask is black and the sprite there
        // is not white.
        bad += m == rgb(0, 0, 0) && pic.getPixel(x, y) != rgb(255, 255, 255);
        opaque += m == rgb(255, 255, 255);
      }
    EXPECT_EQ(bad, 0) << "slot " << s.slot;
    // A mask that is black everywhere would pass the bad-pixel count but draw nothing, so at least
    // one opaque pixel is required.
    EXPECT_GT(opaque, 0) << "slot " << s.slot;
  }
  EXPECT_EQ(sp.pctSmallButton[0].width(), sp.pctSmallButton[1].width());
  EXPECT_EQ(sp.panelRow[0].width(), 122);
  EXPECT_EQ(sp.panelRow[1].height(), 78);
  EXPECT_EQ(sp.panelBorder.width(), 11);
  EXPECT_EQ(sp.pctMaterialsMenu[0].width(), 13);
  EXPECT_EQ(sp.introLogo.height() % 4, 0);
  EXPECT_EQ(sp.introLogoMask.width(), sp.introLogo.width());
}

TEST(Sprites, TheLogicLabelsKeyColourSurroundsTheirLetters) {
  const Sprites& sp = test::generatedSprites();
  for (int k = 201; k <= 207; ++k) {
    // The key colour must fill more than half of each label, and also leave some pixels that are
    // not key, which are its letters.
    const int key = test::countColour(sp.at(k), rgb(247, 247, 247));
    const int all = sp.at(k).width() * sp.at(k).height();
    EXPECT_GT(key, all / 2) << k;
    EXPECT_LT(key, all) << k;
  }
}

TEST(Sprites, TagsMarkTheSetsWithArrowsAndIcons) {
  EXPECT_EQ(tileTag(1011), "");
  EXPECT_EQ(tileTag(1411), "");
  EXPECT_EQ(tileTag(1511), "-");
  for (int t = 6; t <= 9; ++t) EXPECT_EQ(tileTag(1011 + 100 * t), "+") << t;
  EXPECT_EQ(tileTag(1512), "");
  EXPECT_EQ(tileTag(2011), "");
}

TEST(Sprites, LoaderFindsSlotsByNameInPngOrBmp) {
  test::TempDir dir;
  Surface(4, 3, rgb(1, 2, 3)).savePng(dir / "tile52.png");
  Surface(5, 5, rgb(4, 5, 6)).saveBmp(dir / "tile53.bmp");
  Surface(7, 7, rgb(7, 8, 9)).saveBmp(dir / "tile52.bmp");  // the PNG of the slot wins
  Surface(2, 2).savePng(dir / "tile99999.png");            // beyond the table: ignored
  Surface(9, 9).savePng(dir / "panelborder.png");
  Sprites sp;
  // Five files are written but only three are counted: tile52.png, tile53.bmp and panelborder.png.
  // The BMP of slot 52 loses to its PNG, and slot 99999 lies beyond the table.
  EXPECT_EQ(loadSprites(sp, dir.path()), 3);
  EXPECT_EQ(sp.at(52).width(), 4);
  EXPECT_EQ(sp.at(52).getPixel(0, 0), rgb(1, 2, 3));
  EXPECT_EQ(sp.at(53).getPixel(0, 0), rgb(4, 5, 6));
  EXPECT_TRUE(sp.at(54).empty());
  // Out-of-range slots on either side give an empty surface rather than failing.
  EXPECT_TRUE(sp.at(-1).empty());
  EXPECT_TRUE(sp.at(kTileSlots).empty());
  EXPECT_EQ(sp.panelBorder.width(), 9);
  EXPECT_TRUE(sp.loaded);
  Sprites none;
  EXPECT_EQ(loadSprites(none, dir / "missing"), 0);
}

TEST(IntroLogo, ShowsOneBandPerStageOfTheCountdown) {
  auto game = test::renderGame(100, 100);
  Sprites& sp = game->render.sprites;
  sp.introLogo = Surface(20, 40);
  sp.introLogoMask = Surface(20, 40, rgb(255, 255, 255));
  // Stacks four 10-row bands, each of its own colour 40b + 10, so the colour seen reveals which
  // band was drawn.
  for (int b = 0; b < 4; ++b) sp.introLogo.copyFrom(0, 10 * b, 20, 10, Surface(20, 10, rgb(40 * b + 10, 0, 0)), 0, 0);
  const struct {
    int left, band;
  } cases[] = {{150, 0}, {15, 0}, {14, 1}, {10, 1}, {9, 2}, {5, 2}, {4, 3}, {1, 3}, {0, -1}};
  for (const auto& c : cases) {
    game->render.window.clear(test::kPaper);
    game->loop.introcountdown = static_cast<int16_t>(c.left);
    drawIntroLogo(*game);
    // Centred: (100 - 20) / 2, (100 - 10) / 2.
    EXPECT_EQ(game->render.window.getPixel(40, 45), c.band < 0 ? test::kPaper : rgb(40 * c.band + 10, 0, 0)) << c.left;
    // The row just above the band stays paper, so only one 10-row band of the 40-row logo is
    // drawn, not the whole picture.
    EXPECT_EQ(game->render.window.getPixel(40, 44), test::kPaper) << c.left;
  }
}

}  // namespace
}  // namespace fizz
