// The toolkit's dialogs: the message box (OK, or Yes and No), the file dialog that opens
// and saves levels, and the colour chooser.
//
// Each dialog is a modal top-level panel centred in the window ("msgbox", "filedialog",
// "colourpicker"), built from the toolkit's own controls the first time it is needed and
// reused afterwards: controls are never removed, so a second call finds the panel by name
// and only refills it. Opening a dialog brings it to the front, so a message box raised
// from inside the file dialog lies over it and takes the keyboard and the presses until
// it is closed; the file dialog then has them again.
//
// A dialog serves one request at a time. Its request and working state live in a small
// shared object that the controls' callbacks hold, replaced on every opening, so nothing
// of a dialog is kept in the game's own state and an old request can never answer for a
// new one.
//
// Closing always hides the panel first and runs the caller's callback afterwards: the
// callback sees the dialog closed and may open another one (or the same one again).
// Escape is the dialog's way out: OK for a message, No for a question, Cancel for the
// file dialog and the colour chooser.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "ui/ui.h"

namespace fizz {

class Host;

// ---- message box ----

// Shows text with an OK button; onOk runs once the box is closed (OK, Return or Escape).
void showMessage(UiContext& game, std::string text, std::function<void()> onOk = {});
// Shows text with Yes and No; onAnswer runs once the box is closed. Escape answers No.
void askYesNo(UiContext& game, std::string text, std::function<void(bool yes)> onAnswer);

// ---- file dialog ----

struct FileDialogRequest {
  bool save = false;                // "Save" (may create a file) or "Open" (must exist)
  std::filesystem::path folder;     // the folder shown first ("" = the working folder)
  std::string pattern = "*.physm";  // which files are listed; * and ? match, any case
  std::string name;                 // the name offered in the text box
  std::string title;                // the panel's title ("" = "Open" or "Save")
  std::function<void(const std::filesystem::path&)> onChosen;  // the full path
  std::function<void()> onCancel;
};

// Opens the file dialog for request. The host gives the name box the keyboard.
void openFileDialog(UiContext& game, Host& host, FileDialogRequest request);

// One row of the file dialog's list.
struct FileEntry {
  enum class Kind : uint8_t { Parent, Folder, File };
  Kind kind = Kind::File;
  std::string name;  // as on disk; ".." for the parent
};
// What the file dialog lists for folder: ".." (unless folder is the root of the file
// system), then the sub-folders, then the files matching pattern, each group sorted by
// name. A folder that cannot be read lists only "..".
std::vector<FileEntry> listFolder(const std::filesystem::path& folder, std::string_view pattern);
// Does name match pattern (* any run of characters, ? one character; letters in any case)?
bool matchesPattern(std::string_view name, std::string_view pattern);

// ---- colour chooser ----

// Opens the colour chooser showing initial; onChosen gets the colour on OK (or Return).
void openColourChooser(UiContext& game, Rgb initial, std::function<void(Rgb)> onChosen);
// The colour of swatch k (0..kSwatchCount-1) of the chooser's grid, row by row.
constexpr int kSwatchColumns = 8, kSwatchRows = 6, kSwatchCount = kSwatchColumns * kSwatchRows;
Rgb swatchColour(int k);

}  // namespace fizz
