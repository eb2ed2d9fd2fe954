// The news line and the update check, once per run as the frame loop starts.
//
// The server's "onversion.txt" holds the newest version number; when it is above this
// build's (kGameVersion), the update panel ("update": "txtupd" with the server's
// "updinfo.txt", "cmdUpdate", the close mark "lblUpdClose") comes to the front. The main
// menu's ticker shows "news.txt", or the home address when the server cannot be reached
// or the developer setting is on. A version text that is no number ends the check with an
// empty ticker. The requests run off the window's thread: the first frame never waits, and
// the answers show when they come (pollOnline, every loop turn).
#pragma once

#include <string>
#include <string_view>

namespace fizz {
struct OnlineContext;

// The base address: FIZZMARSH_SERVER when set, else the setting, else the default; with a
// trailing "/". An address that is no http address gives the default.
std::string serverAddress(std::string_view setting, const char* environment);

// Makes the update panel (hidden).
void buildUpdatePanel(OnlineContext& game);
// The update panel, when shown, goes back in front of every other control (the layout and
// the main menu's coming forward call this: the offer is never covered).
void keepUpdatePanelInFront(OnlineContext& game);
// Starts the check. With the developer setting on it runs only while Ctrl and F11 are
// held (ctrlF11); otherwise it ends at once with an empty ticker.
void checkNewsAndVersion(OnlineContext& game, bool developer, bool ctrlF11);
// Collects a finished request and takes the check's next step.
void pollOnline(OnlineContext& game);
// The version text names a newer version than this build (a number above kGameVersion);
// nothing when it is no number.
bool isNewerVersion(std::string_view text, bool& isNumber);

}  // namespace fizz
