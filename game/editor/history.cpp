#include "editor/history.h"

#include "editor/editor_state.h"

namespace fizz {

void beginGesture(EditorContext& game) { game.editor.history.depth += 1; }
void endGesture(EditorContext& game) {
  if (game.editor.history.depth > 0) game.editor.history.depth -= 1;
}
void touchRow(EditorContext&, int) {}
void touchWire(EditorContext&, int) {}
bool undo(EditorContext&) { return false; }
bool redo(EditorContext&) { return false; }
void clearHistory(EditorContext&) {}
bool editorKeyDown(EditorContext&, Host&, std::string_view, uint8_t) { return false; }
void autosaveTick(EditorContext&, Host&) {}

}  // namespace fizz
