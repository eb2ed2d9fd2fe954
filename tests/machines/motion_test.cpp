// Pistons, arms, nails and the binding commands.
#include "machines/motion.h"

#include <cmath>

#include "machine_fixture.h"
#include "machines/behaviour.h"

namespace fizz {
namespace {

class Motion : public test::MachineLevel {
 protected:
  int piston(int row, float dx, float dy) {
    place(row, Kind::Hydraulic, 100, 100, 10, 10);
    Platform& p = this->row(row);
    p.dx = dx;
    p.dy = dy;
    return row;
  }
  void step(int i, int n = 1) {
    for (int k = 0; k < n; ++k) updateBehaviour(*game, i);
  }
};

TEST_F(Motion, APistonRestsExtendsRestsAndReturnsIn116Frames) {
  piston(0, 100, 0);
  Platform& p = row(0);
  std::vector<float> xs;
  for (int k = 0; k < 116; ++k) {
    step(0);
    xs.push_back(p.px);
  }
  // 9 frames at the base, 49 out, 9 at full extension, 49 back.
  EXPECT_FLOAT_EQ(xs[0], 100);
  EXPECT_FLOAT_EQ(xs[8], 100);
  EXPECT_GT(xs[9], 100);
  EXPECT_FLOAT_EQ(xs[58], 100 + 100.2f);
  EXPECT_FLOAT_EQ(xs[66], 100 + 100.2f);
  EXPECT_LT(xs[67], 200.2f);
  EXPECT_EQ(p.state, 0);
  step(0);
  EXPECT_FLOAT_EQ(p.px, 100);  // back at the base, resting again
  EXPECT_FLOAT_EQ(p.py, 100);
}

TEST_F(Motion, ARestOfParamZeroLastsOneFrame) {
  piston(0, 50, 0);
  row(0).param = 0;
  step(0);
  EXPECT_EQ(row(0).count, 1);
  step(0);
  EXPECT_EQ(row(0).count, 0);
  EXPECT_GT(row(0).px, 100);
}

TEST_F(Motion, SwitchedOffMidStrokeItParksAtTheBase) {
  piston(0, 100, 0);
  step(0, 20);
  row(0).inactive = kTrue;  // switched off: not effective
  step(0, 200);
  EXPECT_FLOAT_EQ(row(0).px, 100);
  EXPECT_EQ(row(0).state, 0);
  row(0).inactive = kFalse;
  step(0, 9);
  EXPECT_FLOAT_EQ(row(0).px, 100);  // rests at the base first
  step(0, 2);
  EXPECT_GT(row(0).px, 100);
}

TEST_F(Motion, PowerZeroBecomesOne) {
  piston(0, 10, 10);
  row(0).power = 0;
  step(0);
  EXPECT_EQ(row(0).power, 1);
}

TEST_F(Motion, APistonCarriesItsLoadButNotWhileDragged) {
  piston(0, 100, 0);
  place(1, Kind::Solid, 0, 0, 40, 20);
  row(0).attachedto = 1;
  step(0, 30);
  EXPECT_FLOAT_EQ(row(1).x, row(0).px + 5 - 20);
  EXPECT_FLOAT_EQ(row(1).y, row(0).py + 5 - 10);
  game->selection.selplatform = 1;
  row(1).x = 500;
  step(0, 10);
  EXPECT_FLOAT_EQ(row(1).x, 500);
  game->selection.selplatform = -1;
  row(1).inuse = kFalse;
  step(0);
  EXPECT_EQ(row(0).attachedto, -1);
}

TEST_F(Motion, AnArmTurnsAndChangesDirectionInPlace) {
  place(0, Kind::CircleHydraulic, 200, 200, 10, 10);
  Platform& a = row(0);
  a.dx = 50;
  a.power = 99;
  a.param = 0;
  step(0, 26);  // a quarter turn, clockwise on screen
  EXPECT_NEAR(a.px, 200.0398, 1e-3);  // 50 cos(25 / 100 x 6.28) to the right: a hair past the quarter
  EXPECT_GT(a.py, 240);
  a.param = 1;
  a.state = -a.state;  // the panel's direction toggle
  step(0);
  // The arm goes on from where it stood, to the same point the next step would have reached ...
  EXPECT_NEAR(a.px, 196.9018, 1e-3);  // 26 / 100 of a turn of 6.28
  EXPECT_NEAR(a.py, 249.9039, 1e-3);
  const float y = a.py;
  step(0, 5);
  EXPECT_LT(a.py, y);  // ... and then turns back the other way
  a.inactive = kTrue;
  const float still = a.px;
  step(0, 5);
  EXPECT_FLOAT_EQ(a.px, still);
}

TEST_F(Motion, ANailPassesItsMovesOnToItsMembersAndTheirWires) {
  place(0, Kind::Nail, 50, 50, 10, 10);
  place(1, Kind::Solid, 0, 0, 40, 20);
  place(2, Kind::Solid, 100, 0, 40, 20);
  place(3, Kind::Solid, 200, 0, 40, 20);
  game->level.strings[0].text = ",1,,2,";
  row(2).selected = kTrue;  // held by the editor: not moved
  game->selection.multiselect = kTrue;
  wire(0, 1, 1);
  wireRow(0).ptlink[2] = 1;
  wireRow(0).px[2] = 7;
  wireRow(0).py[2] = 7;
  row(0).x += 10;
  step(0);
  EXPECT_FLOAT_EQ(row(1).x, 10);
  EXPECT_FLOAT_EQ(row(1).lastx, 5);
  EXPECT_FLOAT_EQ(row(2).x, 100);
  EXPECT_FLOAT_EQ(row(3).x, 200);
  EXPECT_FLOAT_EQ(wireRow(0).px[1], 12);  // the neighbour of the first point tied to row 1
  EXPECT_FLOAT_EQ(wireRow(0).px[0], 1);
  step(0);
  EXPECT_FLOAT_EQ(row(1).x, 10);  // moves pass on once
}

TEST_F(Motion, AttachingToANailedBlockBindsThePistonToTheNail) {
  piston(0, 100, 0);
  place(1, Kind::Nail, 50, 50, 10, 10);
  place(2, Kind::Solid, 0, 0, 40, 20);
  nailTo(*game, 1, 2);
  EXPECT_EQ(game->level.strings[1].text, ",2,");
  EXPECT_EQ(row(2).hasattached, kTrue);
  attachTo(*game, 0, 2);
  EXPECT_EQ(row(0).attachedto, 1);

  // A second piston frees the nail from the first.
  piston(3, 0, 100);
  attachTo(*game, 3, 1);
  EXPECT_EQ(row(3).attachedto, 1);
  EXPECT_EQ(row(0).attachedto, -1);

  unnailFrom(*game, 1, 2);
  EXPECT_EQ(game->level.strings[1].text, "");
  EXPECT_EQ(row(2).hasattached, kTrue);
  EXPECT_EQ(sounds("attach").size(), 4u);
}

TEST_F(Motion, SyncCopiesTheTiming) {
  piston(0, 10, 0);
  piston(1, 10, 0);
  row(1).state = 17;
  row(1).power = 80;
  row(1).param = 12;
  row(1).count = 3;
  game->selection.syncMode = kTrue;
  syncTo(*game, 0, 1);
  EXPECT_EQ(row(0).state, 17);
  EXPECT_EQ(row(0).power, 80);
  EXPECT_EQ(row(0).param, 12);
  EXPECT_EQ(row(0).count, 3);
  EXPECT_EQ(game->selection.syncMode, kFalse);
}

TEST_F(Motion, PastedRowsPointAtTheirCopies) {
  place(5, Kind::Nail);
  game->level.strings[5].text = ",1,,2,,3,";
  row(5).attachedto = 2;
  row(5).hasattached = kTrue;
  std::vector<int> newIndex(10, -1);
  newIndex[1] = 7;
  newIndex[2] = 8;
  std::vector<bool> marked(10, false);
  remapAfterPaste(*game, 5, newIndex, marked);
  EXPECT_EQ(game->level.strings[5].text, ",7,,8,");  // the pieces nailTo writes
  EXPECT_EQ(row(5).attachedto, 8);
  EXPECT_EQ(row(5).hasattached, kFalse);
  EXPECT_TRUE(marked[1]);
  EXPECT_TRUE(marked[2]);
  EXPECT_FALSE(marked[3]);
}

}  // namespace
}  // namespace fizz
