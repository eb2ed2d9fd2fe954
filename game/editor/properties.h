// Level Properties (title, author, difficulty, dots, colours, sizes, goals) and the numeric
// entry box that the editor opens over the canvas to type a number or a label's caption.
#pragma once

#include <string>
#include <string_view>

#include "level/level.h"

namespace fizz {
struct EditorContext;
class Host;

struct EntryState {
  std::string tag;               // what the entry's text is for, "" = closed
  int row = -1;                  // the row the entry edits (settings rows), -1 none
  Kind kind = Kind::Solid;       // that row's kind when the entry opened
  int textControl = -1;          // "Text1"
  int frameLevel = -1;           // the Level Properties panel
};

// Makes the numeric entry box and the Level Properties panel (hidden).
void buildPropertiesControls(EditorContext& game, Host& host);

// Opens the numeric entry with tag over the box (x, y, w, h), text preset and selected.
// row is the row a settings row edits (-1 for an allowance).
void openNumericEntry(EditorContext& game, Host& host, std::string tag, int row, int x, int y, int w, int h,
                      std::string text);
bool numericEntryOpen(const EditorContext& game);
// Applies the entry's tag, if its row still holds the same kind, and closes it.
void commitNumericEntry(EditorContext& game, Host& host);
// Closes the entry without applying it (selection change, mode change, load, Escape).
void closeNumericEntry(EditorContext& game);

struct NumberFlags {
  bool dot = false, comma = false, signLeft = false, signRight = false, parens = false, currency = false,
       spaceLeft = false, spaceRight = false, scientific = false, hex = false, octal = false;
};
bool isNumber(std::string_view text, NumberFlags allow = {});

void openLevelProperties(EditorContext& game, Host& host);
void applyLevelProperties(EditorContext& game, Host& host);
bool levelPropertiesOpen(const EditorContext& game);

// A title or author as the level may store it (the upload's character rule); a caption
// without what would split or cut the saved row.
std::string cleanLevelText(std::string_view text);
std::string cleanCaption(std::string_view text);

}  // namespace fizz
