// Signals: from a button through wires and logic boxes to a machine, frame by frame, and
// the wire rules (decay, first wire wins, the piston's head port, chains, cut links).
#include "machines/wire_logic.h"

#include "machine_fixture.h"

namespace fizz {
namespace {

class Signals : public test::MachineLevel {};

TEST_F(Signals, AButtonSwitchesAMachineTheNextFrame) {
  place(0, Kind::Button, 0, 0, 40, 20);
  place(1, Kind::Conveyor, 100, 0, 80, 20);
  wire(0, 0, 1);
  row(0).count = 10;  // ten dots touched the button during the frame before
  frames(1);
  EXPECT_EQ(row(0).on, kTrue);
  EXPECT_EQ(wireRow(0).signal, 96);
  EXPECT_EQ(row(1).on, kTrue);
  EXPECT_EQ(row(1).latch, 1);
  frames(1);  // no dots now: the button lets go, the wire decays but stays lit
  EXPECT_EQ(row(0).on, kFalse);
  EXPECT_EQ(wireRow(0).signal, 69);
  EXPECT_EQ(row(1).on, kTrue);
  const int expected[] = {49, 34, 22, 14, 8, 3, 0};
  for (int s : expected) {
    frames(1);
    EXPECT_EQ(wireRow(0).signal, s);
  }
  EXPECT_EQ(row(1).on, kFalse);
}

TEST_F(Signals, EachLogicBoxAddsAFrame) {
  place(0, Kind::Button, 0, 0, 40, 20);
  logic(1, "*and");
  logic(2, "*or", 100);
  place(3, Kind::Fan, 300, 0, 10, 10);
  wire(0, 0, 1);                         // button -> and box
  wire(1, kLinkSecondPort + 1, 2);       // and box's output -> or box
  wire(2, kLinkSecondPort + 2, 3);       // or box's output -> fan
  row(0).count = 10;
  frames(1);
  EXPECT_EQ(game->level.strings[1].options, "*and*^True");
  EXPECT_EQ(row(3).on, kFalse);
  frames(1);
  EXPECT_EQ(row(1).on, kTrue);
  EXPECT_EQ(wireRow(1).signal, 96);
  EXPECT_EQ(row(3).on, kFalse);
  frames(1);
  EXPECT_EQ(row(2).on, kTrue);
  EXPECT_EQ(row(3).on, kTrue);
}

TEST_F(Signals, TheFirstWireIntoAMachineDecidesButAPistonHeadOrsThem) {
  place(0, Kind::Button, 0, 0, 40, 20);    // stays off
  place(1, Kind::Button, 0, 50, 40, 20);   // pressed
  place(2, Kind::Conveyor, 100, 0, 80, 20);
  place(3, Kind::Hydraulic, 200, 0, 10, 10);
  wire(0, 0, 2);
  wire(1, 1, 2);
  wire(2, 0, kLinkSecondPort + 3);
  wire(3, 1, kLinkSecondPort + 3);
  row(1).power = 1;
  row(1).count = 1;
  frames(1);
  EXPECT_EQ(row(2).on, kFalse);  // the unlit lower wire came first
  EXPECT_EQ(row(3).on, kTrue);

  // Swapping the rows of the two wires into the conveyor turns it on.
  std::swap(wireRow(0), wireRow(1));
  row(1).count = 1;
  frames(1);
  EXPECT_EQ(row(2).on, kTrue);
}

TEST_F(Signals, ChainedWiresCarryTheSignalOneStepWeakerAndDecayTogether) {
  place(0, Kind::Button, 0, 0, 40, 20);
  place(1, Kind::Conveyor, 100, 0, 80, 20);
  wire(0, 0, kLinkNone);
  wire(1, kLinkWireEnd1 + 0, 1);  // end 0 of wire 1 joined to end 1 of wire 0
  row(0).count = 10;
  frames(1);
  EXPECT_EQ(wireRow(0).signal, 96);
  EXPECT_EQ(wireRow(1).signal, 95);
  EXPECT_EQ(row(1).on, kTrue);
  frames(1);
  EXPECT_EQ(wireRow(0).signal, 69);
  EXPECT_EQ(wireRow(1).signal, 68);
  for (int k = 0; k < 8; ++k) frames(1);
  EXPECT_LE(wireRow(0).signal, 0);
  EXPECT_LE(wireRow(1).signal, 0);
  EXPECT_EQ(row(1).on, kFalse);
}

// A button's wire stays lit while it fades, so an and box joins two one-frame presses that
// lie up to seven frames apart, whichever comes first, and not eight.
TEST_F(Signals, AnAndJoinsPressesWhileTheEarlierWireFades) {
  struct Case { int first, second; bool on; };
  const Case cases[] = {{0, 0, true}, {0, 7, true}, {7, 0, true}, {0, 8, false}, {8, 0, false}};
  for (const Case& c : cases) {
    place(0, Kind::Button, 0, 0, 40, 20);
    place(1, Kind::Button, 0, 50, 40, 20);
    logic(2, "*and", 100);
    wire(0, 0, 2);
    wire(1, 1, 2);
    bool everOn = false;
    for (int f = 0; f < 20; ++f) {
      if (f == c.first) row(0).count = 10;   // dots on the button during the frame before
      if (f == c.second) row(1).count = 10;
      frames(1);
      everOn = everOn || row(2).on;
    }
    EXPECT_EQ(everOn, c.on) << c.first << " then " << c.second;
  }
}

TEST_F(Signals, LinksToDeletedObjectsAndWiresComeFree) {
  place(0, Kind::Button);
  place(1, Kind::Conveyor, 100);
  wire(0, 0, 1);
  wire(1, kLinkWireEnd0 + 2, kLinkSecondPort + 1);
  row(1).inuse = kFalse;
  frames(1);
  EXPECT_EQ(wireRow(0).ptlink[0], 0);
  EXPECT_EQ(wireRow(0).ptlink[1], kLinkNone);
  EXPECT_EQ(wireRow(1).ptlink[0], kLinkNone);  // wire 2 is not in use
  EXPECT_EQ(wireRow(1).ptlink[1], kLinkNone);
}

TEST_F(Signals, NothingChangesWhilePaused) {
  place(0, Kind::Button);
  wire(0, 0, kLinkNone);
  wireRow(0).signal = 96;
  setSpeed(*game, -1);
  frames(3);
  EXPECT_EQ(wireRow(0).signal, 96);
}

TEST_F(Signals, PortKinds) {
  struct Case { Kind kind; const char* options; PortKind port; };
  const Case cases[] = {
      {Kind::Button, "", PortKind::Output},       {Kind::InArea, "", PortKind::Output},
      {Kind::Conveyor, "", PortKind::Input},      {Kind::Trampoline, "", PortKind::Input},
      {Kind::Hydraulic, "", PortKind::Input},     {Kind::LogicBox, "*and", PortKind::Input},
      {Kind::LogicBox, "*pushbutton", PortKind::Output}, {Kind::Solid, "", PortKind::None},
      {Kind::Spout, "", PortKind::None},
  };
  for (const Case& c : cases) {
    place(0, c.kind);
    setOptions(game->level, 0, c.options);
    EXPECT_EQ(portKind(*game, 0), c.port) << kindName(c.kind) << c.options;
  }
  EXPECT_EQ(portKind(*game, kLinkSecondPort + 0), PortKind::Output);
}

}  // namespace
}  // namespace fizz
