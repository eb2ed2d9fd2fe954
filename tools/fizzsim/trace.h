// JSON lines written by fizzsim: the tables' rows in use, under their own field names, and
// the summary of a run. Flags are written as JSON booleans, floats as the shortest text
// that reads back as the same 32-bit value.
#pragma once

#include <string>
#include <vector>

namespace fizz {
struct Game;

std::string platformsJson(const Game& game);  // "\"platforms\":[...]"
std::string wiresJson(const Game& game);      // "\"wires\":[...]"
std::string dotsJson(const Game& game);       // "\"dots\":[...]"
std::string summaryJson(const Game& game, bool completed, long frames);
// "\"ui\":{...}": the mode, speed, screens shown, focus, hover, settings, the frame's
// settings writes, the window and the addresses handed to the system.
std::string uiJson(const Game& game, const std::vector<std::string>& opened, int width, int height);
// "\"controls\":[...]": every shown control with a name.
std::string controlsJson(const Game& game);

}  // namespace fizz
