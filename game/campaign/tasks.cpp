#include "campaign/tasks.h"

#include "game.h"

namespace fizz {

// The task menu arrives with the campaign; the new-task countdown already calls here.
void showTaskMenu(Game&) {}

}  // namespace fizz
