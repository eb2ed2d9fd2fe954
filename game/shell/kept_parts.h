// The player's parts kept per level: leaving a campaign or player level (the menu button,
// Escape, the summary's Menu and Next, closing the window) keeps the objects and wires the
// player placed in a small file beside the level's record in "saves", and opening the level
// again offers them back ("keptparts": Restore your last parts? Yes / No).
//
// The file is a solution (editor/solution.h), written as the game writes maps, through a
// temporary file. Its name is the level's record name with ".parts" for ".sav", so it comes
// from the level's identity (a campaign level's place below "levels", a catalogue level's
// checked name) and never from text that could lead out of the saves folder; a level with
// no record keeps no parts, and neither does the map editor's level.
//
// Leaving with no parts placed removes the file, unless the player left its parts unused
// (No, or no answer yet): those stay until the player leaves with other parts. Yes adds the
// parts as fizzsim's --solution does, on the same stock rules; parts the level no longer
// takes are refused whole, with a message, and the level starts empty.
#pragma once

#include <filesystem>

namespace fizz {
struct Game;

// The kept-parts file of the level in the tables; empty when it keeps none.
std::filesystem::path keptPartsFile(const Game& game);
// The player leaves the level being played: its parts are kept (or the file removed).
// False when the file could not be written.
bool keepPlayersParts(Game& game);
// The level was just opened for play: the offer, when parts were kept for it.
void offerKeptParts(Game& game);
// Makes the offer's panel (hidden).
void buildKeptPartsPanel(Game& game);

}  // namespace fizz
