// The controls' generated pictures: each at the size the toolkit expects, the key colour
// round the small ones, and the boxes cut in nine fit to be stretched.
#include "ui/ui_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/surface.h"

namespace fizz {
namespace {

struct UiPicture {
  std::string_view file;
  int w, h;
  int corner;  // 0: drawn as it is
};

int channelStep(Rgb a, Rgb b) {
  return std::max({std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)), std::abs(blueOf(a) - blueOf(b))});
}

// A stretched box repeats the middle of every row and column: each row must hold one
// colour between the corners (top and bottom edges, middle), and each column between the
// corners may only shade gently (left and right edges follow the face's gradient); the
// rows between the corners let no backdrop through.
TEST(UiPictures, EveryPictureHasItsSizeAndStretchesCleanly) {
  std::vector<UiPicture> table;
  for (const uipic::NineSlice& n : {uipic::kButton[0], uipic::kButton[1], uipic::kPanel, uipic::kField, uipic::kMenuBar,
                                    uipic::kMenuPopup, uipic::kSliderTrack, uipic::kMenuColumn[0], uipic::kMenuColumn[1]})
    table.push_back({n.file, n.width, n.height, n.corner});
  for (int k = 0; k < 2; ++k) {
    table.push_back({uipic::kCheck[k], 20, 20, 0});
    table.push_back({uipic::kArrow[k], 16, 16, 0});
    table.push_back({uipic::kRecord[k], 86, 16, 0});
  }
  table.push_back({uipic::kSliderThumb, 14, 24, 0});
  table.push_back({uipic::kDropArrow, 12, 8, 0});
  table.push_back({uipic::kCheckMark, 12, 12, 0});
  table.push_back({uipic::kMenuTitle, 300, 90, 0});

  const std::filesystem::path gfx = std::filesystem::path(FIZZ_ASSET_DIR) / "gfx";
  for (const UiPicture& t : table) {
    SCOPED_TRACE(std::string(t.file));
    Surface p;
    ASSERT_TRUE(p.load(gfx / std::string(t.file)));
    ASSERT_EQ(p.width(), t.w);
    ASSERT_EQ(p.height(), t.h);
    if (t.corner == 0) {
      // Drawn over the screen: the corner is bare, the picture is not.
      EXPECT_EQ(p.getPixel(0, 0), uipic::kKey);
      int solid = 0;
      for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) solid += p.getPixel(x, y) != uipic::kKey;
      EXPECT_GT(solid, t.w * t.h / 10);
      continue;
    }
    const int c = t.corner;
    ASSERT_LT(2 * c, std::min(t.w, t.h));
    int unevenRows = 0, steepColumns = 0, bare = 0;
    for (int y = 0; y < t.h; ++y)
      for (int x = c + 1; x < t.w - c; ++x) unevenRows += p.getPixel(x, y) != p.getPixel(c, y);
    for (int x = 0; x < t.w; ++x)
      for (int y = c; y < t.h - c; ++y) {
        if (y + 1 < t.h - c) steepColumns += channelStep(p.getPixel(x, y), p.getPixel(x, y + 1)) > 4;
        bare += p.getPixel(x, y) == uipic::kKey;
      }
    EXPECT_EQ(unevenRows, 0);
    EXPECT_EQ(steepColumns, 0);
    EXPECT_EQ(bare, 0);
  }
}

}  // namespace
}  // namespace fizz
