// The level tables: allocation, reset, the option tokens and the level-wide operations.
#include "level/level.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "sim/dots.h"

namespace fizz {
namespace {

using test::makeGame;

// The search starts sixteen rows below highestplatform. With the mark at 40 it begins at row 24,
// so freed row 30 is handed out, while freed row 3, below the start, is passed over. The mark
// moves only when the row returned lies above it.
TEST(PlatformAllocation, StartsSixteenBelowTheHighWaterMark) {
  auto game = makeGame();
  Level& level = game->level;
  for (int i = 0; i <= 40; ++i) level.platforms[i].inuse = kTrue;
  level.highestplatform = 40;
  level.platforms[3].inuse = kFalse;   // freed early: not reused while a row from 24 on is free
  level.platforms[30].inuse = kFalse;
  EXPECT_EQ(createPlatform(*game, 1, 2, 3, 4), 30);
  EXPECT_EQ(level.highestplatform, 40);

  // Once rows 24..40 are taken, the search runs past the mark and raises it.
  EXPECT_EQ(createPlatform(*game, 1, 2, 3, 4), 41);
  EXPECT_EQ(level.highestplatform, 41);
}

// Row 0 is dirtied first (kind, options, text, attachment and selection), so each expectation
// shows createPlatform overwriting a reused row rather than relying on a cleared table. Setting
// the options through setOptions also leaves stale opts bits, which must come back as 0. The
// position goes to px and to lastx alike.
TEST(PlatformAllocation, FillsTheRowWithDefaults) {
  auto game = makeGame();
  Platform& stale = game->level.platforms[0];
  stale.kind = Kind::Fan;
  setOptions(game->level, 0, "*clockwise");
  game->level.strings[0].text = "old";
  stale.attachedto = 7;
  stale.selected = kTrue;
  const int i = createPlatform(*game, 10, 20, 30, 40);
  ASSERT_EQ(i, 0);
  const Platform& p = game->level.platforms[i];
  EXPECT_EQ(p.inuse, kTrue);
  EXPECT_EQ(p.fresh, kTrue);
  EXPECT_EQ(p.kind, Kind::Solid);
  EXPECT_EQ(game->level.strings[i].options, "");
  EXPECT_EQ(p.opts, 0u);
  EXPECT_EQ(game->level.strings[i].text, "");
  EXPECT_EQ(p.attachedto, -1);
  EXPECT_EQ(p.selected, kFalse);
  EXPECT_FLOAT_EQ(p.lastx, 10);
  EXPECT_FLOAT_EQ(p.px, 10);
  EXPECT_FLOAT_EQ(p.py, 20);
  EXPECT_FLOAT_EQ(p.w, 30);
  EXPECT_FLOAT_EQ(p.h, 40);
  EXPECT_EQ(p.power, 100);
  EXPECT_EQ(p.param, 30);
  EXPECT_EQ(p.countstart, 30);
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(p.playerplaced, kFalse);

  // In GameEdit mode the new row is marked playerplaced. That is the flag removePlayerPlaced frees
  // rows by and the map writer skips.
  game->loop.mode = Mode::GameEdit;
  EXPECT_EQ(game->level.platforms[createPlatform(*game, 0, 0, 1, 1)].playerplaced, kTrue);
}

// With every row up to kPlatformAllocLast (or kWireScanLast for wires) in use, both allocators
// return kSpareRow instead of failing. They leave the high-water marks where they were, so scans
// bounded by those marks do not reach that row.
TEST(PlatformAllocation, AFullTableLandsInTheSpareRowThatNoScanVisits) {
  auto game = makeGame();
  Level& level = game->level;
  for (int i = 0; i <= kPlatformAllocLast; ++i) level.platforms[i].inuse = kTrue;
  level.highestplatform = kPlatformAllocLast;
  EXPECT_EQ(createPlatform(*game, 0, 0, 5, 5), kSpareRow);
  EXPECT_EQ(level.highestplatform, kPlatformAllocLast);
  EXPECT_EQ(level.platforms[kPalettePreviewRow].inuse, kFalse);  // never handed out

  for (int i = 0; i <= kWireScanLast; ++i) level.wires[i].inuse = kTrue;
  level.highestwire = kWireScanLast;
  EXPECT_EQ(createWire(*game, 0, 0), kSpareRow);
  EXPECT_EQ(level.highestwire, kWireScanLast);
}

// Row 0 starts with a stale coordinate, link and signal. Only point 0 takes the given position and
// lastpoint becomes 1. Every later point up to kWirePoints - 1 must be empty, with kLinkNone as
// its link.
TEST(WireAllocation, NewWireHasPointZeroAndEmptyRest) {
  auto game = makeGame();
  Wire& stale = game->level.wires[0];
  stale.px[5] = 3;
  stale.ptlink[5] = 12;
  stale.signal = 50;
  const int w = createWire(*game, 7, 8);
  ASSERT_EQ(w, 0);
  const Wire& wire = game->level.wires[w];
  EXPECT_EQ(wire.inuse, kTrue);
  EXPECT_EQ(wire.signal, 0);
  EXPECT_EQ(wire.lastpoint, 1);
  EXPECT_FLOAT_EQ(wire.px[0], 7);
  EXPECT_FLOAT_EQ(wire.py[0], 8);
  for (int j = 1; j < kWirePoints; ++j) {
    EXPECT_TRUE(wirePointEmpty(wire, j)) << j;
    EXPECT_EQ(wire.ptlink[j], kLinkNone) << j;
  }
}

// Each of rows 0 to 2 carries run values that differ from its start values (state 5 against 1,
// count 9 against 2, on against off), so a test can tell a restore from a keep. Row 1 is a
// hydraulic and row 2 a goal box that starts on. Wire 4 carries a signal of 96.
class ResetLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    Level& level = game->level;
    for (int i = 0; i < 3; ++i) {
      Platform& p = level.platforms[i];
      p.inuse = kTrue;
      p.state = 5;
      p.statestart = 1;
      p.count = 9;
      p.countstart = 2;
      p.on = kTrue;
      p.onstart = kFalse;
    }
    level.platforms[1].kind = Kind::Hydraulic;
    level.platforms[2].kind = Kind::LogicBox;
    setOptions(level, 2, "*goal*^False");
    level.platforms[2].onstart = kTrue;
    level.highestplatform = 2;
    level.wires[4].inuse = kTrue;
    level.wires[4].signal = 96;
  }
  // Initialised as a member, so the game already exists when SetUp runs.
  std::unique_ptr<Game> game = test::makeGame();
};

