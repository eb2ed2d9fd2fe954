// A reference solution joins a level as the player's rows, within the stock, or not at all.
#include "editor/solution.h"

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "level/level.h"
#include "level/map_file.h"

namespace fizz {
namespace {

// A spout, a button and a goal box; two plain blocks, a piston and one wire in stock, and a
// no-build zone at (600, 100).
constexpr const char* kLevel =
    "$&!#info$&!legacy#1$&!maxb#10$&!amt#0#2$&!amt#14#1$&!amt#16#1$&!#plat"
    "$&!0:-1:300:100:10:100:300:100:0:0:0:spout:10:300:100:30:0:False::False::0:False:"
    "$&!1:-1:200:400:30:10:200:400:0:0:0:button:200:200:400:0:0:False::False::0:False:"
    "$&!2:-1:500:300:20:100:500:300:0:0:0:logicbox:20:500:300:30:0:False:*goal:False::0:False:"
    "$&!3:-1:600:100:100:100:600:100:0:0:0:nobuild:100:600:100:0:0:False::False::0:False:\r\n";

std::string block(int row, int x, int y) {
  const std::string r = std::to_string(row), xs = std::to_string(x), ys = std::to_string(y);
  std::string line = "$&!";
  line += r + ":-1:" + xs + ":" + ys + ":10:50:" + xs + ":" + ys + ":0:0:0:solid:50:" + xs + ":" + ys;
  line += ":0:0:False::False::0:False:";
  return line;
}

std::string solution(std::initializer_list<std::string> rows, std::string wires = {}) {
  std::string text = "$&!#info$&!legacy#1$&!#plat";
  for (const std::string& r : rows) text += r;
  text += "$&!#wire" + wires + "\r\n";
  return text;
}

TEST(Solution, RowsJoinAsThePlayersWithinTheStockOrNotAtAll) {
  struct Case {
    std::string text;
    const char* refusal;  // "" when the solution is taken
    int objectsLeft, wiresLeft;
    int carried = -1;  // the level's row that the solution's piston 100 carries
  };
  const std::string wire = "$&!50:0:1:##WIRE##50,0,215,400,1,##WIRE##50,1,300,300,-1,";
  const Case cases[] = {
      {solution({block(100, 100, 500)}, wire), "", 1, 0},
      {solution({block(100, 100, 500), block(101, 300, 500)}), "", 0, 1},
      {solution({block(100, 100, 500), block(101, 300, 500), block(102, 400, 500)}), "stock has no solid", 2, 1},
      {solution({}, wire + "$&!51:0:1:##WIRE##51,0,215,400,1,##WIRE##51,1,300,300,-1,"), "stock has no wire", 2, 1},
      {solution({block(2, 100, 500)}), "row 2 of the solution is taken", 2, 1},
      {solution({block(100, 100, 500), block(101, 620, 120)}), "no-build", 2, 1},  // inside the zone
      {solution({block(100, 290, 80)}), "no-build", 2, 1},                          // a spout's keep-out box
      // Play-edit never ties a wire to the goal box.
      {solution({}, "$&!50:0:1:##WIRE##50,0,215,400,1,##WIRE##50,1,300,300,2,"), "tied to the goal box", 2, 1},
      // The player's piston may carry the level's button, as the attach pick lets it.
      {solution({"$&!100:1:100:500:10:100:100:500:0:-100:0:hydraulic:10:100:500:30:0:False::False::0:False:"}),
       "", 2, 1, 1},
  };
  for (const Case& c : cases) {
    auto game = test::makeGame();
    ASSERT_TRUE(readLevelText(*game, kLevel).ok);
    for (int k = 0; k < kPaletteEntries; ++k) game->level.info.amtleft[k] = game->level.info.amt[k];
    const std::string why = addSolution(*game, c.text);
    EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    EXPECT_EQ(why.empty(), *c.refusal == 0) << why;
    EXPECT_EQ(game->level.info.amtleft[0], c.objectsLeft) << c.text;
    EXPECT_EQ(game->level.info.amtleft[16], c.wiresLeft) << c.text;
    const Level& level = game->level;
    if (why.empty()) {
      EXPECT_TRUE(!level.platforms[100].inuse || level.platforms[100].playerplaced);
      EXPECT_FALSE(level.platforms[2].playerplaced);
      if (c.carried >= 0) {
        EXPECT_EQ(level.platforms[100].attachedto, c.carried);
        EXPECT_TRUE(level.platforms[c.carried].hasattached);
        EXPECT_EQ(level.info.amtleft[14], 0);
      }
    } else {
      // Refused whole: nothing of it stays.
      for (int r = 100; r < 103; ++r) EXPECT_FALSE(level.platforms[r].inuse) << r;
      EXPECT_FALSE(level.wires[50].inuse);
      EXPECT_TRUE(level.platforms[2].inuse);
    }
  }
}

}  // namespace
}  // namespace fizz
