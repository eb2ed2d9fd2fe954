// Installing: the new game folder is built beside the old one and swapped in at once.
//
// Everything the updater writes lives in its work folder, a hidden sibling of the game
// folder on the same file system ("<parent>/.<game>.update"): the download ("upd.zip"),
// the unpacked archive ("new") and the new game folder ("game"), made as a copy of the
// old folder with the archive's game folder laid over it, so files the archive lacks (the
// player's levels, saves and records) stay. One renameat2(RENAME_EXCHANGE) swaps the
// two folders; the old one is removed only after the swap. Killed at any moment, the game
// folder is entirely the old version or entirely the new one, and whatever a killed run
// left in the work folder is cleared by the next run before it does anything else.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace fizzupdate {

struct InstallLayout {
  std::filesystem::path game;      // the game folder, its real path
  std::filesystem::path work;      // <parent>/.<name>.update
  std::filesystem::path download;  // work/upd.zip
  std::filesystem::path unpacked;  // work/new
  std::filesystem::path staged;    // work/game
};

InstallLayout layoutFor(const std::filesystem::path& gameFolder);

// What the portable game folder must hold to be updated here; "" when it is all there,
// else the missing file's name.
std::string missingFromGameFolder(const std::filesystem::path& game);

// A game folder that the system's package manager owns (under /usr) or that this user
// cannot change (the folder or the one that holds it is not writable).
bool packageManaged(const std::filesystem::path& game);

// Removes a tree, making its folders writable first; false when something stayed.
bool removeTree(const std::filesystem::path& path);

// Holds an exclusive lock on the folder that holds the game folder for the whole run, so
// two updaters never share a work folder. False when another holds it.
bool lockGameParent(const std::filesystem::path& game);

// Copies the game folder into `staged` (folders, files with their modes and times, links
// as links) and lays `newGame` over it, moving each file in. `afterStep` runs after every
// file. On failure `error` says why and nothing outside the work folder has changed.
bool stageNewGame(const InstallLayout& layout, const std::filesystem::path& newGame,
                  const std::function<void()>& afterStep, std::string& error);

// Flushes the staged folder to disk and swaps it with the game folder in one step.
bool swapInNewGame(const InstallLayout& layout, std::string& error);

}  // namespace fizzupdate
