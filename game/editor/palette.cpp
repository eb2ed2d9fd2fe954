#include "editor/palette.h"

#include "editor/editor_state.h"

namespace fizz {

void buildPaletteControls(EditorContext&) {}
void drawEditorOverlay(EditorContext&) {}
bool palettePress(EditorContext&, Host&, int, int, int) { return false; }
bool overPaletteTab(const EditorContext&, int, int) { return false; }
void adjustStock(LevelContext&, std::string_view, int, int) {}
int stockLeft(const LevelContext&, std::string_view) { return -1; }

}  // namespace fizz
