// The editor's own state (`editor`): the tool waiting to be placed and what the frame loop
// last saw of the pick tools; and EditorContext, the game as the editor sees it. What is
// selected is read by every rule and so lives with the level (SelectionState in
// level/level_context.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui.h"

namespace fizz {

struct EditorState {
  std::string createtool;        // the palette tool waiting to be placed, "" = none
  int16_t lastPickModes = 0;     // wire/attach/sync tools as last seen by the frame loop
};

// The editor, the campaign and the online catalogue each see the game through the renderer
// and their own state, side by side: the Game (game.h) holds all three over one
// RenderContext.
struct EditorContext : virtual UiContext {
  EditorState editor;
};

}  // namespace fizz
