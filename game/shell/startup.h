// Start-up and shut-down.
//
// startGame runs once when the window has loaded: it reads the settings, prepares sound,
// fonts and the task list, puts a first burst of 100 dots into the table, enters the main
// menu and leaves the frame loop to start 150 ms later (kStartDelayMs). closeWindow asks
// the loop to end and keeps a copy of the level as "lastmap.tmp" in the user folder;
// exitGame ends at once without it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace fizz {
struct Game;
class Host;
class SettingsStore;

constexpr int kStartDelayMs = 150;

// The settings of the store that start-up reads (drop shadow, frames per second, volumes,
// full screen, block detail, scale, the donation page). A value that is not a number, or
// out of range, reads as its default.
void loadSettings(Game& game, const SettingsStore& store);

// seed: the random generator's seed; the clock's when none is given.
// The store stays the game's for the whole run: settings are written to it as they change.
void startGame(Game& game, Host& host, SettingsStore& store, std::optional<uint64_t> seed = std::nullopt);
// The window is closing: the loop ends after its turn and the level is written to
// "lastmap.tmp". False (with a message on stderr) when that copy could not be written.
bool closeWindow(Game& game);
// The main menu's Exit button: end at once, nothing written.
void exitGame(Game& game);

// The whole text of a file; empty when it is missing or cannot be read.
std::string text2String(const std::filesystem::path& path);

}  // namespace fizz
