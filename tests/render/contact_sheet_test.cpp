// The contact sheet: every kind of object in each of its looks (acting, switched off,
// selected, the player's own in play-edit), and wires unlit, lit, selected and the
// player's, drawn with the generated pictures and compared with a golden picture.
//
// After a deliberate change of looks, look at the new sheet and store it with
//   FIZZ_UPDATE_GOLDEN=1 ctest -R ContactSheet
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

#include "render/wire_drawing.h"
#include "render/platform_drawing.h"
#include "render/static_layer.h"
#include "render_fixture.h"

namespace fizz {
namespace {

// Each cell is 100 × 64 pixels. There are four looks per entry, and the entries are split over two
// column groups placed side by side.
constexpr int kCellW = 100, kCellH = 64, kStates = 4, kColumns = 2;

struct Entry {
  Kind kind;
  const char* options;
  float w, h;
};

// Each entry becomes a row of four cells.
const Entry kEntries[] = {
    {Kind::Solid, "", 70, 30},          {Kind::Ice, "", 70, 30},
    {Kind::Conveyor, "*clockwise", 70, 20}, {Kind::Conveyor, "", 70, 20},
    {Kind::Trampoline, "", 70, 20},     {Kind::Button, "", 70, 20},
    {Kind::Push, "", 70, 40},           {Kind::Sludge, "", 70, 40},
    {Kind::Boost, "", 70, 40},          {Kind::InArea, "", 70, 40},
    {Kind::NoBuild, "", 70, 40},        {Kind::Water, "", 70, 40},
    {Kind::Attract, "", 10, 10},        {Kind::Repel, "", 10, 10},
    {Kind::Fan, "", 10, 10},            {Kind::Label, "", 10, 10},
    {Kind::Hydraulic, "", 10, 10},      {Kind::CircleHydraulic, "", 10, 10},
    {Kind::Nail, "", 10, 10},           {Kind::Spout, "", 10, 10},
    {Kind::LogicBox, "", 61, 11},       {Kind::LogicBox, "*and", 61, 11},
    {Kind::LogicBox, "*or", 61, 11},    {Kind::LogicBox, "*xr", 61, 11},
    {Kind::LogicBox, "*counter", 61, 11}, {Kind::LogicBox, "*timer", 61, 11},
    {Kind::LogicBox, "*buffer", 61, 11}, {Kind::LogicBox, "*pushbutton", 30, 30},
    {Kind::LogicBox, "*goal", 30, 10},
};
constexpr int kEntryCount = sizeof(kEntries) / sizeof(kEntries[0]);
// With the 29 entries below plus one row for the wires, that is 30 rows, so ceil(30 / 2) gives 15
// rows per column. The sheet is therefore 2 × 4 × 100 = 800 pixels wide and 15 × 64 = 960 pixels
// high.
constexpr int kRowsPerColumn = (kEntryCount + 1 + kColumns - 1) / kColumns;  // + the wires

Surface drawSheet() {
  test::useGameFont();
  auto game = test::renderGame(kColumns * kStates * kCellW, kRowsPerColumn * kCellH);
  game->render.sprites = test::generatedSprites();
  game->loop.speed = 1;
  game->loop.mode = Mode::GameEdit;  // the backdrop without the logo in the middle
  renderBackground(*game);
  Surface& s = game->render.window;
  // The backdrop is copied whole into the window first, so every cell is drawn over the same
  // background.
  s.copyFrom(0, 0, s.width(), s.height(), game->render.background, 0, 0);

  int row = 0;
  // Entries fill the left group from top to bottom, then the right group. For example, entry 16 in
  // state 2 lands at x = 1 × 400 + 2 × 100 = 600 and y = (16 % 15) × 64 = 64.
  const auto cellOf = [](int entry, int state, int& x, int& y) {
    x = (entry / kRowsPerColumn) * kStates * kCellW + state * kCellW;
    y = (entry % kRowsPerColumn) * kCellH;
  };
  for (int e = 0; e < kEntryCount; ++e) {
    const Entry& en = kEntries[e];
    for (int state = 0; state < kStates; ++state) {
      int cx, cy;
      cellOf(e, state, cx, cy);
      const bool point = en.w <= 10;
      // Point objects (width 10 or less) sit at a fixed offset of 40, 26 inside the cell. Others
      // are centred, so a 70 × 30 solid gets offsets of 15 and 17.
      const float x = cx + (point ? 40.f : (kCellW - en.w) / 2), y = cy + (point ? 26.f : (kCellH - en.h) / 2);
      // row counts every cell drawn, so each cell gets its own platform slot: 29 × 4 = 116 slots
      // in all.
      Platform& p = test::place(*game, row, en.kind, x, y, en.w, en.h);
      setOptions(game->level, row, en.options);
      p.power = en.kind == Kind::Button || en.kind == Kind::InArea ? 10 : en.kind == Kind::Label ? 30 : 120;
      p.param = 6;
      p.state = 2;
      p.count = 3;
      game->level.strings[row].text = "Hello";
      p.color = rgb(40, 60, 140);
      if (en.kind == Kind::Attract || en.kind == Kind::Repel || en.kind == Kind::Fan || en.kind == Kind::Spout) {
        p.dx = 24;
        p.dy = -14;
      } else if (en.kind == Kind::Hydraulic) {
        p.dy = -20;
        p.py = y - 12;
      } else if (en.kind == Kind::CircleHydraulic) {
        p.dx = 16;
        p.px = x + 11;
        p.py = y + 11;
      } else if (en.kind == Kind::Push) {
        p.dx = 30;
        p.dy = -30;
      }
      // Only the player's-own look is drawn in play-edit; the others are drawn in play.
      game->loop.mode = state == 3 ? Mode::GameEdit : Mode::Game;
      if (state == 1) {
        p.inactive = kTrue;  // switched off; logic boxes show themselves switched on instead
        if (en.kind == Kind::LogicBox) p.on = kTrue;
      }
      if (state == 2) p.selected = kTrue;
      if (state == 3) p.playerplaced = kTrue;
      // The shadow is drawn first so that the platform covers it.
      drawShadow(*game, row, false);
      drawPlatform(*game, row, false);
      ++row;
    }
  }
  // Wires: unlit, lit, selected, the player's in play-edit.
  for (int state = 0; state < kStates; ++state) {
    int cx, cy;
    cellOf(kEntryCount, state, cx, cy);
    // The wire slot is the state index, so four wires sit in slots 0 to 3.
    Wire& w = game->level.wires[state];
    w = Wire{};
    w.inuse = kTrue;
    // Every point slot is cleared to -1 with no link before the two end points are set, so no
    // stale point is drawn.
    for (int j = 0; j < kWirePointSlots; ++j) {
      w.px[j] = w.py[j] = -1;
      w.ptlink[j] = kLinkNone;
    }
    w.px[0] = static_cast<float>(cx + 12);
    w.py[0] = static_cast<float>(cy + 44);
    w.px[1] = static_cast<float>(cx + 88);
    w.py[1] = static_cast<float>(cy + 20);
    w.lastpoint = 1;
    if (state == 1) {
      w.signal = 96;
      w.portstate[0] = 96;
      w.portstate[1] = 95;
    }
    // Only the wire in state 2 is selected.
    game->selection.selwire = static_cast<int16_t>(state == 2 ? 2 : -1);
    game->selection.selend = 1;
    game->loop.mode = state == 3 ? Mode::GameEdit : Mode::Game;
    w.playerplaced = toFlag(state == 3);
    drawWire(*game, s, state);
  }
  return s;
}

TEST(ContactSheet, EveryKindInItsLooksMatchesTheGoldenPicture) {
  const Surface sheet = drawSheet();
  const std::filesystem::path golden = std::filesystem::path(FIZZ_TEST_DATA) / "render_contact_sheet.png";
  if (std::getenv("FIZZ_UPDATE_GOLDEN")) {
    // Update mode stores this run's sheet as the golden picture and skips the comparison.
    ASSERT_TRUE(sheet.savePng(golden));
    GTEST_SKIP() << "wrote " << golden;
  }
  Surface want;
  ASSERT_TRUE(want.load(golden)) << "no golden picture at " << golden;
  ASSERT_EQ(want.width(), sheet.width());
  ASSERT_EQ(want.height(), sheet.height());
  // Small tolerance: text edges may differ by a shade between font library versions.
  int off = 0, worst = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) {
      const Rgb a = sheet.getPixel(x, y), b = want.getPixel(x, y);
      const int d = std::max({std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)), std::abs(blueOf(a) - blueOf(b))});
      worst = std::max(worst, d);
      // A pixel counts as off when any of its channels differs by more than 8.
      off += d > 8;
    }
  // One pixel in 500 may be off: 800 × 960 / 500 = 1536 pixels.
  const int allowed = sheet.width() * sheet.height() / 500;
  if (off > allowed) {
    const auto actual = std::filesystem::temp_directory_path() / "render_contact_sheet_actual.png";
    // The sheet from a failing run is kept in the temporary folder so it can be compared by eye
    // with the golden picture.
    sheet.savePng(actual);
    ADD_FAILURE() << off << " pixels differ (worst by " << worst << "); this run's sheet is " << actual;
  }
}

}  // namespace
}  // namespace fizz
