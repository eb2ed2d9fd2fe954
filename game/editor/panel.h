// The settings panel: up to ten rows (check boxes, sliders, buttons) that float beside the
// selected object or wire end and edit its settings; their actions on a press and a drag;
// the Shift+1..6 keys that press rows 1..6.
#pragma once

#include <array>
#include <string>

#include "base/numeric.h"

namespace fizz {
struct EditorContext;
class Host;

constexpr int kPanelRows = 10;

struct PanelRow {
  Flag shown = kFalse;
  std::string widget;            // "check", "slider" or "button"
  std::string label;             // drawn in lower case
  float value = 0;               // check 1/0; slider knob 0..1 from the left
  Flag hovered = kFalse;
};

struct PanelState {
  std::array<PanelRow, kPanelRows> rows;
  int left = 0, top = 0, height = 0;   // screen units, recomputed every frame
  float sliderPos = 0;           // 1 - the knob position under the pointer
  Flag overPanel = kFalse;
  std::array<int, kPanelRows> rowControls{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // "row0".."row9"
};

// Makes the passive controls "row0".."row9" that name the rows for scripts and traces.
void buildPanelControls(EditorContext& game);
// Writes the selected object's (or wire's) rows into the row table and places the panel.
void fillPanelRows(EditorContext& game);
// Hides every row (the selection ended).
void hidePanelRows(EditorContext& game);
// The hit test of row k at the pointer (loop.mousex/mousey), shown or not.
bool overPanelRow(EditorContext& game, int k);
// The first shown row under the pointer, -1 none.
int shownRowUnderPointer(EditorContext& game);
// A press on the canvas with the panel of the selected object: its kind's press actions by
// row; true when a shown row lay under the pointer (the editor then stops the press).
bool panelPress(EditorContext& game, Host& host, int button);
// A pointer move with an object or wire selected and no drag: hover and slider drag; true
// while the pointer is over the panel.
bool panelMove(EditorContext& game, Host& host, int buttons);
// Draws the panel of the selected object (every drawn frame).
void drawPanel(EditorContext& game);
// Shift with 1..6 presses row 1..6 of the panel (polled every frame).
void handlePanelKeys(EditorContext& game, Host& host);

}  // namespace fizz
