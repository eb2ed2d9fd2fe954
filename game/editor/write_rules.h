// How the game writes a level it keeps for a person: captions, titles and authors cleaned
// of what would split or cut the saved rows.
#pragma once

#include "level/map_file.h"

namespace fizz {

// snapshot: the write also makes the saved state what a reset returns to (see levelText).
WriteRules authorWriteRules(bool snapshot = true);

}  // namespace fizz
