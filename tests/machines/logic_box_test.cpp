// Logic boxes, evaluated frame by frame from their input tokens.
#include "machines/wire_logic.h"

#include "machine_fixture.h"

namespace fizz {
namespace {

class LogicBoxes : public test::MachineLevel {
 protected:
  // Evaluates box 0 once with `lit` true and `unlit` false inputs; returns its `on`.
  bool evaluate(int lit, int unlit) {
    for (int k = 0; k < lit; ++k) addOption(game->level, 0, "*^True");
    for (int k = 0; k < unlit; ++k) addOption(game->level, 0, "*^False");
    updateLogicBox(*game, 0);
    EXPECT_FALSE(hasOption(game->level, 0, "*^True"));
    EXPECT_FALSE(hasOption(game->level, 0, "*^False"));
    return row(0).on != 0;
  }
  // Runs box 0 for as many frames as `inputs` has entries (1 = a lit input), and returns
  // its `on` in each frame as a string of 0 and 1.
  std::string pattern(const std::string& inputs) {
    std::string out;
    for (char c : inputs) out += evaluate(c == '1', c == '0' ? 1 : 0) ? '1' : '0';
    return out;
  }
};

TEST_F(LogicBoxes, GatesWithAndWithoutInputs) {
  struct Case { const char* options; int lit, unlit; bool on; };
  const Case cases[] = {
      {"*and", 0, 0, false}, {"*and", 2, 0, true},  {"*and", 2, 1, false},
      {"*or", 0, 0, false},  {"*or", 1, 2, true},
      {"", 0, 0, true},      {"", 1, 0, false},     {"", 0, 3, true},
      {"*xr", 3, 0, true},   {"*xr", 2, 0, false},  {"*xr", 1, 5, true}, {"*xr", 0, 0, false},
  };
  for (const Case& c : cases) {
    logic(0, c.options);
    EXPECT_EQ(evaluate(c.lit, c.unlit), c.on) << "\"" << c.options << "\" " << c.lit << "/" << c.unlit;
    EXPECT_FLOAT_EQ(row(0).w, 61);
  }
}

TEST_F(LogicBoxes, StayOnLatchesAndAnInverterLatchesOff) {
  logic(0, "*or*stayon");
  EXPECT_EQ(pattern("1.."), "111");
  logic(0, "*stayon");
  row(0).on = kTrue;
  EXPECT_EQ(pattern(".1.."), "1000");
}

// Timers, counters and buffers run on their numbers frame by frame: the box's output for a
// run of inputs ('1' a lit input, '0' an unlit one, '.' none), from a reset.
TEST_F(LogicBoxes, TimedBoxesFollowTheirPatterns) {
  struct Case {
    const char* name;
    const char* options;
    int power, param, count;
    const char* inputs;
    const char* output;
    int state;  // the box's state afterwards, -1 = not checked
  };
  const Case cases[] = {
      // Off for param - 1 frames, then on for power + 1.
      {"timer", "*timer", 3, 4, 0, "..............", "00011110001111", -1},
      {"timer without an off time", "*timer", 3, 0, 0, "....", "1111", -1},
      // Once its off phase begins it only counts on while an input is lit.
      {"timer that requires its input", "*timer*req", 3, 4, 0, "..........11111111111111",
       "000000000000011110001111", -1},
      // One long pulse counts once; the third completed pulse starts the output.
      {"iterate counter", "*counter", 3, 3, 0, "1111.1.1.....", "0000000001100", -1},
      {"iterate counter's count", "*counter", 3, 3, 0, "1111.1.1.", "000000000", 3},
      // The output follows the input once it has disagreed for 10 frames in a row.
      {"buffer", "*buffer", 0, 10, 10, "111111111.........1111111111", "0000000000000000000000000001", 1},
  };
  for (const Case& c : cases) {
    logic(0, c.options);
    row(0).power = c.power;
    row(0).param = c.param;
    row(0).count = c.count;
    EXPECT_EQ(pattern(c.inputs), c.output) << c.name;
    if (c.state >= 0) {
      EXPECT_EQ(row(0).state, c.state) << c.name;
    }
  }
}

TEST_F(LogicBoxes, CountInCounterNeedsEnoughLitWires) {
  logic(0, "*counter*cnt");
  row(0).power = 2;
  row(0).param = 3;
  row(0).count = 0;
  EXPECT_FALSE(evaluate(1, 1));
  EXPECT_TRUE(evaluate(2, 0));
  EXPECT_TRUE(evaluate(0, 2));  // the pulse runs on, inputs ignored
  EXPECT_TRUE(evaluate(0, 2));
  EXPECT_FALSE(evaluate(0, 2));
}

TEST_F(LogicBoxes, GoalCompletesAPlayedLevelOnceSettled) {
  logic(0, "*goal");
  game->loop.settlecount = 5;
  EXPECT_FALSE(evaluate(1, 0));  // still settling
  EXPECT_EQ(game->loop.levelcomplete, kFalse);
  game->loop.settlecount = 0;
  EXPECT_TRUE(evaluate(1, 0));
  EXPECT_EQ(game->loop.levelcomplete, kTrue);
  EXPECT_FLOAT_EQ(row(0).w, 20);
  EXPECT_FLOAT_EQ(row(0).h, 20);

  game->loop.levelcomplete = kFalse;
  game->loop.mode = Mode::GameEdit;
  logic(0, "*goal");
  EXPECT_TRUE(evaluate(1, 0));
  EXPECT_EQ(game->loop.levelcomplete, kFalse);
  EXPECT_EQ(game->loop.goalreachededit, kTrue);
}

TEST_F(LogicBoxes, APushButtonHoldsFifteenFramesAfterRelease) {
  logic(0, "*pushbutton");
  pressPushButton(*game, 0);
  EXPECT_EQ(row(0).on, kTrue);
  pressPushButton(*game, 0);  // pressing the remembered box again does nothing
  EXPECT_EQ(row(0).on, kTrue);
  releasePushButtonMouse(*game);
  EXPECT_EQ(game->loop.pushbuttonhold, 1 * 5 + 17);
  EXPECT_EQ(pattern("..............."), "111111111111110");

  logic(1, "*pushbutton*togg");
  pressPushButton(*game, 1);
  EXPECT_EQ(row(1).on, kTrue);
  releasePushButtonMouse(*game);
  releasePushButton(*game);
  pressPushButton(*game, 1);
  EXPECT_EQ(row(1).on, kFalse);  // a toggle flips on each press
}

TEST_F(LogicBoxes, CtrlDigitsGiveTheBoxOneTypeTheHighestWinning) {
  game->loop.mode = Mode::MapEdit;
  logic(0, "*and*stayon");
  game->selection.selplatform = 0;
  host.press(Key::Ctrl);
  host.press(Key::D2);
  host.press(Key::D3);
  handleLogicBoxKeys(*game, host);
  host.keysRead();  // the frame ends
  EXPECT_EQ(game->level.strings[0].options, "*or");
  host.press(Key::D2, false);
  host.press(Key::D3, false);
  host.press(Key::D1);
  handleLogicBoxKeys(*game, host);
  host.keysRead();
  EXPECT_EQ(game->level.strings[0].options, "");
  game->loop.mode = Mode::GameEdit;
  host.press(Key::D9);
  handleLogicBoxKeys(*game, host);
  EXPECT_EQ(game->level.strings[0].options, "");  // only in the map editor
}

}  // namespace
}  // namespace fizz