// Each row gets statestart, countstart and onstart back, with two exceptions. A hydraulic's count
// goes to 0 rather than its countstart of 2, and a goal box goes off whatever onstart says. Wire
// signals clear and settlecount is set to 30.
TEST_F(ResetLevel, RestoresStartValuesAndSwitchesGoalBoxesOff) {
  resetLevel(*game);
  const Level& level = game->level;
  EXPECT_EQ(level.platforms[0].state, 1);
  EXPECT_EQ(level.platforms[0].count, 2);
  EXPECT_EQ(level.platforms[0].on, kFalse);
  EXPECT_EQ(level.platforms[1].count, 0);   // a hydraulic's wait restarts
  EXPECT_EQ(level.platforms[2].on, kFalse);  // goal box off although it starts on
  EXPECT_EQ(level.wires[4].signal, 0);
  EXPECT_EQ(game->loop.settlecount, 30);
}

// With keepstate set, run values stay (state 5, count 9, on), yet the hydraulic's count and the
// goal box are still reset.
TEST_F(ResetLevel, KeepStateKeepsMachinesButNotHydraulicWaitOrGoal) {
  game->level.info.keepstate = 1;
  resetLevel(*game);
  const Level& level = game->level;
  EXPECT_EQ(level.platforms[0].state, 5);
  EXPECT_EQ(level.platforms[0].count, 9);
  EXPECT_EQ(level.platforms[0].on, kTrue);
  EXPECT_EQ(level.platforms[1].count, 0);
  EXPECT_EQ(level.platforms[2].on, kFalse);
}

