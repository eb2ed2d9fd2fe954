#include "editor/mouse.h"

#include <cmath>

#include "editor/editor_state.h"

namespace fizz {

float snap(float v) { return std::floor(v / 10.0f) * 10.0f; }
bool handleHit(const LevelContext&, float, float, int, int) { return false; }
bool isEditable(const LevelContext&, int) { return false; }
bool isEditableWire(const LevelContext&, int) { return false; }
bool isFixedSizeKind(const LevelContext&, int) { return false; }
bool isVectorKind(const LevelContext&, int) { return false; }
// Until the editor's handlers arrive, a press reaches the palette and its release ends there.
void editorMouseDown(EditorContext& game, Host& host, int button, uint8_t, int x, int y) {
  palettePress(game, host, button, x, y);
}
void editorMouseMove(EditorContext&, Host&, int, uint8_t, int, int) {}
void editorMouseUp(EditorContext& game, Host&, int, uint8_t, int, int) { game.editor.paletteClick = kFalse; }
bool editorEscape(EditorContext&, Host&) { return false; }
void setEditorPointer(EditorContext& game, Host& host, PointerShape shape) {
  game.editor.pointer = shape;
  host.setPointer(shape);
}
void clearEditorSelection(EditorContext&) {}

}  // namespace fizz
