#include "editor/properties.h"

#include "editor/editor_state.h"

namespace fizz {

void buildPropertiesControls(EditorContext&, Host&) {}
// Until the entry box arrives, opening it only remembers what it is for.
void openNumericEntry(EditorContext& game, Host&, std::string tag, int row, int, int, int, int, std::string) {
  game.editor.entry.tag = std::move(tag);
  game.editor.entry.row = row;
}
bool numericEntryOpen(const EditorContext& game) { return !game.editor.entry.tag.empty(); }
void commitNumericEntry(EditorContext&, Host&) {}
void closeNumericEntry(EditorContext& game) { game.editor.entry.tag.clear(); }
bool isNumber(std::string_view, NumberFlags) { return false; }
void openLevelProperties(EditorContext&, Host&) {}
void applyLevelProperties(EditorContext&, Host&) {}
bool levelPropertiesOpen(const EditorContext&) { return false; }
std::string cleanLevelText(std::string_view text) { return std::string(text); }
std::string cleanCaption(std::string_view text) { return std::string(text); }

}  // namespace fizz
