// A solution: the objects and wires a player adds to a level, kept in a map file of their
// own. Its rows keep their row numbers, so its wires and bindings name the level's rows
// and its own alike.
#pragma once

#include <string>
#include <string_view>

namespace fizz {
struct EditorContext;

// A solution file is written as the game writes maps (its #info with "legacy#1", so wire
// links keep today's coding).
//
// Adds the map text's objects and wires to the current level as the player's, taking one
// from the stock for each as placing it by hand would. Nothing is added when a row is
// taken by the level, an object or wire has no stock left, one lies where play-edit lets
// nothing stand (a no-build zone, a spout's keep-out box for a block), a piston, arm or nail
// binds a level's object (play-edit binds only the player's own), or the text is
// unreadable: the reason comes back ("" when all was added). The caller rebuilds the
// indexes and resets.
std::string addSolution(EditorContext& game, std::string_view text);
// addSolution, then, when all was added, the indexes rebuilt and the level reset, as a load
// leaves them: the player's parts stand ready to play. The reason, or "".
std::string placeSolution(EditorContext& game, std::string_view text);

}  // namespace fizz
