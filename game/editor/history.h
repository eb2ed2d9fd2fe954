// What an author expects of an editor beyond placing things: undo and redo of every
// gesture, the unsaved mark, autosave, and the editor's keys (Ctrl+Z, Ctrl+Y, Ctrl+S, the
// arrow keys' nudge).
//
// A gesture (a press to its release, a panel action, a commit, Delete, a duplicate, Apply,
// Ctrl+digit) is bracketed by beginGesture / endGesture; the rows it changed are recorded
// by index, before and after, and never what the simulation changed meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/numeric.h"

namespace fizz {
struct EditorContext;
class Host;

struct HistoryState {
  int depth = 0;                 // open beginGesture calls
  Flag unsaved = kFalse;         // edits since the last load or save
  std::string lastFile;          // the file last loaded or saved (Ctrl+S)
  uint32_t lastAutosave = 0;     // loop.frameserial of the last autosave check
};

void beginGesture(EditorContext& game);
void endGesture(EditorContext& game);
// The gesture changed these rows (moved or edited by hand); rows whose kind, size, settings,
// texts or bindings changed are found without a mark.
void touchRow(EditorContext& game, int row);
void touchWire(EditorContext& game, int w);
bool undo(EditorContext& game);
bool redo(EditorContext& game);
// Forgets every step (a load, New Map).
void clearHistory(EditorContext& game);

// The editor's keys that arrive as key presses (not polled): undo, redo, save, nudge.
// True when the key was the editor's.
bool editorKeyDown(EditorContext& game, Host& host, std::string_view key, uint8_t modifiers);
// Once per frame: autosave every 30 s while there are unsaved edits.
void autosaveTick(EditorContext& game, Host& host);

}  // namespace fizz
