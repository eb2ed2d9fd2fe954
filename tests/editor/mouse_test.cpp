// The editor's mouse through the window's events: creation, snapping, the drag modes,
// picking, wires, and the faults of removal, allocation and binding.
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "editor/edit_rows.h"
#include "editor/editor_state.h"
#include "editor/mouse.h"
#include "editor_fixture.h"
#include "level/draw_order.h"
#include "machines/motion.h"

namespace fizz::test {
namespace {

// A mouse fixture in which every block is placed as a loaded block would be, and the draw order is
// rebuilt after each placement so picking sees it.
class EditorMouse : public EditorFixture {
 protected:
  // A block placed as if loaded, in the draw order.
  int place(Kind kind, float x, float y, float w, float h, int at = -1) {
    // With no row given, the first free row from findFreePlatformRow is used.
    const int r = at >= 0 ? at : findFreePlatformRow(game->level);
    placeRow(game->level, r, kind, x, y, w, h);
    buildDrawOrder(game->level);
    return r;
  }
  // An armed item is either a plain name or "name:kind:options", as in the creation cases below.
  void arm(const std::string& item) { game->editor.createItem = item; }
  int sel() const { return game->selection.selplatform; }
};

// Snapping rounds down to multiples of 10 on both sides of zero: 37 becomes 30, -0.5 becomes -10,
// and -11 becomes -20.
TEST(EditorSnap, SnapsDownToTheGridOnBothSidesOfZero) {
  struct Case {
    float v, snapped;
  } cases[] = {{0, 0}, {9.9f, 0}, {10, 10}, {37, 30}, {-0.5f, -10}, {-10, -10}, {-11, -20}, {-43, -50}};
  for (const Case& c : cases) EXPECT_EQ(snap(c.v), c.snapped) << c.v;
}

// A press and release at (123, 87) makes a 10 x 10 solid at (120, 80), clears the armed item, and
// plays one "create" sound.
TEST_F(EditorMouse, ABlockCreatedAndReleasedAtOnceIsTenByTenAtTheGridPointAboveLeft) {
  arm("solid");
  click(wx(123), wy(87));
  ASSERT_GE(sel(), 0);
  const Platform& p = row(sel());
  EXPECT_EQ(p.kind, Kind::Solid);
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.y, 80);
  EXPECT_EQ(p.w, 10);
  EXPECT_EQ(p.h, 10);
  EXPECT_TRUE(game->editor.createItem.empty());
  EXPECT_EQ(soundNames(), std::vector<std::string>{"create"});
}

TEST_F(EditorMouse, CreatedItemsTakeTheirKindOptionsAndSizes) {
  struct Case {
    std::string item;
    Kind kind;
    std::string options;
    float w, h;
    int32_t power;
  } cases[] = {
      {"ice", Kind::Ice, "", 10, 10, 100},
      {"button", Kind::Button, "", 10, 10, 10},
      {"inarea", Kind::InArea, "", 10, 10, 10},
      {"and:logicbox:*and", Kind::LogicBox, "*and", 61, 11, 100},
      {"goal:logicbox:*goal", Kind::LogicBox, "*goal", 30, 10, 100},
      {"push:logicbox:*pushbutton", Kind::LogicBox, "*pushbutton", 30, 30, 100},
      {"not:logicbox:", Kind::LogicBox, "", 61, 11, 100},
      {"fan", Kind::Fan, "", 10, 10, 100},
  };
  // Each click is 100 to the right of the previous one, so it lands on empty ground and not on the
  // last object.
  int x = 100;
  for (const Case& c : cases) {
    arm(c.item);
    click(wx(static_cast<float>(x)), wy(300));
    ASSERT_GE(sel(), 0) << c.item;
    const Platform& p = row(sel());
    EXPECT_EQ(p.kind, c.kind) << c.item;
    EXPECT_EQ(game->level.strings[sel()].options, c.options) << c.item;
    EXPECT_EQ(p.w, c.w) << c.item;
    EXPECT_EQ(p.h, c.h) << c.item;
    EXPECT_EQ(p.power, c.power) << c.item;
    EXPECT_EQ(p.attachedto, -1) << c.item;
    x += 100;
  }
}

// Every entry of the palette, armed by its cell and created with a click: a known kind
// (never an unknown one), the fixed-size kinds 10 x 10 and logic boxes by their type.
TEST_F(EditorMouse, EveryPaletteEntryCreatesItsKind) {
  // Listed in palette cell order. Cells 20 to 28 are logic boxes, and logicType[k - 20] gives
  // their options: for example, cell 27 is "*pushbutton", 30 wide.
  const Kind expected[] = {
      Kind::Solid, Kind::Ice, Kind::Trampoline, Kind::Conveyor, Kind::Push, Kind::Attract, Kind::Repel,
      Kind::Fan, Kind::Boost, Kind::Sludge, Kind::Water, Kind::Button, Kind::Spout, Kind::InArea,
      Kind::Hydraulic, Kind::CircleHydraulic, Kind(), Kind::Label, Kind::NoBuild, Kind::Nail,
      Kind::LogicBox, Kind::LogicBox, Kind::LogicBox, Kind::LogicBox, Kind::LogicBox, Kind::LogicBox,
      Kind::LogicBox, Kind::LogicBox, Kind::LogicBox};
  const char* logicType[] = {"", "*and", "*or", "*xr", "*timer", "*counter", "*buffer", "*pushbutton", "*goal"};
  for (int k = 0; k < 29; ++k) {
    // Palette text is lowercased before arming, to match the form used for the armed item.
    const std::string item = toLower(game->level.info.paletteText[k]);
    if (item == "wire") continue;  // a wire is no object
    // The tables are emptied on every pass, so each click at (500, 300) lands on empty ground.
    emptyTables();
    arm(item);
    click(wx(500), wy(300));
    ASSERT_GE(sel(), 0) << item;
    const Platform& p = row(sel());
    EXPECT_EQ(p.kind, expected[k]) << item;
    EXPECT_TRUE(p.inuse) << item;
    if (p.kind == Kind::LogicBox) {
      const std::string type = logicType[k - 20];
      EXPECT_EQ(game->level.strings[sel()].options, type) << item;
      // Goal and push-button boxes are 30 wide, and every other logic box is 61.
      EXPECT_EQ(p.w, type == "*goal" || type == "*pushbutton" ? 30 : 61) << item;
    } else {
      EXPECT_EQ(p.w, 10) << item;
      EXPECT_EQ(p.h, 10) << item;
    }
  }
}

TEST_F(EditorMouse, AFanDraggedRightAfterCreationGetsItsVector) {
  arm("fan");
  down(wx(103), wy(103));
  moveTo(wx(143), wy(103));
  up(wx(143), wy(103));
  const Platform& p = row(sel());
  EXPECT_EQ(p.dx, 30);   // snap(43 - 5)
  EXPECT_EQ(p.dy, -10);  // snap(3 - 5)

  // A fan created by a click, with no move, keeps a zero vector.
  arm("fan");
  click(wx(303), wy(103));
  EXPECT_EQ(row(sel()).dx, 0);
  EXPECT_EQ(row(sel()).dy, 0);
}

TEST_F(EditorMouse, CornerDragsFlipAndNeverShrinkBelowTenByTen) {
  struct Step {
    int x, y;
  };
  struct Case {
    const char* what;
    // modeAfter is the drag mode during the drag: 0 for the body, 1 for bottom-right, 2 for
    // top-right, 3 for top-left, and 4 for bottom-left.
    Step press;  // level points; the block is at (100, 100), 40 x 40
    std::vector<Step> moves;
    int modeAfter;
    float x, y, w, h;
  } cases[] = {
      {"bottom-right grows", {145, 145}, {{165, 175}}, 1, 100, 100, 60, 70},
      // Past the top edge the drag turns into a top-right drag; the block keeps its minimum.
      {"bottom-right up past the top edge", {145, 145}, {{145, 60}}, 2, 100, 100, 40, 10},
      {"... and on upward", {145, 145}, {{145, 60}, {145, 40}}, 2, 100, 80, 40, 30},
      {"bottom-right left past the left edge", {145, 145}, {{70, 145}}, 4, 100, 100, 10, 40},
      {"top-left onto the far corner", {95, 95}, {{135, 135}}, 3, 100, 100, 10, 10},
      {"top-right up and right", {145, 95}, {{155, 55}}, 2, 100, 60, 50, 80},
      {"bottom-left down", {95, 142}, {{95, 182}}, 4, 100, 100, 40, 80},
      {"the body moves", {120, 120}, {{157, 133}}, 0, 130, 110, 40, 40},
  };
  // Each case starts from the same 40 x 40 block at (100, 100). For example, a bottom-right drag
  // of +20, +30 gives 60 x 70.
  for (const Case& c : cases) {
    emptyTables();
    const int b = place(Kind::Solid, 100, 100, 40, 40);
    game->selection.selplatform = static_cast<int16_t>(b);
    down(wx(static_cast<float>(c.press.x)), wy(static_cast<float>(c.press.y)));
    for (const Step& m : c.moves) moveTo(wx(static_cast<float>(m.x)), wy(static_cast<float>(m.y)));
    // The mode is checked before release, since a flip past an edge changes it during the drag;
    // after release it must be -1.
    EXPECT_EQ(game->editor.dragMode, c.modeAfter) << c.what;
    const Step last = c.moves.back();
    up(wx(static_cast<float>(last.x)), wy(static_cast<float>(last.y)));
    const Platform& p = row(b);
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, c.y) << c.what;
    EXPECT_EQ(p.w, c.w) << c.what;
    EXPECT_EQ(p.h, c.h) << c.what;
    EXPECT_EQ(game->editor.dragMode, -1) << c.what;
  }
}

