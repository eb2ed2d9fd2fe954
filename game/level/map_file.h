// Map files (".physm"): the text format levels are stored in, the writer, the reader and
// New Map.
//
// A map file is 8-bit text. Logically it is a list of lines in three sections (#info,
// #plat, #wire); physically the writer joins the lines with "$&!" so the whole level is one
// line, starting "$&!#info" and ended by CR LF. The reader turns every "$&!" back into a
// line break, so files with real CR LF breaks (or a mix) read the same.
//
// The reader never trusts the file: a row, point or value that does not fit the tables is
// skipped and noted in the LoadReport, and everything else of the file is kept. A file
// that cannot be read changes nothing at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

struct Game;

struct LoadReport {
  bool ok = false;                   // the file was read and loaded
  std::string error;                 // why not, when !ok
  int platformsRead = 0;             // #plat rows taken into the table
  int wiresRead = 0;                 // #wire lines taken into the table
  std::vector<std::string> skipped;  // what was skipped or mended, one line each
};

// Loads the level at path (see the reader's steps in map_file.cpp).
LoadReport loadLevel(Game& game, const std::filesystem::path& path);
// Loads a level from map text as if read from path (path only names the level).
LoadReport loadLevelText(Game& game, std::string_view text, const std::filesystem::path& path);

// The current level as map text; also snapshots count/state/on into their restore values
// for every row it writes, so a reset after saving returns to the saved state.
std::string levelText(Game& game);
// Writes the current level to path through a temporary file; false when it was not written
// (the previous file, if any, is then untouched).
bool writeLevel(Game& game, const std::filesystem::path& path);

// Writes text followed by CR LF, replacing the file or appending to it. False on any error.
bool writeTextFile(const std::filesystem::path& path, std::string_view text, bool replace);

// New Map: an empty level with one spout; in the map editor, the built-in template
// (a spout, a button, a goal box and a wire) written to levels/newmap.physm in the user
// folder and loaded from there.
void newLevel(Game& game);

// The built-in New Map template, as written to newmap.physm.
extern const std::string_view kNewMapTemplate;

}  // namespace fizz
