#include "editor/panel.h"

#include "editor/editor_state.h"

namespace fizz {

void buildPanelControls(EditorContext&) {}
void fillPanelRows(EditorContext&) {}
void hidePanelRows(EditorContext& game) {
  for (PanelRow& r : game.editor.panel.rows) r.shown = kFalse;
}
bool overPanelRow(EditorContext&, int) { return false; }
int shownRowUnderPointer(EditorContext&) { return -1; }
bool panelPress(EditorContext&, Host&, int) { return false; }
bool panelMove(EditorContext&, Host&, int) { return false; }
void drawPanel(EditorContext&) {}
void handlePanelKeys(EditorContext&, Host&) {}

}  // namespace fizz