TEST_F(EditorMouse, OneDragSoundPerDrag) {
  const int b = place(Kind::Solid, 100, 100, 40, 40);
  game->selection.selplatform = static_cast<int16_t>(b);
  // Earlier sound requests are discarded, so only this drag's sounds are counted: four moves, one
  // "resize".
  takeSoundRequests(*game);
  down(wx(145), wy(145));
  for (int k = 1; k <= 4; ++k) moveTo(wx(145.0f + 10 * k), wy(145.0f + 10 * k));
  up(wx(185), wy(185));
  int resizes = 0;
  for (const auto& n : soundNames()) resizes += n == "resize";
  EXPECT_EQ(resizes, 1);
}

TEST_F(EditorMouse, TheBottomLeftHandleReachesOnlyFiveBelowTheEdge) {
  const int b = place(Kind::Solid, 100, 100, 40, 40);
  // Handle 4 reaches at most five below the bottom edge: 6 below fails, 4 below hits. Handle 1
  // still hits at 6 below.
  EXPECT_FALSE(handleHit(*game, 97, 146, b, 4));  // 6 below, 3 left
  EXPECT_TRUE(handleHit(*game, 143, 146, b, 1));  // 6 below, 3 right
  EXPECT_TRUE(handleHit(*game, 97, 144, b, 4));
}

