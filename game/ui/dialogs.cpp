/*
 * Builds three modal dialogs (a message box, a file picker and a colour chooser) and creates their
 * controls in the Ui on first use. Each later use finds those controls again by name. Every
 * opening rewires the controls' callbacks to lambdas that share one state object through a
 * shared_ptr, so that state lives as long as some control still holds such a callback. The file
 * dialog lists the folders first, then the files matching the pattern, and acceptName turns the
 * typed name into browsing, a replace question, a not-found message or the chosen path. The
 * lambdas hold game, ui and host by reference, so those must outlive any open dialog.
 */
#include "ui/dialogs.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <system_error>

#include "base/host.h"
#include "render/surface.h"

namespace fizz {

namespace {

// One button size is used by all three dialogs, so their button rows line up the same way.
constexpr int kButtonWidth = 90, kButtonHeight = 30;

// Runs a callback on a copy: a caller's callback may open the same dialog again, which
// replaces the functions the controls hold.
template <typename F, typename... A>
void fire(const F& f, A... a) {
  // An empty std::function is skipped, because calling it would throw std::bad_function_call.
  if (!f) return;
  // The arguments are taken by value as well, so they stay valid even if f's call replaces
  // whatever they came from.
  const F copy = f;
  copy(a...);
}

// A dialog's panel: modal, centred, hidden until opened.
ControlId addDialogPanel(Ui& ui, std::string name, int w, int h) {
  const ControlId panel = addControl(ui, kNoControl, ControlKind::Panel, std::move(name), 0, 0, w, h);
  Control& p = control(ui, panel);
  p.modal = true;
  p.placement = Anchor::Centre;
  p.visible = false;
  return panel;
}

void showDialog(Ui& ui, ControlId panel) {
  setVisible(ui, panel, true);
  bringToFront(ui, panel);
  layoutPanels(ui, ui.windowWidth, ui.windowHeight);
}

// The id of a dialog's control, which exists once its panel has been built.
ControlId need(const Ui& ui, std::string_view name) {
  // With NDEBUG the assert disappears, and a missing name comes back as kNoControl.
  const ControlId id = findControl(ui, name);
  assert(id != kNoControl);
  return id;
}

}  // namespace

// ---- message box ----

namespace {

// The panel is built on the first call only; every later call finds it by its name.
ControlId messageBox(Ui& ui) {
  ControlId panel = findControl(ui, "msgbox");
  if (panel != kNoControl) return panel;
  // kTop is the top of the buttons: 170 - 30 - 16 = 124. The text view below is kTop - 28 = 96
  // high, so it ends at 112, which leaves 12 above the buttons.
  constexpr int kW = 360, kH = 170, kTop = kH - kButtonHeight - 16;
  panel = addDialogPanel(ui, "msgbox", kW, kH);
  addControl(ui, panel, ControlKind::TextView, "txtMessage", 16, 16, kW - 32, kTop - 28);
  // OK sits centred at (360 - 90) / 2 = 135. Yes (85..175) and No (185..275) straddle the centre
  // with a 10 gap between them, and only one of the two sets is visible at a time.
  addControl(ui, panel, ControlKind::Button, "cmdMsgOK", (kW - kButtonWidth) / 2, kTop, kButtonWidth,
             kButtonHeight, "OK");
  addControl(ui, panel, ControlKind::Button, "cmdMsgYes", kW / 2 - kButtonWidth - 5, kTop, kButtonWidth,
             kButtonHeight, "Yes");
  addControl(ui, panel, ControlKind::Button, "cmdMsgNo", kW / 2 + 5, kTop, kButtonWidth, kButtonHeight, "No");
  control(ui, need(ui, "cmdMsgOK")).hint = "OK: close this message (Return)";
  control(ui, need(ui, "cmdMsgYes")).hint = "Yes: go ahead (Return)";
  control(ui, need(ui, "cmdMsgNo")).hint = "No: leave things as they are (Escape)";
  return panel;
}

// answer(true) is OK or Yes, answer(false) is No (or Escape on a message: OK again).
void openMessageBox(UiContext& game, std::string text, bool question, std::function<void(bool)> answer) {
  Ui& ui = game.ui;
  const ControlId panel = messageBox(ui);
  Control& view = control(ui, need(ui, "txtMessage"));
  view.caption = std::move(text);
  view.scroll = 0;
  // A message shows OK alone and a question shows Yes and No. The same three buttons serve both,
  // so every opening has to set all three.
  control(ui, need(ui, "cmdMsgOK")).visible = !question;
  control(ui, need(ui, "cmdMsgYes")).visible = question;
  control(ui, need(ui, "cmdMsgNo")).visible = question;
  // The panel is hidden before the answer fires. An answer that opens the message box again
  // therefore leaves it shown, instead of being hidden straight afterwards.
  const auto close = [&ui, panel, answer = std::move(answer)](bool yes) {
    setVisible(ui, panel, false);
    fire(answer, yes);
  };
  // Each button and the panel's Escape get their own copy of close, and with it their own copy of
  // answer.
  control(ui, need(ui, "cmdMsgOK")).onClick = [close] { close(true); };
  control(ui, need(ui, "cmdMsgYes")).onClick = [close] { close(true); };
  control(ui, need(ui, "cmdMsgNo")).onClick = [close] { close(false); };
  control(ui, panel).onCancel = [close] { close(false); };
  showDialog(ui, panel);
}

}  // namespace

void showMessage(UiContext& game, std::string text, std::function<void()> onOk) {
  // The bool is dropped, so OK and Escape both lead to onOk.
  openMessageBox(game, std::move(text), false, [onOk = std::move(onOk)](bool) { fire(onOk); });
}

void askYesNo(UiContext& game, std::string text, std::function<void(bool yes)> onAnswer) {
  openMessageBox(game, std::move(text), true, std::move(onAnswer));
}

// ---- file dialog ----

namespace {

// Folds only A..Z, so bytes of multi-byte UTF-8 characters compare unchanged.
char lowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// A UTF-8 continuation byte has the form 10xxxxxx.
bool continuation(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

// Returns the index just past the character that starts at i. For example, a two-byte character at
// 0 gives 2.
size_t nextCharacter(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && continuation(s[i])) ++i;
  return i;
}

// Names in the order a player reads them: letters in any case together, then byte order
// so the order is total.
bool byName(const std::string& a, const std::string& b) {
  // When neither name is less ignoring case, the two differ only in case, and byte order settles
  // it: "Map" sorts before "map". This keeps the ordering strict, as std::sort needs.
  const auto less = [](char x, char y) { return lowerAscii(x) < lowerAscii(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
  return a < b;
}

// An absolute folder without a trailing separator, so its parent is one step up.
std::filesystem::path normalFolder(const std::filesystem::path& folder) {
  // An empty folder means the current directory. If the lookup fails, the folder is used as given.
  std::error_code ec;
  std::filesystem::path p =
      folder.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(folder, ec);
  if (ec) p = folder;
  p = p.lexically_normal();
  // lexically_normal keeps a trailing separator as an empty filename, so "/a/b/" becomes "/a/b"
  // here. A bare root such as "/" has no relative path and is kept.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// A root has nothing after its root name and separator.
bool atRoot(const std::filesystem::path& folder) { return !folder.has_relative_path(); }

// The extension a saved name gets when it has none: the pattern's own ("*.physm" gives
// ".physm"), none for a pattern without a plain extension.
std::string patternExtension(std::string_view pattern) {
  // Worked cases: "*.physm" gives ".physm". "*.*" gives ".*", which holds a wildcard, so it yields
  // nothing. A pattern ending in "." or without a dot yields nothing.
  const size_t dot = pattern.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == pattern.size()) return {};
  const std::string_view ext = pattern.substr(dot);
  if (ext.find_first_of("*?/\\") != std::string_view::npos) return {};
  return std::string(ext);
}

// text, cut at the front with "..." until it fits width pixels.
std::string fitFromFront(const std::string& text, double size, int width) {
  // A default Surface serves only to measure text widths.
  const Surface measure;
  if (measure.textWidth(text, size) <= width) return text;
  // Whole characters are dropped from the front one at a time, starting with the first. The first
  // cut that fits keeps the longest tail, which is where the folder's own name is.
  for (size_t i = nextCharacter(text, 0); i < text.size(); i = nextCharacter(text, i)) {
    std::string cut = "..." + text.substr(i);
    if (measure.textWidth(cut, size) <= width) return cut;
  }
  return "...";
}

std::string trimmed(std::string_view s) {
  // Only spaces and tabs are trimmed. A name made only of them becomes empty.
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

// Shared through a shared_ptr by the callbacks of one opening. A new opening makes a fresh one.
struct FileDialogState {
  FileDialogRequest request;
  // The list's item k shows entries[k], and the list callbacks index entries by the list's value.
  std::filesystem::path folder;    // absolute, as normalFolder leaves it
  std::vector<FileEntry> entries;  // the list's rows, in order
};

struct FileDialogControls {
  ControlId panel, folder, list, name, ok, cancel;
};

constexpr int kFileW = 440, kFileH = 384;

// The controls are built once. Their ids are looked up by name on every call, so callers need no
// stored ids.
FileDialogControls fileDialog(Ui& ui) {
  if (findControl(ui, "filedialog") == kNoControl) {
    const ControlId panel = addDialogPanel(ui, "filedialog", kFileW, kFileH);
    addControl(ui, panel, ControlKind::Label, "lblFolder", 16, 34, kFileW - 32, 20);
    addControl(ui, panel, ControlKind::ListBox, "lstFiles", 16, 58, kFileW - 32, 232);
    addControl(ui, panel, ControlKind::Label, "lblFileName", 16, 300, 80, 24, "File name:");
    const ControlId name =
        addControl(ui, panel, ControlKind::TextBox, "txtFileName", 96, 300, kFileW - 112, 24);
    control(ui, name).maxLength = 255;
    // top = 384 - 30 - 16 = 338. Open spans 234..324 and Cancel spans 334..424, which leaves a 10
    // gap and a 16 margin at the right.
    const int top = kFileH - kButtonHeight - 16;
    addControl(ui, panel, ControlKind::Button, "cmdFileOK", kFileW - 2 * kButtonWidth - 26, top, kButtonWidth,
               kButtonHeight, "Open");
    const ControlId cancel = addControl(ui, panel, ControlKind::Button, "cmdFileCancel", kFileW - kButtonWidth - 16,
                                        top, kButtonWidth, kButtonHeight, "Cancel");
    control(ui, need(ui, "lstFiles")).hint = "Click a file to pick it; double-click a file or folder to open it";
    control(ui, name).hint = "File name: type a name, or pick one from the list";
    control(ui, cancel).hint = "Cancel: close without changing anything (Escape)";
    const ControlId ok = need(ui, "cmdFileOK");
    // The hint is computed when it is asked for, from the caption openFileDialog set, so one
    // button serves both the Open and the Save modes.
    control(ui, ok).hintText = [&ui, ok] {
      return control(ui, ok).caption == "Save" ? "Save: write the map under this name (Return)"
                                               : "Open: load the map picked (Return)";
    };
  }
  return {need(ui, "filedialog"),  need(ui, "lblFolder"), need(ui, "lstFiles"),
          need(ui, "txtFileName"), need(ui, "cmdFileOK"), need(ui, "cmdFileCancel")};
}

void browse(Ui& ui, FileDialogState& st, const std::filesystem::path& folder) {
  const FileDialogControls k = fileDialog(ui);
  st.folder = normalFolder(folder);
  // The entries are replaced together with the list's items, which keeps the item-to-entry match.
  st.entries = listFolder(st.folder, st.request.pattern);
  Control& list = control(ui, k.list);
  list.items.clear();
  for (const FileEntry& e : st.entries)
    list.items.push_back(e.kind == FileEntry::Kind::Folder ? e.name + "/" : e.name);
  // No row is selected after a move, and the list starts scrolled to its top.
  list.value = -1;
  list.scroll = 0;
  Control& label = control(ui, k.folder);
  label.caption = fitFromFront(st.folder.string(), label.textSize, label.w);
}

void closeFileDialog(UiContext& game, Host& host) {
  // Focus leaves the name box before the panel is hidden, so keys no longer go to it.
  setFocus(game.ui, host, kNoControl);
  setVisible(game.ui, fileDialog(game.ui).panel, false);
}

void choose(UiContext& game, Host& host, const std::shared_ptr<FileDialogState>& st,
            const std::filesystem::path& file) {
  // Closing comes first, so onChosen can open another dialog, even this one.
  closeFileDialog(game, host);
  fire(st->request.onChosen, file);
}

// A message over the dialog; the name box has the keyboard again once it is closed.
void tellOverDialog(UiContext& game, Host& host, std::string text) {
  // Keys no longer reach the name box while the message covers it. The message's onOk gives the
  // box focus back.
  setFocus(game.ui, host, kNoControl);
  showMessage(game, std::move(text), [&game, &host] { setFocus(game.ui, host, fileDialog(game.ui).name); });
}

void acceptName(UiContext& game, Host& host, const std::shared_ptr<FileDialogState>& st) {
  Ui& ui = game.ui;
  const FileDialogControls k = fileDialog(ui);
  std::string name = trimmed(control(ui, k.name).text);
  // A name that is blank after trimming does nothing, and the dialog stays open.
  if (name.empty()) return;
  // A name with a separator, or a dot name, is refused, so the name stays one entry of the shown
  // folder.
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
    tellOverDialog(game, host, "Please type a file name, not a path.");
    return;
  }
  std::error_code ec;
  // The extension is added only when saving, and only to a name with none: "map" with "*.physm"
  // becomes "map.physm", while "map.txt" stays as it is.
  const bool addExtension = st->request.save && std::filesystem::path(name).extension().empty();
  // The typed name is tried first, then the name with the extension, so both "levels" and
  // "levels.physm" can be folders that are browsed into.
  for (const std::string& folder :
       {name, name + (addExtension ? patternExtension(st->request.pattern) : "")}) {
    // An error reading the entry counts as "not a folder".
    if (!std::filesystem::is_directory(st->folder / folder, ec)) continue;
    // A sub-folder's name browses into it, as a double press on it would.
    browse(ui, *st, st->folder / folder);
    setText(ui, k.name, "");
    setFocus(ui, host, k.name);
    return;
  }
  if (st->request.save) {
    if (addExtension) name += patternExtension(st->request.pattern);
    const std::filesystem::path file = st->folder / name;
    // A name that does not exist, including one that cannot be checked, is taken at once. Only an
    // existing file asks first.
    if (!std::filesystem::exists(file, ec)) {
      choose(game, host, st, file);
      return;
    }
    setFocus(ui, host, kNoControl);
    // The question's lambda holds st by value, so the state lives until the answer. No returns
    // focus to the name box and leaves the dialog open.
    askYesNo(game, "Replace " + name + "?", [&game, &host, st, file](bool yes) {
      if (yes)
        choose(game, host, st, file);
      else
        setFocus(game.ui, host, fileDialog(game.ui).name);
    });
    return;
  }
  const std::filesystem::path file = st->folder / name;
  // Folders were already handled above, so what remains here must be an existing entry that is not
  // a folder.
  if (!std::filesystem::exists(file, ec)) {
    tellOverDialog(game, host, name + " was not found.");
    return;
  }
  choose(game, host, st, file);
}

}  // namespace

// The matching is ASCII case-insensitive. '?' takes one whole UTF-8 character, and other pattern
// bytes must match one byte. Trace for "a.physm" against "*.physm": '*' notes starP = 0 and starN
// = 0. '.' fails on 'a', so the match resumes after the star with starN = 1. ".physm" then
// matches, and p reaches the end.
bool matchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy matching with one point to come back to: the last '*' and where its run ended.
  size_t n = 0, p = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = nextCharacter(name, n);
    } else if (p < pattern.size() && lowerAscii(pattern[p]) == lowerAscii(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch after a star, the star swallows one more character and matching restarts
      // just after the star.
      p = starP + 1;
      starN = nextCharacter(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<FileEntry> listFolder(const std::filesystem::path& folder, std::string_view pattern) {
  const std::filesystem::path at = normalFolder(folder);
  std::vector<FileEntry> entries;
  // ".." is offered everywhere except at a root.
  if (!atRoot(at)) entries.push_back({FileEntry::Kind::Parent, ".."});
  std::vector<std::string> folders, files;
  std::error_code ec;
  std::filesystem::directory_iterator it(at, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code kindError;
    // Folders are always listed whatever the pattern. An entry whose kind cannot be read counts as
    // a file and must match the pattern.
    if (it->is_directory(kindError))
      folders.push_back(std::move(name));
    else if (matchesPattern(name, pattern))
      files.push_back(std::move(name));
  }
  // At a root this leaves the list empty.
  if (ec) return entries;  // unreadable: only the way back up
  // Folders come before files, and each group is sorted by byName.
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  for (std::string& f : folders) entries.push_back({FileEntry::Kind::Folder, std::move(f)});
  for (std::string& f : files) entries.push_back({FileEntry::Kind::File, std::move(f)});
  return entries;
}

void openFileDialog(UiContext& game, Host& host, FileDialogRequest request) {
  Ui& ui = game.ui;
  const FileDialogControls k = fileDialog(ui);
  // Each opening gets a fresh state. The previous state is freed once no control's callback holds
  // it any more.
  auto st = std::make_shared<FileDialogState>();
  st->request = std::move(request);
  const bool save = st->request.save;
  control(ui, k.panel).caption = st->request.title.empty() ? (save ? "Save" : "Open") : st->request.title;
  control(ui, k.ok).caption = save ? "Save" : "Open";
  browse(ui, *st, st->request.folder);
  // The box takes a name: a caller offering a whole path offers its last part.
  setText(ui, k.name, std::filesystem::path(st->request.name).filename().string());
  control(ui, k.name).anchor = 0;  // the offered name is selected: typing replaces it

  // Escape on the panel, the Cancel button and Escape in the name box all close the dialog the
  // same way.
  const auto cancel = [&game, &host, st] {
    closeFileDialog(game, host);
    fire(st->request.onCancel);
  };
  const auto ok = [&game, &host, st] { acceptName(game, host, st); };
  control(ui, k.panel).onCancel = cancel;
  control(ui, k.cancel).onClick = cancel;
  control(ui, k.name).onCancel = cancel;
  control(ui, k.ok).onClick = ok;
  control(ui, k.name).onCommit = ok;
  // A single pick copies only a file's name into the box. Folders and ".." act only on commit. The
  // bounds check covers the -1 that browse leaves.
  control(ui, k.list).onChange = [&game, st](int item) {
    if (item < 0 || item >= static_cast<int>(st->entries.size())) return;
    const FileEntry& e = st->entries[static_cast<size_t>(item)];
    if (e.kind == FileEntry::Kind::File) setText(game.ui, fileDialog(game.ui).name, e.name);
  };
  control(ui, k.list).onCommit = [&game, &host, st] {
    Ui& u = game.ui;
    const FileDialogControls c = fileDialog(u);
    const int item = control(u, c.list).value;
    if (item < 0 || item >= static_cast<int>(st->entries.size())) return;
    // The entry is copied, because browse replaces st->entries, which would leave a reference
    // dangling.
    const FileEntry e = st->entries[static_cast<size_t>(item)];
    switch (e.kind) {
      case FileEntry::Kind::Parent:
        browse(u, *st, st->folder.parent_path());
        break;
      case FileEntry::Kind::Folder:
        browse(u, *st, st->folder / e.name);
        break;
      case FileEntry::Kind::File:
        // acceptName reads the name box, which onChange fills when a file is picked. acceptName
        // also sets focus itself, hence the return here.
        acceptName(game, host, st);
        return;
    }
    // After a move into another folder, typing goes back to the name box.
    setFocus(u, host, c.name);
  };

  showDialog(ui, k.panel);
  setFocus(ui, host, k.name);
}

// ---- colour chooser ----

namespace {

struct ColourState {
  Rgb colour = 0;
  std::function<void(Rgb)> onChosen;
};

// The channel names also build control names: "hRed", "lblRed" and "lblRedValue".
constexpr const char* kChannelNames[3] = {"Red", "Green", "Blue"};

ControlId colourChooser(Ui& ui) {
  ControlId panel = findControl(ui, "colourpicker");
  if (panel != kNoControl) return panel;
  constexpr int kW = 420, kH = 334, kCell = 28;
  panel = addDialogPanel(ui, "colourpicker", kW, kH);
  // The swatches sit in a frameless panel of their own, so the dialog's first button (the
  // one Return presses) is OK.
  const ControlId grid = addControl(ui, panel, ControlKind::Panel, "pnlSwatches", 16, 36,
                                    kSwatchColumns * kCell, kSwatchRows * kCell);
  // A transparent panel, so the swatches look as if they sit on the dialog itself.
  control(ui, grid).transparent = true;
  for (int k = 0; k < kSwatchCount; ++k) {
    const ControlId s =
        addControl(ui, grid, ControlKind::Button, "cmdSwatch" + std::to_string(k),
                   (k % kSwatchColumns) * kCell, (k / kSwatchColumns) * kCell, kCell - 4, kCell - 4);
    control(ui, s).colour = swatchColour(k);
  }
  // The preview starts 12 past the swatches and is kW - cols * 28 - 44 wide. It ends at 420 - 16 =
  // 404 whatever the column count.
  const ControlId preview =
      addControl(ui, panel, ControlKind::Picture, "picColourPreview", 16 + kSwatchColumns * kCell + 12, 36,
                 kW - kSwatchColumns * kCell - 44, kSwatchRows * kCell - 4);
  control(ui, preview).colour = Rgb{0};
  for (int c = 0; c < 3; ++c) {
    const int y = 36 + kSwatchRows * kCell + 12 + 28 * c;
    const std::string name = kChannelNames[c];
    addControl(ui, panel, ControlKind::Label, "lbl" + name, 16, y, 50, 20, name);
    // Each bar spans 70..340, with its number label at 350..404 beside it.
    const ControlId bar = addControl(ui, panel, ControlKind::ScrollBar, "h" + name, 70, y, kW - 150, 20);
    Control& b = control(ui, bar);
    b.minValue = 0;
    b.maxValue = 255;
    addControl(ui, panel, ControlKind::Label, "lbl" + name + "Value", kW - 70, y, 54, 20, "0");
  }
  const int top = kH - kButtonHeight - 16;
  addControl(ui, panel, ControlKind::Button, "cmdColourOK", kW - 2 * kButtonWidth - 26, top, kButtonWidth,
             kButtonHeight, "OK");
  addControl(ui, panel, ControlKind::Button, "cmdColourCancel", kW - kButtonWidth - 16, top, kButtonWidth,
             kButtonHeight, "Cancel");
  for (int k = 0; k < kSwatchCount; ++k) control(ui, need(ui, "cmdSwatch" + std::to_string(k))).hint = "Click to take this colour";
  for (const char* name : kChannelNames)
    control(ui, need(ui, std::string("h") + name)).hint = std::string(name) + ": drag to mix in more or less of it";
  control(ui, need(ui, "picColourPreview")).hint = "The colour as it is now";
  control(ui, need(ui, "cmdColourOK")).hint = "OK: use this colour (Return)";
  control(ui, need(ui, "cmdColourCancel")).hint = "Cancel: keep the colour as it was (Escape)";
  control(ui, panel).caption = "Colour";
  return panel;
}

// Shows colour in the bars, their numbers and the preview.
void showColour(Ui& ui, Rgb colour) {
  const int parts[3] = {redOf(colour), greenOf(colour), blueOf(colour)};
  for (int c = 0; c < 3; ++c) {
    const std::string name = kChannelNames[c];
    setValue(ui, need(ui, "h" + name), parts[c]);
    control(ui, need(ui, "lbl" + name + "Value")).caption = std::to_string(parts[c]);
  }
  control(ui, need(ui, "picColourPreview")).colour = colour;
}

}  // namespace

Rgb swatchColour(int k) {
  const int column = k % kSwatchColumns, row = k / kSwatchColumns;
  if (row == 0) {
    // Row 0 is a grey ramp from 0 in the first column to 255 in the last. Integer division rounds
    // the steps in between down.
    const int v = column * 255 / (kSwatchColumns - 1);
    return rgb(v, v, v);
  }
  // Rows 1..5: eight hues, from dark through full to pale.
  constexpr int kHues[kSwatchColumns] = {0, 30, 60, 120, 180, 240, 270, 300};
  constexpr double kValue[5] = {0.5, 0.75, 1, 1, 1};
  constexpr double kSaturation[5] = {1, 1, 1, 0.55, 0.25};
  // The hues are multiples of 30, so h is a whole number or a half, and f is 0 or 0.5. For
  // example, hue 30 in row 3 (v = 1, s = 1) gives h = 0.5, sector 0, t = 0.5 and p = 0, so
  // rgb(255, 128, 0).
  const double h = kHues[column] / 60.0, v = kValue[row - 1], s = kSaturation[row - 1];
  const int sector = static_cast<int>(h) % 6;
  const double f = h - static_cast<int>(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // These starting values are always overwritten by the switch.
  double r = v, g = t, b = p;
  switch (sector) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    // Only sector 5 (hue 300 and up) reaches here, since h stays below 6.
    default:
      r = v, g = p, b = q;
      break;
  }
  // Rounds half up. Every value lies in 0..1, so each byte lies in 0..255.
  const auto byte = [](double x) { return static_cast<int>(x * 255 + 0.5); };
  return rgb(byte(r), byte(g), byte(b));
}

void openColourChooser(UiContext& game, Rgb initial, std::function<void(Rgb)> onChosen) {
  Ui& ui = game.ui;
  const ControlId panel = colourChooser(ui);
  auto st = std::make_shared<ColourState>();
  // Only the low 24 bits are kept, so the bits above never reach onChosen.
  st->colour = initial & 0xFFFFFF;
  st->onChosen = std::move(onChosen);
  showColour(ui, st->colour);

  for (int k = 0; k < kSwatchCount; ++k)
    control(ui, need(ui, "cmdSwatch" + std::to_string(k))).onClick = [&ui, st, k] {
      st->colour = swatchColour(k);
      showColour(ui, st->colour);
    };
  for (int c = 0; c < 3; ++c)
    control(ui, need(ui, std::string("h") + kChannelNames[c])).onChange = [&ui, st, c](int value) {
      const int shift = 8 * c;
      // Channel c takes bits 8c..8c+7, with Red in the low byte. For example, 0x123456 with Green
      // set to 0xFF becomes 0x12FF56.
      st->colour = (st->colour & ~(Rgb{0xFF} << shift)) | (static_cast<Rgb>(value & 0xFF) << shift);
      showColour(ui, st->colour);
    };
  // Cancel only hides the dialog. onChosen never fires, and the chosen colour is dropped with st.
  const auto cancel = [&ui, panel] { setVisible(ui, panel, false); };
  control(ui, panel).onCancel = cancel;
  control(ui, need(ui, "cmdColourCancel")).onClick = cancel;
  control(ui, need(ui, "cmdColourOK")).onClick = [&ui, panel, st] {
    // The panel is hidden before the choice fires, so onChosen may open the chooser again.
    setVisible(ui, panel, false);
    fire(st->onChosen, st->colour);
  };
  showDialog(ui, panel);
}

}  // namespace fizz
