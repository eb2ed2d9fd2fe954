// The settings panel: up to ten rows (check boxes, sliders, buttons) that float beside the
// selected object or wire end and edit its settings; their actions on a press and a drag;
// the Shift+1..6 keys that press rows 1..6.
#pragma once

#include <array>
#include <functional>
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
  int rowWidth = 122, rowHeight = 26;  // the row picture's width and a third of its height
                                       // (122 x 26 while the picture is missing)
  Flag typeShortcut = kFalse;    // Ctrl is held on a selected logic box in "mapedit" (the
                                 // logic boxes' type shortcut): every row stays hidden
  // The press and release that Shift+1..6 send at window point (x, y); when empty, the
  // editor's own handlers (editorMouseDown and editorMouseUp with kPanelKeyPress). A seam
  // for tests.
  std::function<void(EditorContext& game, Host& host, int x, int y)> keyPress;
};

// Makes the passive controls "row0".."row9" that name the rows for scripts and traces.
void buildPanelControls(EditorContext& game);
// Writes the selected object's (or wire's) rows into the row table from its current settings,
// places the panel and moves the row controls over the shown rows. drawPanel, panelPress and
// panelMove call it first, so the hit tests see the current rows between drawn frames too.
void fillPanelRows(EditorContext& game);
// The hint of row k as shown now: what it does for the selected object's kind (or wire).
std::string panelRowHint(const EditorContext& game, int k);
// Hides every row (the selection ended).
void hidePanelRows(EditorContext& game);
// The hit test of row k at the pointer (loop.mousex/mousey), shown or not: within the row's
// height and its width widened by 5 (15 while overPanel is set); a hit sets overPanel and
// sliderPos.
bool overPanelRow(EditorContext& game, int k);
// The first shown row under the pointer, -1 none.
int shownRowUnderPointer(EditorContext& game);
// A press on the canvas with the panel of the selected object, any button: "mouse" for each
// shown row under the pointer (left button only), then each such row's press action and its
// drag action at once. Hidden rows take nothing. True when a shown row lay under the pointer
// (the editor then stops the press). A selected wire's row is the editor's: nothing changes.
bool panelPress(EditorContext& game, Host& host, int button);
// A pointer move with an object or wire selected and no drag: hover ("mouse2" once per entry
// into a shown row, the pointer shape) and, with the left button held, the slider rows' drag
// actions; true while the pointer is over a shown row.
bool panelMove(EditorContext& game, Host& host, int buttons);
// Draws the panel of the selected object (every drawn frame).
void drawPanel(EditorContext& game);
// Shift with 1..6 presses the first to sixth row (rows 0..5) when shown, by the editor's
// press and release at the row's centre (or panel.keyPress); then 10 frames locked
// (loop.panelkeyrepeat), counted down only while no Shift+digit is held. With the developer
// setting and a group, Shift+1 only turns the wire tool on when a wire end is flagged. Also
// notes the logic boxes' Ctrl type shortcut, which hides the rows (polled every frame).
void handlePanelKeys(EditorContext& game, Host& host);

}  // namespace fizz