// setDotCount(8) arms rows 0 to 7 (alive, pop 10, fresh), leaves row 8 dead and sets
// resetcountdown to 10. A count above kDotRows is clamped to kDotRows.
TEST(setDotCount, ArmsRowsBelowNAndSchedulesAReset) {
  auto game = makeGame();
  game->level.dots[7].alive = kFalse;
  setDotCount(*game, 8);
  EXPECT_EQ(game->level.info.maxdots, 8);
  EXPECT_EQ(game->level.dots[7].alive, kTrue);
  EXPECT_EQ(game->level.dots[7].pop, 10);
  EXPECT_EQ(game->level.dots[7].fresh, kTrue);
  EXPECT_EQ(game->level.dots[8].alive, kFalse);
  EXPECT_EQ(game->loop.resetcountdown, 10);

  setDotCount(*game, 100000);  // more than the table holds
  EXPECT_EQ(game->level.info.maxdots, kDotRows);
}

// Only rows flagged playerplaced are freed, and their flag is cleared with them. Designer rows 1
// and 3 stay in use.
TEST(RemovePlayerPlaced, FreesOnlyThePlayersRows) {
  auto game = makeGame();
  Level& level = game->level;
  level.platforms[1].inuse = level.platforms[2].inuse = kTrue;
  level.platforms[2].playerplaced = kTrue;
  level.wires[3].inuse = level.wires[4].inuse = kTrue;
  level.wires[4].playerplaced = kTrue;
  removePlayerPlaced(level);
  EXPECT_EQ(level.platforms[1].inuse, kTrue);
  EXPECT_EQ(level.platforms[2].inuse, kFalse);
  EXPECT_EQ(level.platforms[2].playerplaced, kFalse);
  EXPECT_EQ(level.wires[3].inuse, kTrue);
  EXPECT_EQ(level.wires[4].inuse, kFalse);
}

// hasOption and countOption search the options text for the token as a case-sensitive substring,
// and an empty token neither matches nor counts. addOption appends, and removeOption takes out
// every occurrence ("*stayon" twice here). Removing an empty token changes nothing.
TEST(OptionTokens, AreCaseSensitiveSubstrings) {
  Level level;
  setOptions(level, 0, "*stayon*pulse*stayon");
  EXPECT_TRUE(hasOption(level, 0, "*pulse"));
  EXPECT_FALSE(hasOption(level, 0, "*Pulse"));
  EXPECT_FALSE(hasOption(level, 0, ""));
  EXPECT_EQ(countOption(level, 0, "*stayon"), 2);
  EXPECT_EQ(countOption(level, 0, ""), 0);
  addOption(level, 0, "*^True");
  EXPECT_EQ(level.strings[0].options, "*stayon*pulse*stayon*^True");
  removeOption(level, 0, "*stayon");
  EXPECT_EQ(level.strings[0].options, "*pulse*^True");
  removeOption(level, 0, "");
  EXPECT_EQ(level.strings[0].options, "*pulse*^True");
}

