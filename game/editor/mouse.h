// The mouse on the level canvas: arming and creating palette items, picking objects and
// wires, moving and resizing with the snap grid, dragging vector handles and wire ends,
// panning, and routing presses to the settings panel; the wire tool, the band and the group
// tools (editor/group.h) are called at fixed points of these handlers.
//
// In "mapedit" every row may be edited; in "gameedit" only the player's own
// (`playerplaced`); in "game" only the HUD's speed button reacts and the right button pans.
// The shell hands every canvas event that no control took to these handlers.
#pragma once

#include <cstdint>

#include "base/host.h"

namespace fizz {
struct LevelContext;
struct EditorContext;

// Added to the modifiers of the synthetic press and release that the panel keys send
// (Shift with 1..6): such a press never starts a band.
constexpr uint8_t kPanelKeyPress = 0x80;

// Handle numbers of handleHit: 1..4 the corners (bottom-right, top-right, top-left,
// bottom-left), 5 the vector handle, 6 a logic box's output area.
constexpr int kHandleVector = 5;
constexpr int kHandleLogicOutput = 6;

// Positions, sizes and vectors the mouse sets snap down to a multiple of 10.
float snap(float v);
bool handleHit(const LevelContext& game, float mx, float my, int row, int handle);
// The first used point (0..19) of wire w closer than 8 to level point (mx, my) in x and in
// y, -1 none.
int wirePointNear(const LevelContext& game, int w, float mx, float my);
// The rows the mouse may edit: every in-use row in "mapedit", the player's in "gameedit".
bool isEditable(const LevelContext& game, int row);
bool isEditableWire(const LevelContext& game, int w);
// Fixed-size kinds have no corner handles; vector kinds have a vector handle.
bool isFixedSizeKind(const LevelContext& game, int row);
bool isVectorKind(const LevelContext& game, int row);

// The window's mouse events on the canvas (window pixels; modifiers as the event gave them,
// plus kPanelKeyPress for the panel keys' synthetic press and release).
void editorMouseDown(EditorContext& game, Host& host, int button, uint8_t modifiers, int x, int y);
void editorMouseMove(EditorContext& game, Host& host, int buttons, uint8_t modifiers, int x, int y);
void editorMouseUp(EditorContext& game, Host& host, int button, uint8_t modifiers, int x, int y);

// Escape: ends the first of the numeric entry, a pick mode, the armed item and the band;
// true when one was ended (the press then does not count toward leaving the level).
bool editorEscape(EditorContext& game, Host& host);

// Asks the host for a pointer shape and remembers it (editor.pointer).
void setEditorPointer(EditorContext& game, Host& host, PointerShape shape);

// The selection, the armed item, the pick modes, the drag and the band are cleared (a load,
// New Map, a mode change); the numeric entry closes (a hidden box gives up the keyboard at
// the next turn, ui/ui.h endStaleTextInput).
void clearEditorSelection(EditorContext& game);

}  // namespace fizz
