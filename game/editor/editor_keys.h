// Keys of the editor that the frame loop polls: duplication and the property-panel rows.
#pragma once

namespace fizz {
struct EditorContext;
class Host;

// Ctrl with C duplicates the selection.
void handleDuplicateKey(EditorContext& game, Host& host);
// Shift with 1..6 presses a row of the selected object's property panel.
void handlePanelKeys(EditorContext& game, Host& host);
// The create palette and its stock, drawn over the play area.
void drawEditorOverlay(EditorContext& game);
// The property panel of the selected object.
void drawPanel(EditorContext& game);

}  // namespace fizz