TEST_F(EditorMouse, PickingSnapsTheSelectionAndTakesHandlesBeforeBodies) {
  const int big = place(Kind::Solid, 37, 50, 200, 200);
  const int small = place(Kind::Ice, 100, 100, 20, 20);
  click(wx(110), wy(110));
  // The small block was placed later, so it is drawn on top and picked first where the two
  // overlap.
  EXPECT_EQ(sel(), small);  // drawn last, so on top
  click(wx(60), wy(60));
  EXPECT_EQ(sel(), big);
  // A block at x 37 is snapped to 30 once it is selected.
  EXPECT_EQ(row(big).x, 30);  // snapped on selection
  // A press on the selected object's corner handle resizes rather than picking what lies there.
  game->selection.selplatform = static_cast<int16_t>(small);
  // (122, 122) is just past the small block's bottom-right corner at (120, 120), so the press
  // grabs handle 1 instead of picking.
  down(wx(122), wy(122));
  EXPECT_EQ(game->editor.dragMode, 1);
  EXPECT_EQ(sel(), small);
  up(wx(122), wy(122));
}

TEST_F(EditorMouse, PlayEditPicksOnlyThePlayersObjectsThroughTheLevelsOwn) {
  const int mine = place(Kind::Solid, 100, 100, 20, 20);
  const int level = place(Kind::Solid, 80, 80, 100, 10);  // drawn on top, covering nothing of it
  const int cover = place(Kind::Ice, 90, 90, 50, 50);
  (void)level;
  modeGameEdit(*game);
  pause();
  row(mine).playerplaced = kTrue;
  row(cover).playerplaced = kFalse;
  // The draw order is rebuilt after the playerplaced flags change.
  buildDrawOrder(game->level);
  click(wx(105), wy(105));
  EXPECT_EQ(sel(), mine);
  // The level's cover block lies at (130, 130), and play-edit cannot pick it, so the selection is
  // cleared.
  click(wx(130), wy(130));  // only the level's block lies here
  EXPECT_EQ(sel(), -1);
}

