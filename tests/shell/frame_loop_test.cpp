// The frame loop against a scripted clock and keyboard: pacing, fast speed's undrawn frames, stalls,
// speed keys, Escape, reset keys and the score counters.
#include "shell/frame_loop.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "audio/sound_bank.h"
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
      frames += loopTurn(*game, host);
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

// Three seconds of the clock, a millisecond a turn, as a fast machine turns the loop: the
// frames the world moves by and the pictures drawn, at each speed (give or take the one
// frame the window's edges may cut). Fast speed draws as many pictures as normal speed and
// moves the world four times as far.
TEST_F(FrameLoop, EachSpeedsFramesAndPicturesPerSecond) {
  struct Case {
    int speed;
    double frames, drawn;  // per second
  };
  const Case cases[] = {{0, 1000 / 60.0, 1000 / 60.0},
                        {1, 1000 / 15.0, 1000 / 15.0},
                        {2, 4000 / 15.0, 1000 / 15.0},
                        {-1, 1000 / 14.0, 1000 / 14.0}};
  for (const Case& c : cases) {
    setSpeed(*game, c.speed);
    turns(100, 1);  // into the speed's rhythm
    const int16_t framecount = game->loop.framecount;
    int drawn = 0;
    const int frames = turns(3000, 1, &drawn);
    EXPECT_NEAR(frames, 3 * c.frames, c.speed == 2 ? 4 : 1) << "speed " << c.speed;
    EXPECT_NEAR(drawn, 3 * c.drawn, 1) << "speed " << c.speed;
    if (c.speed >= 0) {
      EXPECT_EQ((game->loop.framecount - framecount + 1001) % 1001, frames) << "the world moved, speed " << c.speed;
    }
  }
  // On a machine whose turns take longer, fast speed still runs four frames a picture.
  setSpeed(*game, 2);
  int drawn = 0;
  EXPECT_EQ(turns(10, 40, &drawn), 40);
  EXPECT_EQ(drawn, 10);
}

TEST_F(FrameLoop, RightButtonAtFastSpeedRunsNoUndrawnFramesAndFreezesTheWorld) {
  setSpeed(*game, 2);
  frames(20);
  game->loop.mousebutton = 2;
  const int16_t framecount = game->loop.framecount;
  const float y = game->level.dots[0].y;
  int drawn = 0;
  EXPECT_EQ(turns(8, 0, &drawn), 0);  // the clock stands still: nothing is due
  EXPECT_EQ(turns(8, 15, &drawn), 8);
  EXPECT_EQ(drawn, 8);  // every frame drawn, one a turn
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

// A tap pressed and let go between two frames (as a keyboard's 12 ms tap falls between
// frames) is seen by the next frame alone: the toggle of "1" and "P" acts once, never
// pausing and resuming.
TEST_F(FrameLoop, ATapBetweenTwoFramesActsExactlyOnce) {
  setSpeed(*game, 1);
  struct Tap { Key key; int speed; };
  const Tap taps[] = {{Key::D1, -1}, {Key::D1, 1}, {Key::D4, 2}, {Key::P, -1}, {Key::P, 2},
                      {Key::D2, 0},  {Key::D1, -1}, {Key::D3, 1}};
  for (const Tap& t : taps) {
    host.press(t.key);
    host.press(t.key, false);
    frames(1);
    EXPECT_EQ(game->loop.speed, t.speed) << "the frame after the tap";
    frames(5);
    EXPECT_EQ(game->loop.speed, t.speed) << "the frames after that";
  }
  // A tap in a turn with no frame due waits for the next frame; at fast speed it is seen by
  // the turn's first frame only.
  host.press(Key::D1);
  host.press(Key::D1, false);
  EXPECT_EQ(turns(1, 0), 0);
  EXPECT_EQ(game->loop.speed, 1);
  EXPECT_EQ(turns(1, 15), 1);
  EXPECT_EQ(game->loop.speed, -1);
  setSpeed(*game, 2);
  turns(3, 15);
  host.press(Key::P);
  host.press(Key::P, false);
  turns(3, 15);
  EXPECT_EQ(game->loop.speed, -1);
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

// The goal's chime is the frame's decision, not the drawing's: a headless run hears it as
// the window does, once, and not while the Escape bar stands in the message's place.
TEST_F(FrameLoop, GoalReachedInPlayEditChimesOnceDrawnOrNot) {
  game->audio.logRequests = true;
  game->loop.mode = Mode::GameEdit;
  const auto chimes = [this] {
    int n = 0;
    for (const SoundRequest& r : takeSoundRequests(*game)) n += r.name == "chaching";
    return n;
  };
  for (const bool drawn : {false, true}) {
    game->loop.goalreachededit = kTrue;
    game->loop.goalchimed = kFalse;
    host.press(Key::Escape);
    for (int k = 0; k < 3; ++k) runFrame(*game, host, drawn);
    EXPECT_EQ(chimes(), 0) << "drawn " << drawn;
    host.press(Key::Escape, false);
    for (int k = 0; k < 3; ++k) runFrame(*game, host, drawn);
    EXPECT_EQ(chimes(), 1) << "drawn " << drawn;
  }
}

// The window's events reach the loop at the start of a turn, in order: the pointer and its
// buttons, and the close button, which ends the loop and keeps the level as lastmap.tmp.
TEST_F(FrameLoop, WindowEventsReachTheLoopAtTheStartOfATurn) {
  test::TempDir dir;
  game->folders.user = dir.path();
  const auto event = [this](InputEvent::Type type, int x = 0, int y = 0, int button = 0) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    host.queued.push_back(e);
  };
  event(InputEvent::Type::MouseMove, 30, 40);
  event(InputEvent::Type::MouseDown, 50, 60, kRightButton);
  turns(1, 0);
  EXPECT_FLOAT_EQ(game->loop.mousex, 50);
  EXPECT_FLOAT_EQ(game->loop.mousey, 60);
  EXPECT_EQ(game->loop.mousebutton, kRightButton);
  event(InputEvent::Type::MouseUp, 50, 60, kRightButton);
  event(InputEvent::Type::Close);
  EXPECT_EQ(turns(1, 15), 0);  // the close ends the loop before any frame of this turn
  EXPECT_EQ(game->loop.mousebutton, 0);
  EXPECT_TRUE(game->loop.exitrequested);
  EXPECT_TRUE(std::filesystem::exists(dir / "lastmap.tmp"));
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
