#include "editor/edit_rows.h"

#include "editor/editor_state.h"

namespace fizz {

void removeObject(EditorContext&, int, bool) {}
void removeWire(EditorContext&, int, bool) {}
void rowsChanged(EditorContext&) {}
bool bindingWouldCycle(const EditorContext&, int, int) { return false; }

}  // namespace fizz
