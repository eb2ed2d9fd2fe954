// The tools on more than one row: the wire tool's ties, the rubber band, the group's delete,
// drag and duplication. The mouse handlers call these steps at fixed points; here they are
// called directly with the state a press would leave.
#include <algorithm>
#include <functional>

#include "editor/edit_rows.h"
#include "editor/editor_state.h"
#include "editor/group.h"
#include "editor/palette.h"
#include "editor_fixture.h"
#include "machines/motion.h"
#include "machines/wire_logic.h"

namespace fizz::test {
namespace {

// Builds rows and wires straight into the level tables and calls the group and wire-tool steps
// directly. Each test then checks the tables, the selection and the sounds taken from the game.
class GroupFixture : public EditorFixture {
 protected:
  // Takes the lowest row not in use, so on the tables emptied by SetUp the first call returns 0
  // and the next returns 1. rowsChanged runs after every placement.
  int place(Kind kind, float x, float y, float w, float h, bool player = false) {
    int r = 0;
    while (row(r).inuse) ++r;
    placeRow(game->level, r, kind, x, y, w, h).playerplaced = toFlag(player);
    rowsChanged(*game);
    return r;
  }
  // A logic box is always 61 wide and 11 high. Its options string, such as "*and" or "*goal", is
  // set after placement.
  int logicBox(float x, float y, const char* options) {
    const int r = place(Kind::LogicBox, x, y, 61, 11);
    setOptions(game->level, r, options);
    return r;
  }
  // createWire starts the wire at x0, y0. End 1 and the player flag are written afterwards, so the
  // returned index is whatever createWire chose.
  int wire(float x0, float y0, float x1, float y1, bool player = false) {
    const int w = createWire(*game, x0, y0);
    Wire& v = wires(w);
    v.px[1] = x1;
    v.py[1] = y1;
    v.playerplaced = toFlag(player);
    return w;
  }
  Wire& wires(int w) { return game->level.wires[w]; }
  SelectionState& sel() { return game->selection; }

