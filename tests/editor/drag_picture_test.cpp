// What a drag leaves on the screen. The static layer caches every object that stands still;
// whatever the mouse moves, resizes or turns must never be baked into it, nor may anything
// baked into it hang on to what moves. So every frame of every drag is compared with the
// frame a twin game composes from the same tables with its static layer rebuilt from scratch
// before every frame: both games get the same events on the same clock, and their pictures
// must agree pixel for pixel.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "editor/edit_rows.h"
#include "editor_fixture.h"
#include "level/redraw.h"

namespace fizz::test {
namespace {

// The level's rows, as the drags below name them.
struct Rows {
  int floor, block, area, fan, spout, piston, logic, button;
  int buttonWire, logicWire, freeWire;
};

class DragPicture : public EditorFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    swapSides();
    boot(twinDir.path());
    swapSides();
    onBoth([&] {
      game->editor.developer = kTrue;  // the group drag
      rows = build();
      setSpeed(*game, running() ? 1 : -1);
    });
  }

  // The world runs (dots pour, wires carry signals) or stands paused during the drags.
  bool running() const { return GetParam(); }

  void swapSides() {
    std::swap(game, twin.game);
    std::swap(host, twin.host);
    std::swap(store, twin.store);
  }
  // Runs f on the game and then on its twin.
  void onBoth(const std::function<void()>& f) {
    f();
    swapSides();
    f();
    swapSides();
  }

  int place(Kind kind, float x, float y, float w, float h, float dx = 0, float dy = 0) {
    const int r = findFreePlatformRow(game->level);
    Platform& p = placeRow(game->level, r, kind, x, y, w, h);
    p.dx = dx;
    p.dy = dy;
    return r;
  }
  int wire(float x0, float y0, float x1, float y1, int link0, int link1) {
    const int w = createWire(*game, x0, y0);
    Wire& v = game->level.wires[w];
    v.px[1] = x1;
    v.py[1] = y1;
    v.ptlink[0] = static_cast<int16_t>(link0);
    v.ptlink[1] = static_cast<int16_t>(link1);
    return w;
  }
  // One of each kind a drag treats its own way, two wires tied to objects that are dragged
  // and one free wire whose end is dragged; the spout pours off the right edge, clear of
  // the button, so that no signal changes under the drags.
  Rows build() {
    Rows r{};
    r.floor = place(Kind::Solid, 200, 600, 700, 40);
    r.block = place(Kind::Solid, 300, 200, 60, 40);
    r.area = place(Kind::Boost, 450, 190, 80, 60);
    r.fan = place(Kind::Fan, 650, 200, 30, 30, 40, 0);
    r.spout = place(Kind::Spout, 1100, 150, 20, 20, 30, 0);
    r.piston = place(Kind::Hydraulic, 300, 400, 20, 20, 60, 0);
    r.logic = place(Kind::LogicBox, 500, 400, 61, 11);
    setOptions(game->level, r.logic, "*and");
    r.button = place(Kind::Button, 700, 420, 40, 20);
    game->level.platforms[r.button].power = 10;
    r.buttonWire = wire(640, 470, 640, 260, r.button, r.fan);
    r.logicWire = wire(470, 470, 420, 470, kLinkSecondPort + r.logic, kLinkSecondPort + r.piston);
    r.freeWire = wire(850, 400, 950, 450, kLinkNone, kLinkNone);
    rowsChanged(*game);
    return r;
  }

  // One turn of input on both games: the twin's static layer is thrown away first, so its
  // frame is composed from scratch. Then the two pictures must be the same. (The twin's
  // scheduled rebuild is left as it is, so that what the simulation invalidates during the
  // frame is drawn the same way in both.)
  void step(const std::string& what, const std::function<void()>& input) {
    input();
    swapSides();
    RedrawState& r = game->redraw;
    r.staticOn = kFalse;
    clearRedrawMarks(r);
    input();
    swapSides();
    expectSamePicture(what);
  }

  void expectSamePicture(const std::string& what) {
    const Surface& a = game->render.window;
    const Surface& b = twin.game->render.window;
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    int differing = 0, left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixels()[y * a.width() + x] == b.pixels()[y * b.width() + x]) continue;
        ++differing;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    std::ostringstream where;
    where << differing << " pixels differ within (" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
    EXPECT_EQ(differing, 0) << what << ": " << where.str();
  }

  // A left-button drag through the window points given, one turn for the press, each move
  // and the release, compared after every one of them.
  void dragThrough(const std::string& what, const std::vector<std::pair<int, int>>& points, uint8_t mods = 0) {
    ASSERT_GE(points.size(), 2u);
    const auto [x0, y0] = points.front();
    step(what + ", press", [&] { down(x0, y0, kLeftButton, mods); });
    for (size_t k = 1; k < points.size(); ++k) {
      const auto [x, y] = points[k];
      step(what + ", move " + std::to_string(k), [&] { moveTo(x, y, kLeftButton, mods); });
    }
    const auto [x1, y1] = points.back();
    step(what + ", release", [&] { up(x1, y1, kLeftButton, mods); });
  }
  // From (x, y) in n steps of (sx, sy).
  static std::vector<std::pair<int, int>> path(int x, int y, int sx, int sy, int n = 5) {
    std::vector<std::pair<int, int>> points;
    for (int k = 0; k <= n; ++k) points.emplace_back(x + k * sx, y + k * sy);
    return points;
  }
  // Just outside the bottom-right corner of row r: its resize handle.
  int cornerX(int r) { return static_cast<int>(row(r).x + row(r).w) + 3; }
  int cornerY(int r) { return static_cast<int>(row(r).y + row(r).h) + 3; }
  // A press and release on empty canvas: nothing stays selected.
  void deselect(const std::string& what) {
    step(what + ", deselect press", [&] { down(1200, 500); });
    step(what + ", deselect release", [&] { up(1200, 500); });
  }
  void settle() {
    for (int k = 0; k < 12; ++k) step("settling", [&] { turns(1); });
  }

  struct Side {
    std::unique_ptr<Game> game;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<SettingsStore> store;
  };
  TempDir twinDir;
  Side twin;
  Rows rows{};
};

