#include "campaign/completion.h"

#include "game.h"

namespace fizz {

// The tally screens, grading and records arrive with the campaign; the level already ends.
void completeLevel(Game& game) {
  if (game.loop.levelcomplete) return;
  game.loop.levelcomplete = kTrue;
}

}  // namespace fizz
