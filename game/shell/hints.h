// The hints of the shell's screens: one line for every control a player can point at on the
// main menu and its column, the settings and options panels, the play buttons and the HUD,
// the map editor's menu bar and Level Properties, the task menu, the completion screens,
// the catalogue, the vote and the update panel. The palette's items and tabs and the
// settings rows name their own hints (editor/palette.h, editor/panel.h), as do the dialogs
// (ui/dialogs.h) and the paged list's tiles, which are made later.
//
// A hint says what the control does in the player's words, short and concrete; where the
// answer depends on the game (the speed now, where Menu leads, a task tile's level), the
// control gets a hint that is worked out as it shows.
#pragma once

namespace fizz {
struct Game;

// Gives the screens' controls their hints (once, after buildScreens has made them).
void assignHints(Game& game);

}  // namespace fizz