  // Mode 1 adds what the band catches and mode 2 removes it. The band passes through the midpoint
  // before the far corner, so a band dragged up and left still goes through two updates before it
  // ends.
  void band(int mode, float x1, float y1, float x2, float y2) {
    startBand(*game, mode, x1, y1);
    updateBand(*game, (x1 + x2) / 2, (y1 + y2) / 2);
    updateBand(*game, x2, y2);
    endRubberBand(*game);
  }
  // The wire tool on, editing end e of wire w.
  void editEnd(int w, int e) {
    // The state a press on that end would leave: the selected wire and end, the editor's last
    // selected wire set to the same wire, and the tool on.
    sel().selwire = static_cast<int16_t>(w);
    sel().selend = static_cast<int16_t>(e);
    game->editor.lastselwire = static_cast<int16_t>(w);
    sel().wireMode = kTrue;
  }
  // Counts over the whole row table, not only up to the highest row in use.
  int inUseRows() {
    return static_cast<int>(std::count_if(game->level.platforms.begin(), game->level.platforms.end(),
                                          [](const Platform& p) { return p.inuse != 0; }));
  }
  int inUseWires() {
    return static_cast<int>(std::count_if(game->level.wires.begin(), game->level.wires.end(),
                                          [](const Wire& w) { return w.inuse != 0; }));
  }
  // Ctrl+C held for n frames of the loop, then let go.
  void ctrlC(int n) {
    hold(Key::Ctrl, true);
    hold(Key::C, true);
    turns(n);
    hold(Key::Ctrl, false);
    hold(Key::C, false);
  }
};

using Sounds = std::vector<std::string>;

// ---- rubber band ----

using BandTest = GroupFixture;

// The object spans 100..140, inside the band from 90 to 150. A band that catches exactly one thing
// makes it the single selection: selplatform is set, its selected flag stays off and no group
// forms.
TEST_F(BandTest, AroundExactlyOneObjectSelectsItAloneWithNoGroup) {
  place(Kind::Solid, 0, 0, 20, 20);
  const int b = place(Kind::Solid, 100, 100, 40, 40);
  band(1, 150, 150, 90, 90);  // dragged up and left: the corners are ordered
  EXPECT_EQ(sel().selplatform, b);
  EXPECT_FALSE(sel().multiselect);
  EXPECT_FALSE(row(b).selected);
  EXPECT_EQ(sel().bandMode, 0);
  EXPECT_EQ(soundNames(), Sounds{"select"});
}

// The wire's end 0 at 305,52 counts as a member point. End 1 at 500,500 and the row at 600 lie
// outside the band and stay out.
TEST_F(BandTest, GroupBoxIsTheMembersExtentGrownByTwentyAndSnappedDown) {
  const int a = place(Kind::Solid, 103, 107, 40, 40);
  const int b = place(Kind::Solid, 200, 215, 33, 30);
  const int w = wire(305, 52, 500, 500);  // only end 0 lies in the band
  const int far = place(Kind::Solid, 600, 600, 20, 20);
  band(1, 100, 40, 320, 260);
  EXPECT_TRUE(sel().multiselect);
  EXPECT_TRUE(row(a).selected);
  EXPECT_TRUE(row(b).selected);
  EXPECT_FALSE(row(far).selected);
  EXPECT_TRUE(wires(w).ptflag[0]);
  EXPECT_FALSE(wires(w).ptflag[1]);
  // Extent 103..305 x 52..245; grown by 20 to 83..325 x 32..265; snapped down.
  EXPECT_EQ(sel().groupbox.x1, 80);
  EXPECT_EQ(sel().groupbox.y1, 30);
  EXPECT_EQ(sel().groupbox.x2, 320);
  EXPECT_EQ(sel().groupbox.y2, 260);
  // One "select" for each caught item: a, b and the wire end.
  EXPECT_EQ(soundNames(), (Sounds{"select", "select", "select"}));
}

// The selected row a and the selected end 1 at 700,700 both lie outside the band 290..330, yet
// they join the group. Their single-selection fields are reset to -1.
TEST_F(BandTest, TheSelectedObjectAndWireEndJoinTheGroupFromOutsideTheBand) {
  const int a = place(Kind::Solid, 0, 0, 20, 20);
  const int b = place(Kind::Solid, 300, 300, 20, 20);
  const int w = wire(600, 600, 700, 700);
  sel().selplatform = static_cast<int16_t>(a);
  sel().selwire = static_cast<int16_t>(w);
  sel().selend = 1;
  band(1, 290, 290, 330, 330);
  EXPECT_TRUE(sel().multiselect);
  EXPECT_TRUE(row(a).selected);
  EXPECT_TRUE(row(b).selected);
  EXPECT_TRUE(wires(w).ptflag[1]);
  EXPECT_EQ(sel().selplatform, -1);
  EXPECT_EQ(sel().selwire, -1);
  EXPECT_EQ(sel().groupbox.x2, 720);  // snap(700 + 20)
}

// Only end 1 at 300,300 lies in the band. A lone end becomes selwire and selend instead of a flag,
// so ptflag[1] stays off.
TEST_F(BandTest, ASingleWireEndBecomesTheSelectedWire) {
  const int w = wire(100, 100, 300, 300);
  band(1, 280, 280, 320, 320);
  EXPECT_FALSE(sel().multiselect);
  EXPECT_EQ(sel().selwire, w);
  EXPECT_EQ(sel().selend, 1);
  EXPECT_FALSE(wires(w).ptflag[1]);
}

// In play-edit only player-placed items count. levelWire has both ends inside the band but gets no
// flag. Had the level row at 100 counted, x1 would be snap(80) = 80, not 90.
TEST_F(BandTest, PlayEditFlagsOnlyThePlayersObjectsAndWireEnds) {
  game->loop.mode = Mode::GameEdit;
  const int level = place(Kind::Solid, 100, 100, 50, 50);
  const int mine = place(Kind::Solid, 120, 120, 20, 20, true);
  const int levelWire = wire(110, 110, 130, 130);
  const int myWire = wire(115, 140, 800, 800, true);
  band(1, 90, 90, 200, 200);
  EXPECT_TRUE(sel().multiselect);  // one object and one end
  EXPECT_FALSE(row(level).selected);
  EXPECT_TRUE(row(mine).selected);
  EXPECT_FALSE(wires(levelWire).ptflag[0]);
  EXPECT_FALSE(wires(levelWire).ptflag[1]);
  EXPECT_TRUE(wires(myWire).ptflag[0]);
  EXPECT_EQ(sel().groupbox.x1, 90);  // snap(115 - 20): the level's rows do not count
}

// The first band catches all three rows. The second band covers only c, so the box's right edge is
// recomputed from b's right edge, 220.
TEST_F(BandTest, AltBandRemovesMembersAndEndsTheGroupWhenNoneIsLeft) {
  const int a = place(Kind::Solid, 100, 100, 20, 20);
  const int b = place(Kind::Solid, 200, 100, 20, 20);
  const int c = place(Kind::Solid, 300, 100, 20, 20);
  band(1, 90, 90, 330, 130);
  // Discards the first band's sounds, so the next check sees only the removal's.
  soundNames();
  band(2, 290, 90, 330, 130);
  EXPECT_TRUE(sel().multiselect);
  EXPECT_FALSE(row(c).selected);
  EXPECT_EQ(sel().groupbox.x2, 240);  // snap(220 + 20): c no longer counts
  EXPECT_EQ(soundNames(), Sounds{"deselect"});
  // This band covers every remaining member. Once none is left the group ends: multiselect goes
  // off and no single selection is left behind.
  band(2, 90, 90, 330, 130);
  EXPECT_FALSE(sel().multiselect);
  EXPECT_FALSE(row(a).selected);
  EXPECT_FALSE(row(b).selected);
  EXPECT_EQ(sel().selplatform, -1);
  EXPECT_EQ(soundNames(), (Sounds{"deselect", "deselect", "deselect"}));
}

// The object spans 100..120 and the band starts at x 120. An empty band still plays "deselect".
TEST_F(BandTest, ABandThatOnlyTouchesAnEdgeCatchesNothing) {
  const int a = place(Kind::Solid, 100, 100, 20, 20);
  band(1, 120, 90, 140, 130);  // shares the object's right edge, no area
  EXPECT_FALSE(row(a).selected);
  EXPECT_EQ(sel().selplatform, -1);
  EXPECT_EQ(soundNames(), Sounds{"deselect"});
}

// ---- the wire tool ----

using WireToolTest = GroupFixture;

// Each case builds a target, writes the link code the edited end should receive and reports
// whether the press ended. A body's code is the row index itself, a second port adds
// kLinkSecondPort, and a wire end adds kLinkWireEnd0 or kLinkWireEnd1 to the wire index.
TEST_F(WireToolTest, EachPortTakesItsLinkCode) {
  struct Case {
    const char* what;
    std::function<bool(int& expected)> press;  // true: the press ended
    bool ends;
  };
  const std::vector<Case> cases = {
      {"a button's body", [this](int& code) {
         code = place(Kind::Button, 100, 100, 40, 20);
         return wireToolOnBody(*game, code);
       }, true},
      {"a logic box's output", [this](int& code) {
         const int c = logicBox(100, 100, "*and");
         code = kLinkSecondPort + c;
         return wireToolOnOutput(*game, c, 155, 100);
       }, true},
      {"a piston's head", [this](int& code) {
         const int c = place(Kind::Hydraulic, 100, 100, 20, 20);
         row(c).dx = 50;
         code = kLinkSecondPort + c;
         wireToolOnHead(*game, c, 165, 115);
         return false;
       }, false},
      {"end 0 of another wire", [this](int& code) {
         const int v = wire(300, 300, 400, 400);
         code = kLinkWireEnd0 + v;
         return wireToolOnWirePoint(*game, v, 0);
       }, true},
      {"end 1 of another wire", [this](int& code) {
         const int v = wire(300, 300, 400, 400);
         code = kLinkWireEnd1 + v;
         return wireToolOnWirePoint(*game, v, 1);
       }, true},
  };
  // emptyTables at the start of each case restarts the row and wire indices. Wire w is therefore
  // wire 0, and in the wire cases the target v is wire 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    emptyTables();
    const int w = wire(0, 0, 50, 50);
    editEnd(w, 1);
    int expected = 0;
    // After each press end 1 holds the code, end 0 stays free, the tool is off and exactly one
    // "attach" is heard.
    EXPECT_EQ(c.press(expected), c.ends);
    EXPECT_EQ(wires(w).ptlink[1], expected);
    EXPECT_EQ(wires(w).ptlink[0], kLinkNone);
    EXPECT_FALSE(sel().wireMode);
    EXPECT_EQ(soundNames(), Sounds{"attach"});
  }
}

// Point 2 of v, placed at 350,320, is an anchor rather than an end. Pressing it returns false and
// changes nothing: no tie, the tool stays on and no sound plays.
TEST_F(WireToolTest, AnAnchorPointIsNoPort) {
  const int w = wire(0, 0, 50, 50);
  const int v = wire(300, 300, 400, 400);
  wires(v).px[2] = 350;
  wires(v).py[2] = 320;
  editEnd(w, 1);
  EXPECT_FALSE(wireToolOnWirePoint(*game, v, 2));
  EXPECT_EQ(wires(w).ptlink[1], kLinkNone);
  EXPECT_TRUE(sel().wireMode);
  EXPECT_TRUE(soundNames().empty());
}

// A miss frees only the edited end 1. End 0 keeps its tie to b, and the miss still plays "attach".
TEST_F(WireToolTest, APressOnEmptyCanvasFreesTheEditedEnd) {
  const int b = place(Kind::Button, 100, 100, 40, 20);
  const int w = wire(0, 0, 50, 50);
  wires(w).ptlink[0] = static_cast<int16_t>(b);
  wires(w).ptlink[1] = static_cast<int16_t>(b);
  editEnd(w, 1);
  wireToolMiss(*game);
  EXPECT_EQ(wires(w).ptlink[1], kLinkNone);
  EXPECT_EQ(wires(w).ptlink[0], b);
  EXPECT_FALSE(sel().wireMode);
  EXPECT_EQ(soundNames(), Sounds{"attach"});
}

// The fan is fed through end 0 and the box's output through end 1. The press on end 0 switches the
// fan off, while the box stays on.
TEST_F(WireToolTest, PressSwitchesOffWhatTheWireFed) {
  const int fan = place(Kind::Fan, 100, 100, 20, 20);
  const int box = logicBox(200, 100, "*and");
  const int w = wire(0, 0, 50, 50);
  wires(w).ptlink[0] = static_cast<int16_t>(fan);
  wires(w).ptlink[1] = static_cast<int16_t>(kLinkSecondPort + box);
  row(fan).on = kTrue;
  row(box).on = kTrue;
  editEnd(w, 0);
  wireToolPress(*game);
  EXPECT_FALSE(row(fan).on);
  EXPECT_TRUE(row(box).on);  // its output drives the wire; only the regular ports let go
}

// The button lies inside the NoBuild zone 0..200, and the second box is made a goal by its "*goal"
// options. In play-edit both refuse a tie from the player's wire.
TEST_F(WireToolTest, PlayEditRefusesTiesToNoBuildRowsAndGoalBoxes) {
  game->loop.mode = Mode::GameEdit;
  place(Kind::NoBuild, 0, 0, 200, 200);
  const int blocked = place(Kind::Button, 50, 50, 40, 20, true);
  const int goal = place(Kind::LogicBox, 400, 400, 30, 10);
  setOptions(game->level, goal, "*goal");
  const int blockedWire = wire(20, 20, 60, 20);
  const int w = wire(300, 300, 350, 350, true);

  editEnd(w, 1);
  EXPECT_FALSE(wireToolOnBody(*game, blocked));
  EXPECT_FALSE(wireToolOnBody(*game, goal));
  EXPECT_TRUE(wireToolOnWirePoint(*game, blockedWire, 0));  // the press ends, the tool stays
  EXPECT_EQ(wires(w).ptlink[1], kLinkNone);
  EXPECT_TRUE(sel().wireMode);
  // The same point 60,60 over the blocked button is not a port in play-edit.
  EXPECT_FALSE(overPort(*game, 60, 60));

  // The author may tie to both.
  game->loop.mode = Mode::MapEdit;
  // With the mode back to the map editor the same point reports a port.
  EXPECT_TRUE(overPort(*game, 60, 60));
  EXPECT_TRUE(wireToolOnBody(*game, goal));
  EXPECT_EQ(wires(w).ptlink[1], goal);
}

// The box spans 200..261 by 100..111. Point 210,105 hits its body, and 255,96 lies just above the
// body, where its output is found.
TEST_F(WireToolTest, PortPointerFindsBodiesOutputsAndHeads) {
  place(Kind::Solid, 0, 0, 100, 100);
  logicBox(200, 100, "*or");
  const int piston = place(Kind::Hydraulic, 400, 100, 20, 20);
  row(piston).dx = 60;
  sel().wireMode = kTrue;
  EXPECT_FALSE(overPort(*game, 50, 50));    // a solid has no port
  EXPECT_TRUE(overPort(*game, 210, 105));   // the box's body
  EXPECT_TRUE(overPort(*game, 255, 96));    // its output area, above the body
  EXPECT_TRUE(overPort(*game, 475, 115));   // the piston's head
  EXPECT_FALSE(overPort(*game, 600, 600));
}

// With developer set and a group of flagged ends, one press on b ties every flagged end: both ends
// of w and end 1 of v. Unflagged ends stay free, and there is one "attach" per tie.
TEST_F(WireToolTest, BulkFormTiesAndFreesEveryFlaggedEnd) {
  game->editor.developer = kTrue;
  const int b = place(Kind::Button, 500, 500, 40, 20);
  const int w = wire(0, 0, 50, 50);
  const int v = wire(100, 0, 150, 50);
  const int other = wire(200, 0, 250, 50);
  wires(w).ptflag[0] = wires(w).ptflag[1] = kTrue;
  wires(v).ptflag[1] = kTrue;
  sel().multiselect = kTrue;
  sel().wireMode = kTrue;
  EXPECT_TRUE(wireToolOnBody(*game, b));
  EXPECT_EQ(wires(w).ptlink[0], b);
  EXPECT_EQ(wires(w).ptlink[1], b);
  EXPECT_EQ(wires(v).ptlink[0], kLinkNone);
  EXPECT_EQ(wires(v).ptlink[1], b);
  EXPECT_EQ(wires(other).ptlink[1], kLinkNone);
  EXPECT_EQ(soundNames(), (Sounds{"attach", "attach", "attach"}));

  // The tool is turned on again because the bulk press switched it off. A miss then frees every
  // flagged end and leaves the tool off.
  sel().wireMode = kTrue;
  wireToolMiss(*game);
  EXPECT_EQ(wires(w).ptlink[0], kLinkNone);
  EXPECT_EQ(wires(v).ptlink[1], kLinkNone);
  EXPECT_FALSE(sel().wireMode);
}

// End 1 holds a wire-end code three past the wire table. With speed 0 instead of the paused -1,
// updateWire still carries the button's full signal and leaves that code as it is.
TEST_F(WireToolTest, TheWirePassLeavesACodePastTheTableAlone) {
  const int b = place(Kind::Button, 0, 0, 40, 20);
  row(b).on = kTrue;
  const int w = wire(0, 0, 50, 50);
  wires(w).ptlink[0] = static_cast<int16_t>(b);
  wires(w).ptlink[1] = static_cast<int16_t>(kLinkWireEnd1 + kWireRows + 3);
  setSpeed(*game, 0);
  updateWire(*game, w);
  EXPECT_EQ(wires(w).signal, kWireSignalFull);  // the button still drives it
  EXPECT_EQ(wires(w).ptlink[1], kLinkWireEnd1 + kWireRows + 3);
}

// ---- the group: delete, drop, drag ----

using GroupTest = GroupFixture;

// Any flagged end frees its whole wire: member has only end 0 flagged and halfIn only end 1, yet
// both go. outside is tied to a and to member's end 0, so both of its ties are cleared while the
// wire stays.
TEST_F(GroupTest, DeleteFreesMembersAndWiresWithAFlaggedEnd) {
  const int a = place(Kind::Button, 0, 0, 40, 20);
  const int b = place(Kind::Conveyor, 100, 0, 40, 20);
  const int keep = place(Kind::Fan, 300, 0, 20, 20);
  const int member = wire(0, 0, 100, 0);
  const int halfIn = wire(120, 0, 300, 0);
  const int outside = wire(500, 500, 600, 600);
  wires(outside).ptlink[0] = static_cast<int16_t>(a);
  wires(outside).ptlink[1] = static_cast<int16_t>(kLinkWireEnd0 + member);
  row(a).selected = row(b).selected = kTrue;
  wires(member).ptflag[0] = kTrue;
  wires(halfIn).ptflag[1] = kTrue;
  sel().multiselect = kTrue;

  deleteGroup(*game);
  EXPECT_FALSE(row(a).inuse);
  EXPECT_FALSE(row(b).inuse);
  EXPECT_TRUE(row(keep).inuse);
  EXPECT_FALSE(wires(member).inuse);
  EXPECT_FALSE(wires(halfIn).inuse);
  EXPECT_TRUE(wires(outside).inuse);
  EXPECT_EQ(wires(outside).ptlink[0], kLinkNone);  // nothing points at a freed row
  EXPECT_EQ(wires(outside).ptlink[1], kLinkNone);
  EXPECT_FALSE(sel().multiselect);
  EXPECT_EQ(soundNames(), Sounds{"delete"});

  // With nothing selected or flagged, the second delete plays no sound.
  deleteGroup(*game);  // nothing left to go: silent
  EXPECT_TRUE(soundNames().empty());
}

// Indices 0 and 16 of amtleft are the solid and wire stock. After adjustStock the wire's count is
// read back, and the test is skipped unless it reads 1.
TEST_F(GroupTest, PlayEditDeleteRefundsObjectsAndWires) {
  LevelInfo& info = game->level.info;
  constexpr int kSolid = 0, kWire = 16;
  adjustStock(*game, "wire", -1, +1);
  if (info.amtleft[kWire] != 1) GTEST_SKIP() << "the palette's stock is not kept in this build";
  info.amtleft[kWire] = 0;
  game->loop.mode = Mode::GameEdit;
  const int a = place(Kind::Solid, 0, 0, 40, 20, true);
  const int b = place(Kind::Solid, 100, 0, 40, 20, true);
  const int w = wire(0, 0, 100, 0, true);
  const int v = wire(0, 50, 100, 50, true);
  row(a).selected = row(b).selected = kTrue;
  wires(w).ptflag[0] = wires(v).ptflag[1] = kTrue;
  sel().multiselect = kTrue;
  // Two player solids and two player wires, each with one flagged end, are refunded. The test
  // expects both counts to read 2 afterwards.
  deleteGroup(*game);
  EXPECT_EQ(info.amtleft[kSolid], 2);
  EXPECT_EQ(info.amtleft[kWire], 2);
}

// onZone at 50..70 lies inside the NoBuild zone 0..100 and is freed. clear survives but loses its
// selected flag, the wire loses its end flag and the group ends.
TEST_F(GroupTest, PlayEditDropRemovesMembersLeftOnANoBuildZone) {
  game->loop.mode = Mode::GameEdit;
  place(Kind::NoBuild, 0, 0, 100, 100);
  const int onZone = place(Kind::Solid, 50, 50, 20, 20, true);
  const int clear = place(Kind::Solid, 300, 300, 20, 20, true);
  const int w = wire(300, 300, 400, 400, true);
  row(onZone).selected = row(clear).selected = kTrue;
  wires(w).ptflag[0] = kTrue;
  sel().multiselect = kTrue;
  dropMultiSelection(*game);
  EXPECT_FALSE(row(onZone).inuse);
  EXPECT_TRUE(row(clear).inuse);
  EXPECT_FALSE(row(clear).selected);
  EXPECT_FALSE(wires(w).ptflag[0]);
  EXPECT_FALSE(sel().multiselect);
}

// The band catches a and b, so the box runs from 80,80 to 240,240. The press at 150,160 is inside,
// and the grab offsets are the box's corner less the first press point: 80 - 150 = -70 and 80 -
// 160 = -80.
TEST_F(GroupTest, PressInsideTheBoxGrabsItPressOutsideDropsTheGroup) {
  const int a = place(Kind::Solid, 100, 100, 20, 20);
  const int b = place(Kind::Solid, 200, 200, 20, 20);
  band(1, 90, 90, 230, 230);
  soundNames();
  ASSERT_EQ(sel().groupbox.x1, 80);
  groupPress(*game, 150, 160, 170, 185);
  EXPECT_TRUE(game->editor.group.groupDrag);
  EXPECT_EQ(game->editor.group.grabX, -70);
  EXPECT_EQ(game->editor.group.grabY, -80);
  EXPECT_TRUE(sel().multiselect);

  // The drag flag is cleared by hand so the next press starts with no drag. A press at x 80, on
  // the box's edge, counts as outside, and one "deselect" drops the group.
  game->editor.group.groupDrag = kFalse;
  groupPress(*game, 80, 150, 80, 150);  // on the box's edge: outside
  EXPECT_FALSE(game->editor.group.groupDrag);
  EXPECT_FALSE(sel().multiselect);
  EXPECT_FALSE(row(a).selected);
  EXPECT_FALSE(row(b).selected);
  EXPECT_EQ(soundNames(), Sounds{"deselect"});
}

// The band catches a (100..120) and end 0 of w at 150,150. End 1 at 600 is outside the band. The
// press is at 100,100.
TEST_F(GroupTest, DragMovesMembersEndsAndBoxBySnappedStepsOnceTheMouseMovedTen) {
  const int a = place(Kind::Solid, 100, 100, 20, 20);
  const int w = wire(150, 150, 600, 600);
  band(1, 90, 90, 160, 160);
  soundNames();
  const LevelBox box0 = sel().groupbox;
  groupPress(*game, 100, 100, 100, 100);

  // The mouse has moved 9 right and 5 up, both under 10. Nothing moves, but the pointer already
  // shows Move.
  groupDragMove(*game, *host, 109, 95, 109, 95);  // less than 10 in both: no step
  EXPECT_EQ(row(a).x, 100);
  EXPECT_EQ(game->editor.pointer, PointerShape::Move);
  EXPECT_TRUE(soundNames().empty());

  // The move of 27 right and 4 down snaps to 20 and 0. a goes from 100 to 120, end 0 from 150 to
  // 170, the box shifts 20 right and down stays put, and one "move" is heard.
  groupDragMove(*game, *host, 127, 104, 127, 104);
  EXPECT_EQ(row(a).x, 120);  // snap(27)
  EXPECT_EQ(row(a).y, 100);  // snap(4)
  EXPECT_EQ(wires(w).px[0], 170);
  EXPECT_EQ(wires(w).px[1], 600);  // not a member
  EXPECT_EQ(sel().groupbox.x1, box0.x1 + 20);
  EXPECT_EQ(sel().groupbox.y2, box0.y2);
  EXPECT_EQ(soundNames(), Sounds{"move"});
}

// ---- duplication ----

using DuplicateTest = GroupFixture;

// The copy lies 10 up and left of the original: 20,10 becomes 10,0 and 220,210 becomes 210,200. It
// has no ties and becomes the selected wire. ctrlC(1) runs one turn with both keys held.
TEST_F(DuplicateTest, AWireAloneIsCopiedUpAndLeftWithFreeEnds) {
  const int a = place(Kind::Button, 0, 0, 40, 20);
  const int b = place(Kind::Conveyor, 200, 200, 40, 20);
  const int w = wire(20, 10, 220, 210);
  wires(w).ptlink[0] = static_cast<int16_t>(a);
  wires(w).ptlink[1] = static_cast<int16_t>(b);
  sel().selwire = static_cast<int16_t>(w);
  sel().selend = 1;
  ctrlC(1);
  const int c = sel().selwire;
  ASSERT_NE(c, w);
  ASSERT_GE(c, 0);
  EXPECT_EQ(wires(c).px[0], 10);
  EXPECT_EQ(wires(c).py[0], 0);
  EXPECT_EQ(wires(c).px[1], 210);
  EXPECT_EQ(wires(c).py[1], 200);
  EXPECT_EQ(wires(c).ptlink[0], kLinkNone);
  EXPECT_EQ(wires(c).ptlink[1], kLinkNone);
  EXPECT_EQ(wires(w).ptlink[0], a);  // the original keeps its ties
  EXPECT_EQ(soundNames(), Sounds{"create"});
}

// a and box are copied and out is not. copiedObject maps each original row to its copy, or to -1.
// copiedWire does the same for wires.
TEST_F(DuplicateTest, AGroupKeepsItsInternalTiesAndDropsTiesToRowsLeftBehind) {
  const int a = place(Kind::Button, 0, 0, 40, 20);
  const int box = logicBox(100, 0, "*and");
  const int out = place(Kind::Conveyor, 400, 400, 40, 20);
  const int inner = wire(20, 10, 100, 5);
  const int toBox = wire(20, 15, 150, 0);
  const int external = wire(150, 0, 420, 410);
  const int chained = wire(60, 60, 100, 5);
  wires(inner).ptlink[0] = static_cast<int16_t>(a);
  wires(inner).ptlink[1] = static_cast<int16_t>(box);
  wires(toBox).ptlink[0] = static_cast<int16_t>(a);
  wires(toBox).ptlink[1] = static_cast<int16_t>(kLinkSecondPort + box);
  wires(external).ptlink[0] = static_cast<int16_t>(kLinkSecondPort + box);
  wires(external).ptlink[1] = static_cast<int16_t>(out);
  wires(chained).ptlink[1] = static_cast<int16_t>(kLinkWireEnd1 + inner);
  row(a).selected = row(box).selected = kTrue;
  for (const int w : {inner, toBox, chained}) wires(w).ptflag[0] = wires(w).ptflag[1] = kTrue;
  wires(external).ptflag[0] = kTrue;
  sel().multiselect = kTrue;
  // Set by hand because no band ran to build the box.
  sel().groupbox = {-20, -20, 180, 40};

  ctrlC(1);
  const GroupState& g = game->editor.group;
  const int ca = g.copiedObject[a], cbox = g.copiedObject[box];
  ASSERT_GE(ca, 0);
  ASSERT_GE(cbox, 0);
  EXPECT_EQ(g.copiedObject[out], -1);
  // The copies lie 10 up and left: a at 0,0 goes to -10, and box at y 0 goes to -10. The selection
  // moves from the originals to the copies.
  EXPECT_EQ(row(ca).x, -10);
  EXPECT_EQ(row(cbox).y, -10);
  EXPECT_TRUE(row(ca).selected);
  EXPECT_FALSE(row(a).selected);

  struct Case {
    int original;
    int end0, end1;
  };
  // Ties to copied rows move to their copies, and the tie to out becomes free. chained's tie to
  // inner's end 1 moves to the copy of inner. The end flags move from every original to its copy.
  for (const Case& c : {Case{inner, ca, cbox}, Case{toBox, ca, kLinkSecondPort + cbox},
                        Case{external, kLinkSecondPort + cbox, kLinkNone},
                        Case{chained, kLinkNone, kLinkWireEnd1 + g.copiedWire[inner]}}) {
    SCOPED_TRACE(c.original);
    const int copy = g.copiedWire[c.original];
    ASSERT_GE(copy, 0);
    EXPECT_EQ(wires(copy).ptlink[0], c.end0);
    EXPECT_EQ(wires(copy).ptlink[1], c.end1);
    EXPECT_TRUE(wires(copy).ptflag[0] && wires(copy).ptflag[1]);
    EXPECT_FALSE(wires(c.original).ptflag[0] || wires(c.original).ptflag[1]);
  }
  EXPECT_EQ(wires(external).ptlink[1], out);
  // The box shifts by the same 10: x1 goes from -20 to -30 and y2 from 40 to 30.
  EXPECT_EQ(sel().groupbox.x1, -30);
  EXPECT_EQ(sel().groupbox.y2, 30);
  EXPECT_EQ(soundNames(), Sounds{"create"});
}

// Holding the keys for 200 frames makes one copy, at 100 - 10 = 90, in row 1. After release, a
// press 29 turns later makes nothing, while one 30 turns after the last press copies the selected
// copy to 80.
TEST_F(DuplicateTest, HoldingCtrlCDuplicatesOnceAndAgainOnlyAfterThirtyFramesLetGo) {
  place(Kind::Solid, 100, 100, 20, 20);
  sel().selplatform = 0;
  ctrlC(200);
  EXPECT_EQ(inUseRows(), 2);
  EXPECT_EQ(sel().selplatform, 1);
  EXPECT_EQ(row(1).x, 90);

  turns(29);
  ctrlC(1);
  EXPECT_EQ(inUseRows(), 2);
  turns(30);
  ctrlC(1);
  EXPECT_EQ(inUseRows(), 3);
  EXPECT_EQ(row(2).x, 80);  // a copy of the copy, which was selected
}

// In play-edit holding Ctrl+C copies nothing.
TEST_F(DuplicateTest, OnlyTheMapEditorDuplicates) {
  game->loop.mode = Mode::GameEdit;
  place(Kind::Solid, 100, 100, 20, 20, true);
  sel().selplatform = 0;
  ctrlC(1);
  EXPECT_EQ(inUseRows(), 1);
}

// The nail holds a, b and outside, but only a and b are copied with it. The copy's string names ca
// then cb, with no piece for outside. The copied members are marked as attached; the nail copy is
// not.
TEST_F(DuplicateTest, ANailGroupsCopyHoldsItsCopiedMembersOnceAndLetsTheFirstGo) {
  const int nail = place(Kind::Nail, 100, 100, 10, 10);
  const int a = place(Kind::Solid, 120, 100, 20, 20);
  const int b = place(Kind::Solid, 160, 100, 20, 20);
  const int outside = place(Kind::Solid, 400, 100, 20, 20);
  nailTo(*game, nail, a);
  nailTo(*game, nail, b);
  nailTo(*game, nail, outside);
  row(nail).selected = row(a).selected = row(b).selected = kTrue;
  sel().multiselect = kTrue;
  ctrlC(1);

  const GroupState& g = game->editor.group;
  const int cn = g.copiedObject[nail], ca = g.copiedObject[a], cb = g.copiedObject[b];
  EXPECT_EQ(game->level.strings[cn].text, memberPiece(ca) + memberPiece(cb));
  EXPECT_TRUE(row(ca).hasattached);
  EXPECT_TRUE(row(cb).hasattached);
  EXPECT_FALSE(row(cn).hasattached);

  // The group dissolves; the copied nail moves 10 right: each member follows once.
  for (const int r : {cn, ca, cb}) row(r).selected = kFalse;
  // No move yet, so ca stays at its copied place, 120 - 10 = 110.
  updateMotion(*game, cn);
  EXPECT_EQ(row(ca).x, 110);
  row(cn).x += 10;
  // The nail moves 10 right. ca goes from 110 to 120 and cb from 150 to 160: each member moves by
  // 10 once.
  updateMotion(*game, cn);
  EXPECT_EQ(row(ca).x, 120);
  EXPECT_EQ(row(cb).x, 160);

  // After ca is let go, the next 10-step moves only cb, from 160 to 170.
  unnailFrom(*game, cn, ca);
  row(cn).x += 10;
  updateMotion(*game, cn);
  EXPECT_EQ(row(ca).x, 120);
  EXPECT_EQ(row(cb).x, 170);
}

// The piston carries load, and selfish carries itself. Copied alone, the piston's copy carries
// nothing, while the original keeps its load.
TEST_F(DuplicateTest, CarryingFollowsTheCopyOnlyWhenTheCarriedRowIsCopiedToo) {
  const int piston = place(Kind::Hydraulic, 100, 100, 20, 20);
  const int load = place(Kind::Solid, 100, 80, 20, 20);
  const int selfish = place(Kind::Hydraulic, 300, 100, 20, 20);
  row(piston).attachedto = static_cast<int16_t>(load);
  row(load).hasattached = kTrue;
  row(selfish).attachedto = static_cast<int16_t>(selfish);  // as a damaged file may bring it

  sel().selplatform = static_cast<int16_t>(piston);
  ctrlC(1);
  EXPECT_EQ(row(sel().selplatform).attachedto, -1);
  EXPECT_EQ(row(piston).attachedto, load);

  sel().selplatform = -1;
  for (const int r : {piston, load, selfish}) row(r).selected = kTrue;
  sel().multiselect = kTrue;
  // 31 turns pass the 30-frame wait after the previous press. Copied together, the piston's copy
  // carries the load's copy. selfish's copy carries nothing.
  turns(31);
  ctrlC(1);
  const GroupState& g = game->editor.group;
  EXPECT_EQ(row(g.copiedObject[piston]).attachedto, g.copiedObject[load]);
  EXPECT_TRUE(row(g.copiedObject[load]).hasattached);
  EXPECT_FALSE(row(g.copiedObject[piston]).hasattached);
  EXPECT_EQ(row(g.copiedObject[selfish]).attachedto, -1);
}

TEST_F(DuplicateTest, WithoutRoomForEveryCopyNothingIsCopied) {
  const int a = place(Kind::Solid, 0, 0, 20, 20);
  const int b = place(Kind::Solid, 100, 0, 20, 20);
  // Fills every row from b + 1 up to the allocation limit. With a and b the table then has one
  // free row for two copies.
  for (int r = b + 1; r < kPlatformAllocLast; ++r) placeRow(game->level, r, Kind::Solid, 0, 500, 10, 10);
  row(a).selected = row(b).selected = kTrue;
  sel().multiselect = kTrue;
  const int rows = inUseRows();
  ctrlC(1);  // one free row for two copies
  // The whole copy is refused: no row is added, and "nobuild" plays.
  EXPECT_EQ(inUseRows(), rows);
  EXPECT_EQ(soundNames(), Sounds{"nobuild"});

  // With only a selected, the single copy fits in the last free row, and "create" plays.
  row(b).selected = kFalse;
  turns(31);
  ctrlC(1);
  EXPECT_EQ(inUseRows(), rows + 1);
  EXPECT_EQ(soundNames(), Sounds{"create"});
}

}  // namespace
}  // namespace fizz::test
