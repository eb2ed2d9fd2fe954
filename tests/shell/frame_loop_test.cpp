// The frame loop against a scripted clock and keyboard: pacing, catch-up frames, stalls,
// speed keys, Escape, reset keys and the score counters.
#include "shell/frame_loop.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "level/map_file.h"
#include "shell/fake_host.h"
#include "sim/dots.h"
#include "shell/level_commands.h"

namespace fizz {
namespace {

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    loadLevelText(*game, kNewMapTemplate, "loop.physm");
    game->loop.mode = Mode::Game;
    game->loop.resetcountdown = 0;
    enterLoop(*game, host);
  }
  // Runs `turns` loop turns, advancing the clock by `ms` before each. Returns frames run.
  int turns(int n, uint32_t ms, int* drawn = nullptr) {
    int frames = 0;
    const int before = host.framesPresented;
    for (int k = 0; k < n; ++k) {
      host.now += ms;
      frames += loopTurn(*game, host) ? 1 : 0;
    }
    if (drawn) *drawn = host.framesPresented - before;
    return frames;
  }
  int frames(int n) {
    for (int k = 0; k < n; ++k) runFrame(*game, host, true);
    return n;
  }
  std::unique_ptr<Game> game = test::makeGame();
  FakeHost host;
};

TEST_F(FrameLoop, NormalSpeedRunsAFrameEvery15Ms) {
  EXPECT_EQ(game->loop.frameinterval, 15);
  EXPECT_EQ(turns(14, 1), 0);
  EXPECT_EQ(turns(1, 1), 1);
  EXPECT_EQ(turns(30, 1), 2);
}

TEST_F(FrameLoop, FastSpeedRunsThreeCatchUpFramesOfFourWithoutDrawing) {
  setSpeed(*game, 2);
  int drawn = 0;
  EXPECT_EQ(turns(8, 0, &drawn), 6);  // the clock stands still: only catch-ups run
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(turns(8, 1, &drawn), 8);  // a millisecond per turn: every turn runs ...
  EXPECT_EQ(drawn, 2);                // ... and one in four is drawn
}

TEST_F(FrameLoop, RightButtonAtFastSpeedStopsCatchUpAndFreezesTheWorld) {
  setSpeed(*game, 2);
  frames(20);
  game->loop.mousebutton = 2;
  const int16_t framecount = game->loop.framecount;
  const float y = game->level.dots[0].y;
  int drawn = 0;
  EXPECT_EQ(turns(8, 0, &drawn), 0);
  EXPECT_EQ(turns(8, 1, &drawn), 8);
  EXPECT_EQ(drawn, 8);  // every frame drawn, none caught up
  EXPECT_EQ(game->loop.framecount, framecount);
  EXPECT_EQ(game->level.dots[0].y, y);
}

TEST_F(FrameLoop, PausingTwiceWithOneResumesTheSpeedBefore) {
  setSpeed(*game, 2);
  struct Step { Key key; bool down; int speed; };
  const Step steps[] = {{Key::D1, true, -1}, {Key::D1, false, -1}, {Key::D1, true, 2},
                        {Key::D1, false, 2}, {Key::D3, true, 1},  {Key::D3, false, 1},
                        {Key::P, true, -1},  {Key::P, false, -1}, {Key::P, true, 1}};
  for (const Step& s : steps) {
    host.press(s.key, s.down);
    frames(1);
    EXPECT_EQ(game->loop.speed, s.speed);
  }
  EXPECT_EQ(game->loop.frameinterval, 15);
}

TEST_F(FrameLoop, SpeedKeysWaitForTheModifiers) {
  host.press(Key::Shift);
  host.press(Key::D4);
  frames(1);
  host.press(Key::Shift, false);
  frames(4);
  EXPECT_EQ(game->loop.speed, 1);  // Shift's hold has not run out, and the key was already seen
  host.press(Key::D4, false);
  frames(2);
  host.press(Key::D4);
  frames(1);
  EXPECT_EQ(game->loop.speed, 2);
}

TEST_F(FrameLoop, AStallOfASecondOrMoreIsDroppedNotMadeUp) {
  EXPECT_EQ(turns(1, 15), 1);
  EXPECT_EQ(turns(1, 1500), 0);  // resynchronised, no burst of missed frames
  EXPECT_EQ(turns(1, 15), 1);
  host.isMinimised = true;
  EXPECT_EQ(turns(3, 20), 0);
}

