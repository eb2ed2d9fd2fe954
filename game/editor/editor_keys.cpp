#include "editor/editor_keys.h"

#include "game.h"
#include "shell/host.h"

namespace fizz {

// The editor's keys and overlays arrive with the editor; the frame loop already calls here.
void handleDuplicateKey(Game&, Host&) {}
void handlePanelKeys(Game&, Host&) {}
void drawEditorOverlay(Game&) {}
void drawPanel(Game&) {}

}  // namespace fizz
