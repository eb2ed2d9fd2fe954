// Where the updater fetches from: the level server's base address, found as the game finds
// it (the setting "server" in section [Fizzmarsh\Settings] of the game's settings file,
// overridden by FIZZMARSH_SERVER), read here by a small reader of its own since the
// updater shares no code with the game.
#pragma once

#include <filesystem>
#include <string>

namespace fizzupdate {

constexpr const char* kDefaultServer = "http://levels.fizzmarsh.net/";

// $XDG_CONFIG_HOME/fizzmarsh/settings.ini, or ~/.config/fizzmarsh/settings.ini.
std::filesystem::path settingsFile();

// The "server" value of the settings file ("" when missing or unreadable).
std::string serverSetting(const std::filesystem::path& file);

// The base address, ending in "/": the environment's, else the setting's, else the
// default; an address that is not http(s) or holds a blank or line break is not used.
std::string serverAddress(const std::string& setting, const char* environment);

}  // namespace fizzupdate
