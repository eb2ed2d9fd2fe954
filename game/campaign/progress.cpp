#include "campaign/progress.h"

#include "game.h"

namespace fizz {

// Records arrive with level completion; loadLevel already asks here.
void loadProgress(Game&, const std::filesystem::path&) {}

}  // namespace fizz
