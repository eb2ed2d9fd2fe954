// JSON lines written by fizzsim: the tables' rows in use, under their own field names, and
// the summary of a run. Flags are written as JSON booleans, floats as the shortest text
// that reads back as the same 32-bit value.
#pragma once

#include <string>

namespace fizz {
struct Game;

std::string platformsJson(const Game& game);  // "\"platforms\":[...]"
std::string wiresJson(const Game& game);      // "\"wires\":[...]"
std::string dotsJson(const Game& game);       // "\"dots\":[...]"
std::string summaryJson(const Game& game, bool completed, long frames);

}  // namespace fizz
