// The game's level commands: a level enters memory only through loadLevel, which every
// path that opens a level takes (the campaign, the File menu, the catalogue, start-up).
//
// loadLevel, in order:
//   1. the file is read whole; one that cannot be read changes nothing and says why;
//   2. what the game kept of the old level is dropped: the speed back to normal, the
//      selection, the tool in hand, the level-complete state and its panels, the scores,
//      the catalogue identity, the sounds still playing;
//   3. the campaign place: the map's path, its saved record, its level number and task;
//   4. the tables are cleared and the text read into them (level/map_file.h);
//   5. the indexes are rebuilt (draw order, floor line, collision grid), the level is
//      reset and the screens laid out.
// newLevel: an empty level with one spout; in the map editor, the built-in template.
// newMap is the File menu's New Map: in the map editor the template is written to
// levels/newmap.physm in the user folder and loaded from there (nothing else writes it).
#pragma once

#include <filesystem>
#include <string_view>

#include "level/map_file.h"

namespace fizz {
struct Game;

LoadReport loadLevel(Game& game, const std::filesystem::path& path);
// Loads a level from map text as if read from path (path only names the level).
LoadReport loadLevelText(Game& game, std::string_view text, const std::filesystem::path& path);
void newLevel(Game& game);
void newMap(Game& game);

// What every load and every mode switch forgets: the selection and the pick tools, the
// tool waiting to be placed, and the level-complete state with its panels.
void resetPlayState(Game& game);

}  // namespace fizz
