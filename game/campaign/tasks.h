// Tasks and level select.
#pragma once

namespace fizz {
struct Game;

// Shows the task menu (the end of the new-task screen's countdown).
void showTaskMenu(Game& game);

}  // namespace fizz
