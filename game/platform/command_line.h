// The game program's command line.
//
//   fizzmarsh                  starts on the logo, then the main menu
//   fizzmarsh LEVEL.physm      starts on that level in play-edit (levels shared as files;
//                              the desktop file hands a double-clicked level over this way)
//   fizzmarsh --help | --version
//
// Parsing needs no window: --help, --version and a bad line end before SDL starts. A bad
// line is one sentence on stderr and exit status 2.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fizz {
struct Game;

struct GameCommandLine {
  enum class Action { Play, Help, Version, Error };
  Action action = Action::Play;
  std::filesystem::path level;  // empty: start on the menu
  std::string error;            // the sentence for stderr when action is Error
};

GameCommandLine parseGameCommandLine(const std::vector<std::string>& args);
std::string gameHelpText();

// Opens a level file given on the command line, once the game has started: the logo is
// skipped, the level is loaded as every other level is and entered in play-edit with its
// full stock, as the campaign and the catalogue open theirs. A level that cannot be read
// leaves the game on the main menu with the game's message saying why.
void openLevelFile(Game& game, const std::filesystem::path& file);

}  // namespace fizz
