// What a level tells the player while it is played: its card, and where a run stands.
//
// The level card ("levelcard") shows as a level is opened to be solved (a campaign level,
// a player level from the catalogue, a file named on the command line), never in the map
// editor: the title, the author and the three scores' goals, for kLevelCardMs of the host's
// ticks or until a press. A press on the card only puts it away; a press elsewhere puts it
// away and does what it does.
//
// The no-medal banner ("nomedal") shows while a run in "game" mode can no longer earn the
// medal named (runStanding: past the pass time, every dot lost) and the level is not
// complete; the run goes on under it. Its Retry is the summary's Retry and its Edit the
// Edit button. An author's test run from the map editor gets it too: the pass time is the
// author's own goal. Every mode switch hides both (prepareMode).
#pragma once

#include <cstdint>
#include <string>

namespace fizz {
struct Game;
struct LevelInfo;

constexpr uint32_t kLevelCardMs = 3000;

// Makes the card and the banner (hidden).
void buildLevelNotes(Game& game);
// Shows the card of the level in the tables.
void showLevelCard(Game& game);
// Every frame: the card's time runs out, the banner follows the run.
void updateLevelNotes(Game& game, uint32_t now);
// Hides the card and the banner (every mode switch).
void hideLevelNotes(Game& game);
// A press at (x, y) while the card shows puts it away; true when the press landed on the
// card and goes no further.
bool takeLevelCardPress(Game& game, int x, int y);

// The card's goal lines: "Time: gold 3 s, silver 6 s, pass 20 s" and so on (k: 0 time,
// 1 objects, 2 dots kept); a goal the level does not set is left out.
std::string cardGoalLine(const LevelInfo& info, int k);
// The banner's line for a run's standing ("" on course).
std::string noMedalText(const Game& game);

}  // namespace fizz
