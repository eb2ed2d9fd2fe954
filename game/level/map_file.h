// Map files (".physm"): the text format levels are stored in, the writer, the reader and
// the tables of New Map.
//
// A map file is 8-bit text. Logically it is a list of lines in three sections (#info,
// #plat, #wire); physically the writer joins the lines with "$&!" so the whole level is one
// line, starting "$&!#info" and ended by CR LF. The reader turns every "$&!" back into a
// line break, so files with real CR LF breaks (or a mix) read the same.
//
// The reader never trusts the file: a row, point or value that does not fit the tables is
// skipped and noted in the LoadReport, and everything else of the file is kept. A file
// that cannot be read changes nothing at all.
//
// This is the level's part of a load only. The game's load command (loadLevel in
// shell/level_commands.h) reads the file, clears what the rest of the game kept of the old
// level, reads the text through readLevelText and then rebuilds the indexes, resets the
// level and finds its campaign place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

struct LevelContext;

struct LoadReport {
  bool ok = false;                   // the file was read and loaded
  std::string error;                 // why not, when !ok
  int platformsRead = 0;             // #plat rows taken into the table
  int wiresRead = 0;                 // #wire lines taken into the table
  std::vector<std::string> skipped;  // what was skipped or mended, one line each
  std::vector<std::string> goals;    // what is wrong with the level's goals (goalProblems)
};

// The whole content of a map file, or nothing with error saying why.
std::optional<std::string> readMapFile(const std::filesystem::path& path, std::string& error);
// Clears the tables and the header to a fresh level's and reads the map text into them.
LoadReport readLevelText(LevelContext& game, std::string_view text);

// How a level is written. A save snapshots count/state/on into their restore values for
// every row it writes, so a reset after saving returns to the saved state; a copy the game
// keeps for itself (the autosave) changes nothing of the level. The cleaners, when given,
// take out of a label's caption, the title and the author whatever would split or cut their
// line; they are the editor's rules (cleanCaption, cleanLevelText in editor/properties.h),
// which the editor and the shell pass in: this layer cannot name them.
// playersParts writes the rows and wires the player placed instead of the level's own: a
// solution, the form in which the player's parts are kept and added back (editor/solution.h).
struct WriteRules {
  bool snapshot = true;
  std::string (*caption)(std::string_view) = nullptr;
  std::string (*title)(std::string_view) = nullptr;  // the title and the author
  bool playersParts = false;
};
// The current level as map text, options without the one-frame input tokens (savedOptions).
std::string levelText(LevelContext& game, const WriteRules& rules = {});
// Writes the current level to path through a temporary file; false when it was not written
// (the previous file, if any, is then untouched).
bool writeLevel(LevelContext& game, const std::filesystem::path& path, const WriteRules& rules = {});

// A row's options as a file keeps them: without "*^True" and "*^False", the inputs a logic
// box received this frame, which would otherwise fire again on the first frame after a load.
std::string savedOptions(std::string_view options);

// Writes text followed by CR LF, replacing the file or appending to it. False on any error.
bool writeTextFile(const std::filesystem::path& path, std::string_view text, bool replace);

// New Map's tables, in two steps around the mode preparation (newLevel in
// shell/level_commands.h): every row freed and the header blanked; then no allowances, one
// spout in row 0 and the view at the origin.
void emptyLevel(LevelContext& game);
void placeNewLevelSpout(LevelContext& game);

// The built-in New Map template, as written to newmap.physm.
extern const std::string_view kNewMapTemplate;

}  // namespace fizz
