// The editor's own state (`editor`): the drag in progress, the item armed on the create
// palette, the pick tools' memory, and the state of each of the editor's parts (the settings
// panel, the palette, the numeric entry and Level Properties, the group tools and the
// history); and EditorContext, the game as the editor sees it. What is selected is read by
// every rule and so lives with the level (SelectionState in level/level_context.h).
#pragma once

#include <cstdint>
#include <string>

#include "base/host.h"
#include "base/numeric.h"
#include "editor/group.h"
#include "editor/history.h"
#include "editor/palette.h"
#include "editor/panel.h"
#include "editor/properties.h"
#include "ui/ui.h"

namespace fizz {

struct EditorState {
  // What a held left button does: -1 nothing, 0 move the selected object, 1..4 resize by a
  // corner (bottom-right, top-right, top-left, bottom-left), 5 drag the vector handle, 95
  // drag the point `selend` of the selected wire, 100 drag end 1 of a wire being created.
  int16_t dragMode = -1;
  float grabOffsetX = 0, grabOffsetY = 0;  // object position minus the mouse's level point
  std::string createItem;        // the palette item armed for creation, lower case; "" = none
  int16_t category = 0;          // the palette tab shown in "mapedit"
  Flag paletteClick = kFalse;    // the last press armed a palette item
  Flag soundOnce = kFalse;       // the drag's "move" or "resize" sound has played
  int16_t lastselwire = -1;      // the selected wire as last announced
  PointerShape pointer = PointerShape::Arrow;  // the pointer the editor last asked for
  int16_t newWire = -1;          // the wire the current press created, until the release
  Flag sizeChanged = kFalse;     // the current drag changed a size or a vector
  Flag gestureOpen = kFalse;     // a press in an edit mode opened a history step
  Flag noBuildWarned = kFalse;   // a selected object touched a no-build zone last frame
  int16_t lastPickModes = 0;     // wire/attach/sync tools as last seen by the frame loop
  Flag developer = kFalse;       // the developer setting is 1: the group drag, the wire
                                 // tool's bulk form and Shift+1's wire tool for a group

  PanelState panel;              // the settings panel of the selected object
  PaletteState palette;          // the create palette's layout
  EntryState entry;              // the numeric entry box and Level Properties
  GroupState group;              // group drag and duplication
  HistoryState history;          // undo, redo, unsaved edits and autosave
};

// The editor, the campaign and the online catalogue each see the game through the renderer
// and their own state, side by side: the Game (game.h) holds all three over one
// RenderContext.
struct EditorContext : virtual UiContext {
  EditorState editor;
};

}  // namespace fizz