TEST_F(EditorMouse, APlayersObjectLeftOnANoBuildZoneGoesBackIntoTheStock) {
  place(Kind::NoBuild, 0, 0, 300, 300);
  // One item of stock is available; creating the object takes it down to 2, and removing the
  // object returns it to 3.
  game->level.info.amt[0] = game->level.info.amtleft[0] = 3;
  const std::string item = game->level.info.paletteText[0];
  modeGameEdit(*game);
  pause();
  arm(toLower(item));
  click(wx(100), wy(100));
  const int made = sel();
  ASSERT_GE(made, 0);
  EXPECT_EQ(game->level.info.amtleft[0], 2);
  // Deselecting by clicking elsewhere removes an object that sits on a no-build zone.
  click(wx(600), wy(600));  // away: deselects
  EXPECT_FALSE(row(made).inuse);
  EXPECT_EQ(game->level.info.amtleft[0], 3);
}

TEST_F(EditorMouse, OneArmedItemMakesOneObjectEvenWithASecondButton) {
  arm("solid");
  down(wx(100), wy(100));
  down(wx(200), wy(200), kMiddleButton);
  up(wx(200), wy(200), kMiddleButton);
  up(wx(100), wy(100));
  int made = 0;
  // Every row up to kPlatformScanLast is counted, so any object made by the middle button would be
  // caught.
  for (int i = 0; i <= kPlatformScanLast; ++i) made += row(i).inuse ? 1 : 0;
  EXPECT_EQ(made, 1);
}

TEST_F(EditorMouse, AWireIsDrawnFromPressToReleaseAndAClickAloneLeavesNone) {
  arm("wire");
  // The release at (155, 162) is snapped to (150, 160), while the press at (100, 100) is already
  // on the grid.
  drag(wx(100), wy(100), wx(155), wy(162));
  const int w = game->selection.selwire;
  ASSERT_GE(w, 0);
  const Wire& wire = game->level.wires[w];
  EXPECT_EQ(wire.px[0], 100);
  EXPECT_EQ(wire.py[0], 100);
  EXPECT_EQ(wire.px[1], 150);
  EXPECT_EQ(wire.py[1], 160);
  // Drag mode 100 remains after the release and is ended only by the next press.
  EXPECT_EQ(game->editor.dragMode, 100);  // until the next press

  // In play-edit a wire clicked without dragging is taken back with its allowance.
  int wireEntry = -1;
  // The palette cell whose text is "wire" holds the wire allowance; the allowance is set on that
  // cell.
  for (int k = 0; k < kPaletteEntries; ++k)
    if (toLower(game->level.info.paletteText[k]) == "wire") wireEntry = k;
  ASSERT_GE(wireEntry, 0);
  game->level.info.amt[wireEntry] = 2;
  modeGameEdit(*game);
  pause();
  arm("wire");
  click(wx(300), wy(300));
  // The stock remains 2 because the wire made by a plain click was taken back.
  EXPECT_EQ(game->level.info.amtleft[wireEntry], 2);
  int wires = 0;
  for (int v = 0; v <= kWireScanLast; ++v) wires += game->level.wires[v].inuse ? 1 : 0;
  EXPECT_EQ(wires, 1);  // the map's own wire only
}

