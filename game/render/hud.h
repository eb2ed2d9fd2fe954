// The heads-up display: statistics, small buttons, volume icons and on-screen messages.
#pragma once

#include <string>

namespace fizz {
struct Game;

// The time shown for playtime frames: "mm:ss", seconds rounded half to even; the minutes
// stop growing after 101.
std::string timeText(int playtime);
// The efficiency shown: 100 - lost / maxdots x 100, rounded half to even, then "%".
std::string efficiencyText(int lostdots, int maxdots);

void DrawHud(Game& game);
// The Escape bar or the finalize message (the messages of the play modes).
void DrawMessages(Game& game);
// The news line along the bottom of the main menu.
void DrawNewsTicker(Game& game);

}  // namespace fizz
