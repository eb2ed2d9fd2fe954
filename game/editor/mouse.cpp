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
void editorMouseDown(EditorContext&, Host&, int, uint8_t, int, int) {}
void editorMouseMove(EditorContext&, Host&, int, uint8_t, int, int) {}
void editorMouseUp(EditorContext&, Host&, int, uint8_t, int, int) {}
bool editorEscape(EditorContext&, Host&) { return false; }
void setEditorPointer(EditorContext& game, Host& host, PointerShape shape) {
  game.editor.pointer = shape;
  host.setPointer(shape);
}
void clearEditorSelection(EditorContext&) {}

}  // namespace fizz