TEST_F(EditorMouse, AWireEndIsPickedAndDragged) {
  arm("wire");
  drag(wx(100), wy(100), wx(200), wy(100));
  const int w = game->selection.selwire;
  click(wx(600), wy(600));
  EXPECT_EQ(game->selection.selwire, -1);
  // A press at (203, 98) is close enough to the end at (200, 100) to pick that end and drag it.
  drag(wx(203), wy(98), wx(240), wy(130));
  EXPECT_EQ(game->selection.selwire, w);
  EXPECT_EQ(game->level.wires[w].px[1], 240);
  EXPECT_EQ(game->level.wires[w].py[1], 130);
}

TEST_F(EditorMouse, RightPressesNeverCreateOrPickButPan) {
  const int b = place(Kind::Solid, 100, 100, 40, 40);
  arm("solid");
  down(wx(110), wy(110), kRightButton);
  // The right button pans the view by the drag distance, (30, 20), and ignores the armed item.
  moveTo(wx(110) + 30, wy(110) + 20, kRightButton);
  up(wx(110) + 30, wy(110) + 20, kRightButton);
  EXPECT_EQ(sel(), -1);
  EXPECT_EQ(game->level.info.viewx, 30);
  EXPECT_EQ(game->level.info.viewy, 20);
  int made = 0;
  for (int i = 0; i <= kPlatformScanLast; ++i) made += row(i).inuse ? 1 : 0;
  EXPECT_EQ(made, 1);
  (void)b;
}

TEST_F(EditorMouse, RemovingARowCutsEveryLinkToIt) {
  const int piston = place(Kind::Hydraulic, 100, 100, 10, 10);
  const int carried = place(Kind::Solid, 200, 100, 40, 10);
  const int nail = place(Kind::Nail, 300, 100, 10, 10);
  const int held = place(Kind::Solid, 400, 100, 40, 10);
  attachTo(*game, piston, carried);
  nailTo(*game, nail, carried);
  nailTo(*game, nail, held);
  const int w = createWire(*game, 0, 0);
  game->level.wires[w].ptlink[0] = static_cast<int16_t>(carried);
  // Both ends link to the row that is about to be removed: one end through the row itself, the
  // other through kLinkSecondPort plus the row.
  game->level.wires[w].ptlink[1] = static_cast<int16_t>(kLinkSecondPort + carried);

  removeObject(*game, carried, false);
  EXPECT_EQ(row(piston).attachedto, -1);
  // The nail keeps only the piece naming the held row, so held still has something attached.
  EXPECT_EQ(game->level.strings[nail].text, memberPiece(held));
  EXPECT_EQ(game->level.wires[w].ptlink[0], kLinkNone);
  EXPECT_EQ(game->level.wires[w].ptlink[1], kLinkNone);
  EXPECT_TRUE(row(held).hasattached);

  // The next object in the freed row starts clean.
  arm("solid");
  // The new block takes the freed row, and none of the old links come back with it.
  click(wx(600), wy(600));
  EXPECT_EQ(sel(), carried);
  EXPECT_FALSE(row(carried).hasattached);
  EXPECT_EQ(row(piston).attachedto, -1);

  // With the nail gone, nothing holds held any more.
  removeObject(*game, nail, false);
  EXPECT_FALSE(row(held).hasattached);
}