TEST_P(DragPicture, EveryFrameOfEveryDragInTheMapEditorIsAsIfDrawnAfresh) {
  settle();
  dragThrough("block moved", path(320, 215, 13, 7));
  dragThrough("block resized by its corner", path(cornerX(rows.block), cornerY(rows.block), 11, 9, 4));
  deselect("block");
  dragThrough("area moved", path(470, 200, -9, 12));
  deselect("area");

  // The fan: picked, turned by its vector handle, then moved with its wire in tow.
  const Platform& fan = row(rows.fan);
  // (Its middle is where the wire's link ends, which a press would take for the wire.)
  step("fan picked, press", [&] { down(652, 224); });
  step("fan picked, release", [&] { up(652, 224); });
  const int hx = static_cast<int>(fan.x + fan.w / 2 + fan.dx), hy = static_cast<int>(fan.y + fan.h / 2 + fan.dy);
  dragThrough("fan turned", path(hx, hy, -7, 15, 4));
  dragThrough("fan moved", path(652, 224, 17, 11));
  deselect("fan");

  const Platform& spout = row(rows.spout);
  dragThrough("spout moved", path(1105, 155, -13, 11));
  const int sx = static_cast<int>(spout.x + spout.w / 2 + spout.dx), sy = static_cast<int>(spout.y + spout.h / 2 + spout.dy);
  dragThrough("spout turned", path(sx, sy, 5, 14, 4));
  deselect("spout");

  const Platform& piston = row(rows.piston);
  dragThrough("piston moved", path(305, 405, 12, -9));
  const int px = static_cast<int>(piston.x + piston.dx + 15), py = static_cast<int>(piston.y + piston.dy + 15);
  dragThrough("piston stretched", path(px, py, 10, 10, 4));
  deselect("piston");

  dragThrough("logic box moved", path(510, 405, 11, 13));
  deselect("logic box");
  dragThrough("button moved", path(703, 423, -10, -8));
  deselect("button");

  const Wire& free = game->level.wires[rows.freeWire];
  dragThrough("wire end dragged", path(static_cast<int>(free.px[1]), static_cast<int>(free.py[1]), -15, 10));
  deselect("wire");

  // A group: the block and the area banded with Shift, dragged as one, then let go.
  dragThrough("band", {{250, 150}, {400, 280}, {600, 300}}, kShiftHeld);
  ASSERT_TRUE(game->selection.multiselect);
  const LevelBox box = game->selection.groupbox;
  dragThrough("group moved", path(static_cast<int>(box.x1) + 30, static_cast<int>(box.y1) + 30, 12, 14));
  step("group dropped", [&] { down(1200, 500); });
  step("group dropped, release", [&] { up(1200, 500); });

  // The arrow keys nudge the selected object.
  const int bx = static_cast<int>(row(rows.block).x) + 5, by = static_cast<int>(row(rows.block).y) + 5;
  step("block picked, press", [&] { down(bx, by); });
  step("block picked, release", [&] { up(bx, by); });
  for (int k = 0; k < 3; ++k) step("block nudged", [&] { key("Right"); });
  deselect("nudged block");

  // Made from the palette and shaped by the same drag: a block sized by its corner, a fan
  // turned by its vector, a wire whose second end follows the mouse.
  const struct {
    const char* item;
    int x, y;
  } made[] = {{"solid", 900, 100}, {"fan", 900, 300}, {"wire", 1000, 250}};
  const auto rowsInUse = [&] {
    int n = 0;
    for (const Platform& p : game->level.platforms) n += p.inuse != 0;
    for (const Wire& w : game->level.wires) n += w.inuse != 0;
    return n;
  };
  for (const auto& m : made) {
    const int before = rowsInUse();
    onBoth([&] { game->editor.createItem = m.item; });
    dragThrough(std::string(m.item) + " made", path(m.x, m.y, 12, 8, 4));
    EXPECT_EQ(rowsInUse(), before + 1) << m.item;
    deselect(m.item);
  }
}

TEST_P(DragPicture, ThePlayersObjectDraggedInPlayEditIsNeverBakedIn) {
  int r = -1;
  onBoth([&] {
    modeGameEdit(*game);
    setSpeed(*game, running() ? 1 : -1);
    r = place(Kind::Solid, 380, 300, 50, 30);
    row(r).playerplaced = kTrue;
    rowsChanged(*game);
  });
  settle();
  dragThrough("player's block moved", path(390, 310, 14, 9, 6));
  dragThrough("player's block moved again", path(static_cast<int>(row(r).x) + 5, static_cast<int>(row(r).y) + 5, -21, -5, 6));
  dragThrough("player's block resized", path(cornerX(r), cornerY(r), 8, 8, 4));
  deselect("player's block");
}

INSTANTIATE_TEST_SUITE_P(, DragPicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Running" : "Paused"; });

}  // namespace
}  // namespace fizz::test
