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
//
// First-meeting hints: the first time the campaign shows a goal box, a wire, a no-build zone
// or a stock count, and the first time a player places a part in a campaign level, one line
// says what it is ("firsthint", under the HUD's top row, kFirstHintMs each, one after the
// other once the level's card has gone, in play-edit only). Each is shown once for good: a
// key per hint in the settings store's section "Hints", written "1" as the hint shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {
struct Game;
struct Level;

// Gives the screens' controls their hints (once, after buildScreens has made them).
void assignHints(Game& game);

constexpr uint32_t kFirstHintMs = 6000;
constexpr const char* kHintSection = "Hints";

// The first-meeting hint of a store key ("goalbox", "wire", "nobuild", "stock",
// "finalize"), "" for any other.
std::string_view firstHintText(std::string_view key);
// The first-meeting hints a level's tables call for, in the order they are told.
std::vector<std::string> hintsMet(const Level& level);
// Makes the hint line (hidden).
void buildFirstHints(Game& game);
// A campaign level was opened: the hints it calls for and the player has not seen wait
// their turn.
void meetLevel(Game& game);
// Every frame (host ticks `now`): the finalize hint once a part is placed, the next hint
// when the last has had its time, none outside a campaign level's play-edit.
void updateFirstHints(Game& game, uint32_t now);

}  // namespace fizz
