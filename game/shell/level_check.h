// File > Check Level in the map editor: the shortcut finder (shell/level_search.h) run on
// the map being edited, so an author sees at once whether the level falls to one block.
//
// The map goes to the search as text, written as the autosave writes it, and the search
// runs on a thread of its own over that copy; the window polls its progress every loop
// turn ("checklevel": a bar of the tries done, how many completed, Cancel) and never waits
// for it. Cancel (or Escape) asks the search to stop and closes the dialog at once; the
// thread is joined when it has ended (or when the game ends), never on the window's time.
//
// Once done the dialog lists the share of tries that completed, the cheapest solutions
// found (fewest objects first, then medals) and, per stock entry not needed for gold on all
// three goals, the best such solution without it. Show enters play-edit with the chosen
// solution added as the player's parts, the way kept parts come back: the author's map is
// kept as any test play keeps it, and the way back (Edit, Mode > Map Edit) removes the
// player's parts, so nothing of the solution stays and the undo history is the map's own.
#pragma once

#include <string>
#include <vector>

namespace fizz {
struct Game;
struct SearchReport;

// One row of the results list: its text and the solution Show places.
struct CheckRow {
  std::string text;
  std::string solution;
};

// What the finished dialog shows for a report: the summary line and the rows.
struct CheckResults {
  std::string summary;
  std::vector<CheckRow> rows;
};
CheckResults checkResults(const SearchReport& report);

// Makes the dialog (hidden).
void buildLevelCheck(Game& game);
// File > Check Level: starts the search on the map in the tables (the map editor only).
void startLevelCheck(Game& game);
// Once per loop turn: the progress shown, the results once the search has ended, and the
// threads of cancelled searches joined once they have ended.
void pollLevelCheck(Game& game);
// A search is running (the one shown or a cancelled one still ending).
bool levelCheckRunning(const Game& game);

}  // namespace fizz