TEST_F(EditorMouse, SelfAndCyclicBindingsAreRefused) {
  const int a = place(Kind::Hydraulic, 700, 300, 10, 10);  // clear of b's settings panel
  const int b = place(Kind::Hydraulic, 400, 300, 10, 10);
  const int nail = place(Kind::Nail, 300, 500, 10, 10);
  // An object bound to itself counts as a cycle, for nails as well as for pistons.
  EXPECT_TRUE(bindingWouldCycle(*game, a, a));
  EXPECT_TRUE(bindingWouldCycle(*game, nail, nail));
  attachTo(*game, a, b);  // a carries b
  // a already carries b, so b carrying a would close a loop; binding a to the nail would not.
  EXPECT_TRUE(bindingWouldCycle(*game, b, a));
  EXPECT_FALSE(bindingWouldCycle(*game, a, nail));

  // Through the mouse: b's attach command aimed at a is refused.
  game->selection.selplatform = static_cast<int16_t>(b);
  game->selection.attachMode = kTrue;
  game->selection.attachSub = 0;
  // The press at (705, 305) lands on a. The binding is refused, attach mode still ends, and a's
  // existing link to b stays.
  click(wx(705), wy(305));
  EXPECT_EQ(row(b).attachedto, -1);
  EXPECT_EQ(row(a).attachedto, b);
  EXPECT_FALSE(game->selection.attachMode);
}

// A binding command takes whatever object the next press lands on: in play-edit the level's
// own objects too, so a player's piston, arm or nail may carry or hold a level's block.
TEST_F(EditorMouse, BindingCommandsTakeTheLevelsObjectsAsTheirTargets) {
  // Each case gives the mode, the kind of mover, the attach sub-command, and whether the target
  // was placed by the player.
  struct Case { bool playEdit; Kind mover; int sub; bool playersTarget; };
  const Case cases[] = {
      {true, Kind::Hydraulic, 0, false},       {true, Kind::Hydraulic, 0, true},
      {true, Kind::CircleHydraulic, 0, false}, {true, Kind::Nail, 1, false},
      {true, Kind::Nail, 1, true},             {false, Kind::Hydraulic, 0, false},
      {false, Kind::Nail, 1, false},
  };
  for (const Case& c : cases) {
    // The mode is set before emptyTables and pause on every pass, so each case starts fresh in its
    // own mode.
    if (c.playEdit) modeGameEdit(*game);
    else modeMapEdit(*game);
    emptyTables();
    pause();
    const int mover = place(c.mover, 700, 300, 10, 10);  // clear of its settings panel
    const int target = place(Kind::Solid, 300, 500, 40, 10);
    row(mover).playerplaced = toFlag(c.playEdit);
    row(target).playerplaced = toFlag(c.playEdit && c.playersTarget);
    game->selection.selplatform = static_cast<int16_t>(mover);
    game->selection.attachMode = kTrue;
    game->selection.attachSub = static_cast<int16_t>(c.sub);
    click(wx(310), wy(505));
    std::string what = c.playEdit ? "play-edit " : "map editor ";
    what += kindName(c.mover);
    what += c.playersTarget ? " on the player's block" : " on the level's block";
    // A nail records its target as a text piece; pistons record it in attachedto.
    if (c.mover == Kind::Nail) EXPECT_EQ(game->level.strings[mover].text, memberPiece(target)) << what;
    else EXPECT_EQ(row(mover).attachedto, target) << what;
    EXPECT_TRUE(row(target).hasattached) << what;
    EXPECT_FALSE(game->selection.attachMode) << what;
  }
}

