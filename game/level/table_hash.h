// A hash of the level tables as the simulation sees them: every dot in play, every Platform
// and Wire row in use with the fields that rules read and write. Two runs of one level with
// one seed must give the same hash after any number of frames.
#pragma once

#include <cstdint>

namespace fizz {
struct LevelContext;

uint64_t hashTables(const LevelContext& game);

}  // namespace fizz
