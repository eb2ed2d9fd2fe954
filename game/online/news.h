// The news line and the version check.
#pragma once

namespace fizz {
struct Game;

// Runs once as the frame loop starts.
void checkNewsAndVersion(Game& game);

}  // namespace fizz
