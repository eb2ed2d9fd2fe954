// The shell's screens: the main menu and its alternative column, the settings and options
// panels, the record box, the menu, Finalize and Edit buttons, the heads-up display's
// buttons and volume sliders, and the map editor's menu bar, all built from the toolkit's
// controls (ui/ui.h) once, by buildScreens, and shown or hidden by the mode (layoutWindow).
//
// The window's events reach the game through handleInput: the toolkit sees every event
// first, and a press it takes never reaches the level. While a text box, an open menu or a
// modal has the keyboard, the game's keys do nothing.
//
// Settings the player changes are written to the store at once (writeSetting); every
// write of a frame is also kept in game.settings.writes for the traces.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/host.h"

namespace fizz {
struct Game;

// Makes every control of the shell's screens (once) and lays them out.
void buildScreens(Game& game, Host& host);
// Shows, hides and places the panels for the current mode and window size.
void layoutWindow(Game& game);
// One window event, through the toolkit first.
void handleInput(Game& game, Host& host, const InputEvent& event);

// Writes one setting of the section "Settings" at once.
void writeSetting(Game& game, std::string_view key, std::string_view value);
// Writes one value of any section of the game's store at once (kept for the traces too).
void writeStoreValue(Game& game, std::string_view section, std::string_view key, std::string_view value);
// The options panel's values and the full-screen flag, written as the options panel's
// closing writes them.
void saveSettings(Game& game);

// Full screen on or off (the settings panel's check, F11, Alt+Enter): the window's border
// follows and "fullscreen" is written.
void toggleFullscreen(Game& game, Host& host);
// The picture's enlargement: the "scale" setting, or with Auto (0) the display's dots per
// inch over 96, rounded, 1..3.
int scaleFor(int setting, double dpi);
// The largest enlargement (1..3) that keeps the game's drawing area at 800 x 600 or more in
// a window whose drawing area is w x h pixels; 1 when even that does not fit.
int scaleRoom(int w, int h);
// Why the scale choices above room cannot apply, in one short line naming the smallest of
// them ("2x needs a window of at least 1600x1200"); "" when every choice can.
std::string scaleNote(int room);
// Sets the host's scale from the setting, at most what keeps the game's drawing area at
// 800 x 600 or more, greys the scale choices the window has no room for (the stored choice
// stays as it is) and lays out for the new drawing size.
void applyScale(Game& game, Host& host);
// Shows or hides the options panel (the fourth item of the alternative column).
void toggleOptionsPanel(Game& game);
// The campaign entry of the main menu, of the column's first item and of leaving a level:
// a milestone notice when one is due, else the task menu at once.
void campaignEntry(Game& game);
// The task menu: the main menu hidden, mode "challenges", the remembered task shown.
void showTaskMenu(Game& game);
// A campaign level in play-edit (a tile of the task menu, Next on the summary).
void playCampaignLevel(Game& game, const std::filesystem::path& level);
// The map editor entry: the level kept from the last visit, or a new map.
void enterMapEditor(Game& game);
// The player-level entry: "browser" from the main menu, "pagedlist" from the column.
void enterPlayerLevels(Game& game, bool pagedList);
// The Upload button, once the title and author passed its checks: sends the level in the
// tables to the level server off the window's thread, with a progress line until the answer.
void uploadLevel(Game& game, const std::string& title, const std::string& author);
// Once per loop turn: the upload's answer in a message box when it has come; when the server
// cannot be reached, the offer to open its upload page in the browser.
void pollLevelUpload(Game& game);

// The frame recorder's step (each frame the loop runs).
void recordFrame(Game& game);

// The game's keys are ignored: a text box, an open menu or a modal has the keyboard.
bool gameKeysBlocked(const Game& game);

}  // namespace fizz
