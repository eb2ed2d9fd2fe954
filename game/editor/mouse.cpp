#include "editor/mouse.h"

#include <cmath>

#include "base/config.h"
#include "editor/editor_state.h"
#include "sim/kind_classes.h"

namespace fizz {

float snap(float v) { return std::floor(v / 10.0f) * 10.0f; }
bool handleHit(const LevelContext& game, float mx, float my, int row, int handle) {
  if (row < 0 || row >= kPlatformRows) return false;
  const Platform& r = game.level.platforms[row];
  const float x = r.x, y = r.y, w = r.w, h = r.h, dx = r.dx, dy = r.dy;
  switch (handle) {
    case 1: return x + w - 1 < mx && mx < x + w + 10 && y + h - 1 < my && my < y + h + 10;
    case 2: return x + w - 1 < mx && mx < x + w + 10 && y - 10 < my && my < y + 1;
    case 3: return x - 10 < mx && mx < x + 1 && y - 10 < my && my < y + 1;
    case 4: return x - 10 < mx && mx < x + 1 && y + h < my && my < y + h + 5;
    case kHandleVector:
      if (r.kind == Kind::Hydraulic)
        return x + dx + 5 < mx && mx < x + w + dx + 5 && y + dy + 5 < my && my < y + h + dy + 5;
      return std::fabs(mx - (x + w / 2 + dx)) < 10 && std::fabs(my - (y + h / 2 + dy)) < 10;
    case kHandleLogicOutput:
      return r.kind == Kind::LogicBox && !hasOption(r, Option::Goal) && !hasOption(r, Option::PushButton) &&
             x + w - 18 < mx && mx < x + w && y - 5 <= my && my < y + h - 4;
    default: return false;
  }
}

bool isEditable(const LevelContext& game, int row) {
  if (row < 0 || row > kPlatformScanLast) return false;
  const Platform& p = game.level.platforms[row];
  if (!p.inuse) return false;
  if (game.loop.mode == Mode::MapEdit) return true;
  return game.loop.mode == Mode::GameEdit && p.playerplaced;
}

bool isEditableWire(const LevelContext& game, int w) {
  if (w < 0 || w > kWireScanLast) return false;
  const Wire& wire = game.level.wires[w];
  if (!wire.inuse) return false;
  if (game.loop.mode == Mode::MapEdit) return true;
  return game.loop.mode == Mode::GameEdit && wire.playerplaced;
}

bool isFixedSizeKind(const LevelContext& game, int row) {
  return row >= 0 && row < kPlatformRows && fizz::isFixedSizeKind(game.level.platforms[row]);
}
bool isVectorKind(const LevelContext& game, int row) {
  return row >= 0 && row < kPlatformRows && fizz::isVectorKind(game.level.platforms[row]);
}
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
