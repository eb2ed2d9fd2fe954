#include "editor/selection.h"

#include "editor/editor_state.h"
#include "base/host.h"

namespace fizz {

// Selections arrive with the editor; the frame loop already calls here.
void selectionStage(EditorContext&, Host&, bool) {}

}  // namespace fizz
