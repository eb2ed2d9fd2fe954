// What an author expects of an editor beyond placing things: undo and redo of every
// gesture, the unsaved mark, autosave, the editor's keys (Ctrl+Z, Ctrl+Y, Ctrl+S, the
// arrow keys' nudge), the status line, and the save that says what went wrong.
//
// A gesture (a press to its release, a panel action, a commit, Delete, a duplicate, Apply,
// Ctrl+digit) is bracketed by beginGesture / endGesture; nested brackets join the open one.
// beginGesture copies rows 0..highestplatform and 0..highestwire and the header; endGesture
// compares the tables with that copy and keeps, by row index, the before and after records
// of exactly the rows that changed. The world may run during a drag, so the comparison
// looks only at what the simulation never writes (kind, sizes, vectors, numbers the author
// sets, options without the one-frame input tokens, texts, bindings, wire links), plus the
// positions of the rows the gesture moved: those marked with touchRow / touchWire and those
// selected at either end of the gesture.
//
// Undo and redo put whole records back (a row freed by Delete comes back with everything
// it held), so a step must hold every row that the gesture changed: the wire ends that a
// delete freed, the nail lists and `hasattached` marks it rewrote.
//
// "mapedit" and "gameedit" keep a history each. Play-edit's steps touch only the player's
// rows and the stock; they die when the map editor is entered, which removes those rows.
// Loads and New Map forget both.
//
// Invariants: a step holds at least one change; a row appears at most once in a step; the
// bytes counted for each history never exceed byteCap after a step is added (the oldest
// steps go first).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/numeric.h"
#include "level/level.h"
#include "level/loop_state.h"

namespace fizz {
struct EditorContext;
class Host;

// The level header as an edit changes it: LevelInfo without the view position and the
// palette's fixed texts.
struct HeaderRecord {
  std::string name, author;
  int16_t keepstate = 0, difficulty = 1, maxdots = 40;
  std::array<int16_t, 3> timegoal{}, effgoal{}, entsgoal{};
  std::array<Flag, kColorFlags> colorflags{};
  std::array<Rgb, kDotColors> colors{};
  std::array<Flag, kSizeFlags> sizeflags{};
  std::array<int32_t, kPaletteEntries> amt{}, amtleft{};
  bool operator==(const HeaderRecord&) const = default;
};

struct PlatformChange {
  int row = 0;
  Platform before, after;
  PlatformStrings beforeText, afterText;
};
struct WireChange {
  int row = 0;
  Wire before, after;
};
struct HistoryStep {
  std::vector<PlatformChange> platforms;
  std::vector<WireChange> wires;
  bool headerChanged = false;
  HeaderRecord headerBefore, headerAfter;
  size_t bytes = 0;  // what the step holds, for the memory cap
};

struct HistoryTimeline {
  std::deque<HistoryStep> undo;  // oldest first
  std::deque<HistoryStep> redo;  // the next step to redo last
  size_t bytes = 0;              // of both lists
};

// The tables as they stood at beginGesture.
struct GestureSnapshot {
  bool valid = false;            // taken in an edit mode; endGesture compares only then
  Mode mode = Mode::MapEdit;
  std::vector<Platform> platforms;       // rows 0..platformCount-1
  std::vector<PlatformStrings> strings;
  std::vector<Wire> wires;               // rows 0..wireCount-1
  int platformCount = 0, wireCount = 0;
  HeaderRecord header;
  std::vector<uint8_t> movedRow;         // kPlatformRows: positions are compared
  std::vector<uint8_t> movedWire;        // kWireRows
};

constexpr size_t kHistoryBytes = size_t{64} << 20;
constexpr uint32_t kAutosaveInterval = 30000;  // ms of unsaved edits before an autosave
constexpr uint32_t kNoticeTime = 5000;         // ms a notice stays on the status line

struct HistoryState {
  int depth = 0;                       // open beginGesture calls
  GestureSnapshot snapshot;
  std::array<HistoryTimeline, 2> timelines;  // "mapedit", "gameedit"
  size_t byteCap = kHistoryBytes;      // per history
  Mode lastMode = Mode::Menu;          // the mode at the last look (entering "mapedit"
                                       // drops play-edit's history)

