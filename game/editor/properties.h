// Level Properties (title, author, difficulty, dots, colours, sizes, goals) and the numeric
// entry box that the editor opens over the canvas to type a number or a label's caption.
//
// LevelInfo is the level's header; the panel only shows it. Opening the panel fills every
// control from LevelInfo; the title, author, difficulty, dot count, keep-state, colour and
// size controls write LevelInfo the moment they change; the nine goal boxes are read only
// by Apply, which refuses boxes that are not whole 16-bit numbers and then arms the dots
// (setDotCount). A value the file holds outside a control's range is shown as it is and
// changed only when the author moves that control.
//
// The numeric entry ("Text1") edits one target: a settings row's object, remembered by
// row and kind when the entry opens, or a palette entry's allowance, named by its tag.
// It closes without applying on every selection change, mode change and load; a commit
// that finds its row freed or holding another kind applies nothing.
//
// Texts that reach a map file are cleaned on the way in: captions lose what would split or
// cut the saved row, titles and authors keep only the characters an upload accepts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/config.h"
#include "level/level.h"

namespace fizz {
struct EditorContext;
class Host;

constexpr int kGoalBoxes = 9;          // time, efficiency, entities x gold, silver, pass
constexpr int kMaxAllowance = 9999;    // a typed allowance above this is held at it
constexpr int kLevelTextLimit = 24;    // a title or author this long or longer is refused
constexpr int kLevelTextCut = 25;      // cleaning cuts a title or author to this many characters
constexpr int kDotsSliderMax = 150;
constexpr int kSpeedKeyRestFrames = 10;

// The Level Properties panel's controls (ui ids, -1 before they are built).
struct PropertiesControls {
  int title = -1, author = -1;
  int difficulty = -1, difficultyLabel = -1;
  int dots = -1, dotsLabel = -1;
  int keepState = -1;
  std::array<int, kColorFlags> colorChecks{-1, -1, -1, -1, -1, -1, -1};
  std::array<int, kDotColors> colorSwatches{-1, -1, -1, -1, -1, -1};
  std::array<int, kSizeFlags> sizeChecks{-1, -1, -1, -1, -1, -1};
  std::array<int, kGoalBoxes> goals{-1, -1, -1, -1, -1, -1, -1, -1, -1};  // time, eff, ents; gold, silver, pass
  int message = -1;              // why Apply was refused
  int apply = -1, upload = -1, close = -1;
};

struct EntryState {
  std::string tag;               // what the entry's text is for, "" = closed
  int row = -1;                  // the row the entry edits (settings rows), -1 none
  Kind kind = Kind::Solid;       // that row's kind when the entry opened
  int textControl = -1;          // "Text1"
  int frameLevel = -1;           // the Level Properties panel
  int16_t speedKeyRest = 0;      // frames left in which the frame loop ignores the speed
                                 // keys (set by a commit; counted down by readKeys)
  PropertiesControls props;
  // Sends the level to the level server once the title and author passed the upload
  // checks (the shell knows the server and the level's writer; nothing is sent when it is
  // not set).
  std::function<void(const std::string& title, const std::string& author)> uploadLevel;
  // The line that says an upload is under way ("" when none is): the status line and the
  // panel's message show it, and the Upload button rests while it is set.
  std::string uploadProgress;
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
// The value of a numeric text, the one reading both isNumber and the conversions use:
// surrounding spaces, one sign on the left or the right or parentheses for a negative,
// "$", "," between the digits of the whole part, "." and a fraction, an exponent after
// "E" or "D"; or "&H" hex and "&O" octal digits. Nothing for any other text.
std::optional<double> numberValue(std::string_view text);
// A numeric entry's number: the text as a 32-bit integer (rounded half to even) when it
// passes isNumber with no flags and fits, else nothing.
std::optional<int32_t> entryNumber(std::string_view text);

void openLevelProperties(EditorContext& game, Host& host);
void applyLevelProperties(EditorContext& game, Host& host);
bool levelPropertiesOpen(const EditorContext& game);
// Hides the panel without reading the goal boxes (its "x", a load).
void closeLevelProperties(EditorContext& game);

// "Easy" (up to 3), "Medium" (4..6), "Hard" (7..9), "FFFUUU" (10 and above).
std::string_view difficultyName(int difficulty);
// A goal box's text as a whole number in the 16-bit range, else nothing.
std::optional<int16_t> goalNumber(std::string_view text);

// Not empty, and every character an ASCII letter or digit.
bool isAlphanumeric(std::string_view text);
// A title or author an upload accepts: fewer than 24 characters, and alphanumeric once
// its spaces are taken out.
bool levelTextAccepted(std::string_view text);
// A title or author as the level may store it (the upload's character rule); a caption
// without what would split or cut the saved row.
std::string cleanLevelText(std::string_view text);
// Why an upload with this title and author is refused, the first of the six checks in
// order; "" when both pass. The level server checks its uploads by the same rules.
std::string uploadRefusal(std::string_view title, std::string_view author);
// Shows line as the upload's progress, or ends it with "".
void showUploadProgress(EditorContext& game, std::string line);
std::string cleanCaption(std::string_view text);

}  // namespace fizz