TEST_F(EditorMouse, RowAllocationWrapsAndAFullTableRefusesCreation) {
  // A level holding a high row: rows below the search's start are still found.
  place(Kind::Solid, 0, 0, 10, 10, 3000);
  game->level.highestplatform = 3000;
  for (int i = 2984; i <= kPlatformAllocLast; ++i) placeRow(game->level, i, Kind::Solid, 0, 0, 10, 10);
  EXPECT_EQ(findFreePlatformRow(game->level), 0);

  // Every free row up to kPlatformAllocLast is filled, so creation has no row left.
  for (int i = 0; i <= kPlatformAllocLast; ++i)
    if (!row(i).inuse) placeRow(game->level, i, Kind::Solid, 0, 0, 10, 10);
  buildDrawOrder(game->level);
  game->level.info.amt[0] = game->level.info.amtleft[0] = 1;
  arm("solid");
  takeSoundRequests(*game);
  click(wx(900), wy(700));
  // The spare row is never handed out, and the refusal plays the "nobuild" sound.
  EXPECT_FALSE(row(kSpareRow).inuse);
  EXPECT_EQ(sel(), -1);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"nobuild"});
}

TEST_F(EditorMouse, DeleteFreesTheSelectionAndRefundsInPlayEdit) {
  game->level.info.amt[0] = 2;
  const std::string item = toLower(game->level.info.paletteText[0]);
  modeGameEdit(*game);
  pause();
  arm(item);
  click(wx(500), wy(500));
  const int made = sel();
  ASSERT_GE(made, 0);
  EXPECT_EQ(game->level.info.amtleft[0], 1);
  // Delete is held through one turn and then released, so the removal happens in the frame loop.
  hold(Key::Delete, true);
  turns(1);
  hold(Key::Delete, false);
  EXPECT_FALSE(row(made).inuse);
  EXPECT_EQ(sel(), -1);
  EXPECT_EQ(game->level.info.amtleft[0], 2);
}

TEST_F(EditorMouse, EscapeEndsTheArmedItemBeforeItCountsTowardLeaving) {
  arm("solid");
  key("Escape");
  EXPECT_TRUE(game->editor.createItem.empty());
  // Escape used to drop the armed item does not count toward leaving the editor.
  EXPECT_EQ(game->loop.escapeheld, 0);
}

}  // namespace
}  // namespace fizz::test

namespace fizz::test {
namespace {

// Every kind of gesture of the mouse is one step of the history: undone, the tables are as
// they were before it; redone, as they were after.
TEST_F(EditorMouse, EachMouseGestureIsOneUndoStep) {
  const int b = place(Kind::Fan, 400, 300, 10, 10);
  int made = -1;
  struct Gesture {
    const char* what;
    std::function<void()> act;
  };
  // The gestures share state and run in order. The move drags the block made by create to (690,
  // 390), and the resize presses its bottom-right corner at (730, 420).
  const Gesture gestures[] = {
      {"create", [&] { arm("solid"), drag(wx(600), wy(300), wx(640), wy(330)), made = sel(); }},
      {"move", [&] { drag(wx(610), wy(310), wx(700), wy(400)); }},  // to (690, 390), 40 x 30
      {"resize", [&] {
         game->selection.selplatform = static_cast<int16_t>(made);
         drag(wx(735), wy(425), wx(775), wy(445));
       }},
      {"vector", [&] {
         game->selection.selplatform = static_cast<int16_t>(b);
         drag(wx(405), wy(305), wx(455), wy(305));
       }},
      {"wire", [&] { arm("wire"), drag(wx(100), wy(100), wx(150), wy(150)); }},
  };
  // After Ctrl+Z and Ctrl+Y, the tables are back at the after state, so each gesture starts where
  // the previous one ended.
  for (const Gesture& g : gestures) {
    const uint64_t before = hash();
    g.act();
    const uint64_t after = hash();
    ASSERT_NE(before, after) << g.what;
    key("Z", kCtrlHeld);
    EXPECT_EQ(hash(), before) << g.what;
    key("Y", kCtrlHeld);
    EXPECT_EQ(hash(), after) << g.what;
  }
}

}  // namespace
}  // namespace fizz::test