// The rules read a row's options through its bits and input counts: after any change of the
// text they must say exactly what a search of the text says.
TEST(OptionTokens, BitsAndInputCountsFollowTheText) {
  // For every Option, agrees compares the row's bit with a text search for that option's token. It
  // also compares trueinputs and falseinputs with counts of "*^True" and "*^False", so each step
  // below checks the cached values against the text.
  Level level;
  const auto agrees = [&level](const char* step) {
    const Platform& p = level.platforms[0];
    for (int k = 0; k < kOptionCount; ++k) {
      const auto o = static_cast<Option>(k);
      EXPECT_EQ(hasOption(p, o), hasOption(level, 0, optionToken(o))) << step << ": " << optionToken(o);
    }
    EXPECT_EQ(p.trueinputs, countOption(level, 0, "*^True")) << step;
    EXPECT_EQ(p.falseinputs, countOption(level, 0, "*^False")) << step;
  };
  setOptions(level, 0, "*order*counter*cnt");  // an unknown token holding "*or"
  agrees("set");
  // The bit follows the substring search, so "*order" sets Or although it is not a whole token.
  EXPECT_TRUE(hasOption(level.platforms[0], Option::Or));
  addOption(level, 0, "*^True");
  addOption(level, 0, "*^True");
  addOption(level, 0, "*^False");
  agrees("inputs added");
  // Adding "*^True" twice counts twice, so addOption keeps duplicates.
  EXPECT_EQ(level.platforms[0].trueinputs, 2);
  addOption(level, 0, "*xr*goal");  // not one known token: read afresh
  agrees("two tokens at once");
  removeOption(level, 0, "*^True");
  agrees("lit inputs removed");
  setOptions(level, 0, "*a*^Truend");  // taking the input out joins "*a" and "nd"
  removeOption(level, 0, "*^True");
  agrees("a token formed by a removal");
  // The And bit appears only because the removal joined "*a" and "nd". A removal must therefore
  // recompute every bit from the new text, not just clear the bits of the removed token.
  EXPECT_TRUE(hasOption(level.platforms[0], Option::And));
  setOptions(level, 0, "");
  agrees("cleared");
  EXPECT_EQ(level.platforms[0].opts, 0u);
}

// isEffective holds when inactive equals on: a row that is not inactive acts while off, and an
// inactive row acts while on. The two mixed pairs do not act.
TEST(Effectiveness, ActsWhenInactiveEqualsOn) {
  struct Case { Flag inactive, on; bool effective; };
  for (const Case c : {Case{kFalse, kFalse, true}, Case{kTrue, kTrue, true},
                       Case{kTrue, kFalse, false}, Case{kFalse, kTrue, false}}) {
    Platform p;
    p.inactive = c.inactive;
    p.on = c.on;
    EXPECT_EQ(isEffective(p), c.effective) << c.inactive << " " << c.on;
  }
}

// The first group counts as static even with the flag set, and the second does not count even with
// it clear. Only Hydraulic depends on the flag, and it is static when the flag is false.
TEST(StaticLayerKinds, HydraulicOnlyWhenNotExcluded) {
  Platform p;
  for (Kind k : {Kind::Solid, Kind::Conveyor, Kind::Spout, Kind::LogicBox, Kind::NoBuild, Kind::Water}) {
    p.kind = k;
    EXPECT_TRUE(isStaticLayerKind(p, true)) << kindName(k);
  }
  for (Kind k : {Kind::Button, Kind::InArea, Kind::CircleHydraulic, Kind::Nail}) {
    p.kind = k;
    EXPECT_FALSE(isStaticLayerKind(p, false)) << kindName(k);
  }
  p.kind = Kind::Hydraulic;
  EXPECT_TRUE(isStaticLayerKind(p, false));
  EXPECT_FALSE(isStaticLayerKind(p, true));
}

// resetPalette rewrites the palette names and categories and zeroes both amt and amtleft. Entry 21
// holds a name, a kind and options separated by colons, and entry 29 is blank.
TEST(Palette, ResetGivesTheEntriesAndNoStock) {
  LevelInfo info;
  info.amt[21] = 4;
  info.amtleft[21] = 2;
  resetPalette(info);
  EXPECT_EQ(info.paletteText[0], "Solid");
  EXPECT_EQ(info.paletteText[21], "and:LogicBox:*and");
  EXPECT_EQ(info.paletteCategory[21], "logic");
  EXPECT_EQ(info.paletteText[16], "Wire");
  EXPECT_EQ(info.paletteText[29], "");
  EXPECT_EQ(info.amt[21], 0);
  EXPECT_EQ(info.amtleft[21], 0);
}

// Every kind's name maps back to its kind. kindFromName does not fold case, so "Solid" gives
// Unknown.
TEST(Kinds, NamesRoundTrip) {
  for (int k = 0; k < kKindCount; ++k)
    EXPECT_EQ(kindFromName(kindName(static_cast<Kind>(k))), static_cast<Kind>(k));
  EXPECT_EQ(kindFromName("Solid"), Kind::Unknown);
}

}  // namespace
}  // namespace fizz