TEST_F(FrameLoop, EscapeHeldThirtyFramesLeavesAPlayMode) {
  host.press(Key::Escape);
  for (int k = 1; k <= 29; ++k) {
    frames(1);
    EXPECT_FALSE(game->loop.escapePressed) << k;
  }
  EXPECT_EQ(game->loop.escapeheld, 29);
  frames(1);
  EXPECT_TRUE(game->loop.escapePressed);
  host.press(Key::Escape, false);
  frames(1);
  EXPECT_EQ(game->loop.escapeheld, 0);

  game->loop.mode = Mode::Challenges;  // outside the play modes it acts at once
  host.press(Key::Escape);
  frames(1);
  EXPECT_TRUE(game->loop.escapePressed);
}

TEST_F(FrameLoop, SpaceOrRAsksForOneResetPerPressOutsidePlay) {
  game->loop.mode = Mode::GameEdit;
  host.press(Key::Space);
  frames(1);
  EXPECT_EQ(game->loop.resetcountdown, 2);
  frames(1);
  EXPECT_EQ(game->loop.resetcountdown, 1);  // held: no new request
  frames(1);
  EXPECT_EQ(game->loop.resetcountdown, 0);
  EXPECT_EQ(game->loop.settlecount, 30);  // the reset ran
  frames(3);
  EXPECT_EQ(game->loop.resetcountdown, 0);
  host.press(Key::Space, false);
  frames(1);
  host.press(Key::R);
  frames(1);
  EXPECT_EQ(game->loop.resetcountdown, 2);

  game->loop.mode = Mode::Game;
  game->loop.resetcountdown = 0;
  host.press(Key::R, false);
  frames(1);
  host.press(Key::R);
  frames(1);
  EXPECT_EQ(game->loop.resetcountdown, 0);  // no resets while playing
}

TEST_F(FrameLoop, ScoresStartOnTheFirstGameFrameAndStopWhilePaused) {
  game->level.platforms[7].inuse = kTrue;
  game->level.platforms[7].playerplaced = kTrue;
  game->level.wires[3].inuse = kTrue;
  game->level.wires[3].playerplaced = kTrue;
  game->loop.lostdots = 9;
  frames(10);
  EXPECT_EQ(game->loop.placedcount, 2);
  EXPECT_EQ(game->loop.playtime, 10);
  EXPECT_LT(game->loop.lostdots, 9);

  setSpeed(*game, -1);
  const int16_t framecount = game->loop.framecount;
  frames(10);
  EXPECT_EQ(game->loop.playtime, 10);
  EXPECT_EQ(game->loop.framecount, framecount);

  setSpeed(*game, 1);
  game->loop.mode = Mode::GameEdit;
  frames(1);
  EXPECT_EQ(game->loop.playtime, 0);
  game->loop.mode = Mode::Game;
  game->loop.playtime = 29999;
  game->loop.playtimeMarked = kTrue;
  frames(3);
  EXPECT_EQ(game->loop.playtime, 30000);
}

TEST_F(FrameLoop, CountersWrap) {
  game->loop.framecount = 1000;
  game->loop.longframecount = 10000;
  frames(1);
  EXPECT_EQ(game->loop.framecount, 0);
  EXPECT_EQ(game->loop.longframecount, 0);
  game->loop.playhundreds = 0;
  for (int k = 0; k < 1001 * 12; ++k) frames(1);
  EXPECT_EQ(game->loop.playhundreds, 10);
}

TEST_F(FrameLoop, DotsStepAndDrawEachFrame) {
  const float y = game->level.dots[0].y;
  frames(40);
  EXPECT_NE(game->level.dots[0].y, y);
  EXPECT_EQ(game->render.window.width(), 1024);
  EXPECT_EQ(host.framesPresented, 40);
}

TEST_F(FrameLoop, SetSpeedIgnoresUnknownSpeeds) {
  setSpeed(*game, 0);
  EXPECT_EQ(game->loop.frameinterval, 60);
  setSpeed(*game, 7);
  EXPECT_EQ(game->loop.speed, 0);
  setSpeed(*game, -1);
  EXPECT_EQ(game->loop.frameinterval, 14);
}

}  // namespace
}  // namespace fizz