  Flag unsaved = kFalse;               // edits since the last load or save
  std::filesystem::path lastFile;      // the author's file last loaded or saved (Ctrl+S);
                                       // empty for the game's own working copies
  uint64_t lastFileStamp = 0;          // textStamp of lastFile's bytes as last loaded or saved
  Flag lastFileStampKnown = kFalse;    // (another program's change asks before Ctrl+S)
  std::function<void()> saveAs;        // the File menu's Save Map dialog (set by the shell)

  Flag autosavePending = kFalse;       // edits since the last autosave, load or save
  Flag autosaveClock = kFalse;         // autosaveSince holds the tick of the first of them
  uint32_t autosaveSince = 0;

  int statusLabel = -1;                // "lblStatus", the status line (set by the shell)
  std::string notice;                  // shown on the status line for kNoticeTime
  Flag noticeClock = kFalse;           // noticeSince holds the tick it was first shown
  uint32_t noticeSince = 0;
};

void beginGesture(EditorContext& game);
void endGesture(EditorContext& game);
// The gesture changed these rows (moved or edited by hand); rows whose kind, size, settings,
// texts or bindings changed are found without a mark.
void touchRow(EditorContext& game, int row);
void touchWire(EditorContext& game, int w);
bool undo(EditorContext& game);
bool redo(EditorContext& game);
// Forgets every step of both histories, and the unsaved mark with them (a load, New Map).
void clearHistory(EditorContext& game);
// Steps waiting in the current edit mode's history.
size_t undoSteps(const EditorContext& game);
size_t redoSteps(const EditorContext& game);

// The editor's keys that arrive as key presses (not polled): undo, redo, save, nudge.
// True when the key was the editor's.
bool editorKeyDown(EditorContext& game, Host& host, std::string_view key, uint8_t modifiers);
// Once per frame: the status line, and the autosave 30 s after unsaved edits in "mapedit".
void autosaveTick(EditorContext& game, Host& host);
// Where autosave writes, and what the map editor restores on its next visit.
std::filesystem::path autosavePath(const EditorContext& game);
// Beside the kept copy: the author's file it stands for and whether it held edits that the
// file lacks, so the next visit offers the same file to Ctrl+S and the same unsaved mark.
std::filesystem::path keptNotePath(const EditorContext& game);
// Writes the kept copy and its note (leaving the map editor, autosave). The level's restore
// values are left alone: only the author's save decides what a reset returns to.
bool keepAuthorsMap(EditorContext& game);
// After the kept copy was loaded: the author's file, the unsaved mark and the file's stamp
// as the note gives them. Without a note the copy counts as unsaved and Ctrl+S asks where.
void restoreKeptNote(EditorContext& game);
// A stamp of a file's bytes (64-bit FNV-1a), the same in every build.
uint64_t textStamp(std::string_view bytes);
// Remembers file's bytes as the author's file now holds them (a load or a save).
void noteLastFileStamp(EditorContext& game, std::string_view bytes);
// Ctrl+S: writes to the author's file; when another program changed that file since it was
// loaded or saved here, only after the author agreed to overwrite it. With no file yet, the
// Save Map dialog.
void saveToLastFile(EditorContext& game);

// Writes the level to file for the author (Save Map, Ctrl+S). On success the file is
// remembered and the unsaved mark cleared, with a warning when the level has no goal box
// or no spout; on failure a message box says so and the mark stays. True when written.
bool saveLevelFile(EditorContext& game, const std::filesystem::path& file);
// Runs then at once, or after the author agreed to drop unsaved edits (New Map, Load Map).
void confirmDiscard(EditorContext& game, std::function<void()> then);
// A line on the status line for a few seconds.
void showNotice(EditorContext& game, std::string text);

}  // namespace fizz
