#include "editor/selection.h"

#include "game.h"
#include "shell/host.h"

namespace fizz {

// Selections arrive with the editor; the frame loop already calls here.
void selectionStage(Game&, Host&, bool) {}

}  // namespace fizz
