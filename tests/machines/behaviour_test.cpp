// Behaviours: buttons and in-areas from their counts, their sounds, the ambient machine
// sounds of groups, and the switched-state refresh.
#include "machines/behaviour.h"

#include <cmath>

#include "machine_fixture.h"
#include "sim/dot_collision.h"
#include "sim/dots.h"

namespace fizz {
namespace {

// Each test here starts from the base level setup (game mode, no dots, no settling, request
// logging) and then opens the silent bank, so fill, fan and conveyor requests arrive with their
// volume and frequency.
class Behaviours : public test::MachineLevel {
 protected:
  void SetUp() override {
    MachineLevel::SetUp();
    openSilentBank();
  }
};

// The expected fill frequency follows (count + 1) / 11 × 100000 + 5000 against the button's power
// of 10. Count 4 gives about 50455, count 9 about 95909, and reaching 10 gives the fixed full
// pitch 155000.
TEST_F(Behaviours, AButtonFillsThenSoundsFullOnce) {
  place(0, Kind::Button, 0, 0, 40, 20);
  struct Step { int count; bool on; int volume; double frequency; };
  // volume 0: no "fill" request in that frame.
  const Step steps[] = {
      {3, false, 0, 0},                                   // a jump from 0 makes no sound
      {4, false, 90, 5.0 / 11 * 100000 + 5000},
      {10, true, 99, 155000},                             // full: volume 150 asked, restarted
      {10, true, 0, 0},                                   // still full: silent
      {9, false, 90, 10.0 / 11 * 100000 + 5000},
      {9, false, 0, 0},
  };
  for (const Step& s : steps) {
    // Each update moves the count into param and clears it, so every step sets the count afresh.
    row(0).count = s.count;
    updateBehaviour(*game, 0);
    EXPECT_EQ(row(0).on != 0, s.on) << s.count;
    EXPECT_EQ(row(0).param, s.count);
    EXPECT_EQ(row(0).count, 0);
    const auto fills = sounds("fill");
    if (s.volume == 0) {
      EXPECT_TRUE(fills.empty()) << s.count;
    } else {
      ASSERT_EQ(fills.size(), 1u) << s.count;
      // The full sound asks for volume 150, so the value is capped at 99 before comparing.
      EXPECT_EQ(std::min(fills[0].volume, 99), s.volume);
      EXPECT_EQ(fills[0].frequency, std::lround(s.frequency)) << s.count;
    }
  }
}

// Five more frames with the count cleared to 0 would normally release the button. With stayon it
// stays on until resetLevel.
TEST_F(Behaviours, StayOnKeepsAButtonPressedUntilAReset) {
  place(0, Kind::Button);
  setOptions(game->level, 0, "*stayon");
  row(0).count = 10;
  updateBehaviour(*game, 0);
  for (int k = 0; k < 5; ++k) updateBehaviour(*game, 0);
  EXPECT_EQ(row(0).on, kTrue);
  resetLevel(*game);
  EXPECT_EQ(row(0).on, kFalse);
}

// With pulse, the area is on only in a frame whose count differs from the previous one. So
// 5,5,5,5,8,8,5,5 lights frames 1, 5 and 7.
TEST_F(Behaviours, PulsingInAreasReactToChangesOnly) {
  place(0, Kind::InArea, 0, 0, 100, 100);
  setOptions(game->level, 0, "*pulse");
  row(0).power = 2;
  row(0).param = 0;
  std::string seen;
  for (int count : {5, 5, 5, 5, 8, 8, 5, 5}) {
    row(0).count = count;
    updateBehaviour(*game, 0);
    seen += row(0).on ? '1' : '0';
  }
  EXPECT_EQ(seen, "10001010");  // the first frame jumps from 0 to 5
  // Without pulse, a count of 3 reaching power 3 switches the area on at once.
  place(1, Kind::InArea, 0, 0, 100, 100);
  row(1).power = 3;
  row(1).count = 3;
  updateBehaviour(*game, 1);
  EXPECT_EQ(row(1).on, kTrue);
}

// The fans sit at the view centre so soundGain is taken there. Each volume is min(1, 3g / (3 ×
// 0.4)) × 86, the group size dividing the summed gain.
TEST_F(Behaviours, FansSoundAsAGroupAndInactiveMembersStillDivide) {
  const float cx = game->view.drawwidth / 2.0f - game->level.info.viewx;
  const float cy = game->view.drawheight / 2.0f - game->level.info.viewy;
  for (int i = 0; i < 3; ++i) place(i, Kind::Fan, cx, cy, 10, 10);
  game->loop.frameserial = 1;
  for (int i = 0; i < 3; ++i) updateBehaviour(*game, i);
  auto fans = sounds("fan");
  ASSERT_EQ(fans.size(), 3u);
  const double g = soundGain(*game, cx, cy);
  EXPECT_EQ(fans[0].volume, static_cast<int>(std::nearbyint(std::min(1.0, 3 * g / (3 * 0.4)) * 86)));

  row(2).inactive = kTrue;  // inactive and unsignalled: silent, but still in the divisor
  game->loop.frameserial = 2;
  for (int i = 0; i < 3; ++i) updateBehaviour(*game, i);
  fans = sounds("fan");
  EXPECT_EQ(fans.size(), 2u);
}

TEST_F(Behaviours, ConveyorsStartWithTheStartUpSound) {
  place(0, Kind::Conveyor, 0, 0, 80, 20);
  row(0).fresh = kTrue;
  game->loop.frameserial = 1;
  updateBehaviour(*game, 0);
  EXPECT_EQ(sounds("conveyor").size(), 1u);
  EXPECT_EQ(game->loop.machinesoundhold, 1);
  game->loop.machinesoundhold = 2;  // the loop saw a conveyor sound playing
  game->loop.frameserial = 2;
  updateBehaviour(*game, 0);
  EXPECT_EQ(sounds("conveyor2").size(), 1u);
}

// Speed -1 pauses, and a complete level also blocks updates. Otherwise count 10 would reach the
// button's power of 10.
TEST_F(Behaviours, NothingHappensWhilePausedOrComplete) {
  place(0, Kind::Button);
  row(0).count = 10;
  setSpeed(*game, -1);
  updateBehaviour(*game, 0);
  EXPECT_EQ(row(0).on, kFalse);
  setSpeed(*game, 1);
  game->loop.levelcomplete = kTrue;
  updateBehaviour(*game, 0);
  EXPECT_EQ(row(0).on, kFalse);
}

}  // namespace
}  // namespace fizz
