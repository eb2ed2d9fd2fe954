#include "editor/editor_keys.h"

#include "editor/editor_state.h"
#include "base/host.h"

namespace fizz {

// The editor's keys and overlays arrive with the editor; the frame loop already calls here.
void handleDuplicateKey(EditorContext&, Host&) {}
void handlePanelKeys(EditorContext&, Host&) {}
void drawEditorOverlay(EditorContext&) {}
void drawPanel(EditorContext&) {}

}  // namespace fizz
