// assetgen: writes every picture and sound the game loads into one folder at build time.
// Each kind of asset has its own generator in its own file; main.cpp runs them in turn.
#pragma once

#include <filesystem>

namespace fizz::gen {

// Every sound file of the sound bank's slot table and the music tracks ("menu.wav",
// "p8.wav" .. "p12.wav"). False (with a message on stderr) when a file could not be
// written or a slot's file has no generator.
bool generateSounds(const std::filesystem::path& folder);

// The music tracks ("menu.wav", "p8.wav" .. "p12.wav"), one at a time (generateSounds
// runs them beside the short sounds).
int musicTrackCount();
bool writeMusicTrack(const std::filesystem::path& folder, int track);

// The application icon under folder as an icon theme lays it out:
// "hicolor/NxN/apps/net.fizzmarsh.Fizzmarsh.png" for N = 32, 48, 64, 128, 256, 512 and
// "hicolor/scalable/apps/net.fizzmarsh.Fizzmarsh.svg". False (with a message on stderr) when
// a file could not be written.
bool generateIcons(const std::filesystem::path& folder);

}  // namespace fizz::gen
