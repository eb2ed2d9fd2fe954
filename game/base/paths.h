// Where the game's files live.
//
//   app folder   the assets: gfx/, levels/, the fonts, version.txt. Read-only at run time.
//                Beside the program when they are there (the build folder, the portable
//                game folder), else in ../share/fizzmarsh from the program's folder (a
//                system install: bin/fizzmarsh and share/fizzmarsh/).
//   user folder  everything the game writes: saves/, temp/, record/, lastmap.tmp,
//                levels/newmap.physm. $FIZZMARSH_USER_DIR, else $XDG_DATA_HOME/fizzmarsh,
//                else ~/.local/share/fizzmarsh. Created on demand.
//   config file  the settings store: $XDG_CONFIG_HOME/fizzmarsh/settings.ini, else
//                ~/.config/fizzmarsh/settings.ini.
// The game's rules name files as relative paths with "\" separators ("\levels\newmap.physm");
// gamePath turns such a name into a path below a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fizz {

std::filesystem::path appFolder();
// The app folder of a program that lives in programFolder: programFolder itself when it
// holds the pictures folder "gfx", else programFolder/../share/fizzmarsh when that does,
// else programFolder (whose missing files are then what the game reports).
std::filesystem::path assetFolderFor(const std::filesystem::path& programFolder);
std::filesystem::path userFolder();
std::filesystem::path settingsFile();

// folder + a "\"-separated relative name.
std::filesystem::path gamePath(const std::filesystem::path& folder, std::string_view name);

// Creates the folder that will hold file; false when it cannot be made.
bool ensureParentFolder(const std::filesystem::path& file);

// The whole content of a file; nothing when it is missing, a folder, or cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& file);

// Writes bytes to a temporary name beside file and renames it into place, so a failed
// write never leaves half a file or destroys the previous one. False on any error.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace fizz
