// The player-level screens: the catalogue ("browser", mode "usermade"), the vote panel
// ("vote") offered when the player leaves a catalogue level, and the paged list
// ("pagedlist") of the alternative menu column.
//
// Every request goes through the online state's one request line (askServer/takeAnswer)
// with the asker Asker::Screens, off the window's thread; runBrowser collects the answer
// on a later loop turn. One request of the screens runs at a time: while it runs the
// screen shows "Loading..." and every online command (tiles, paging, filters, votes,
// Load) is ignored, so nothing is asked twice and no answer reaches a screen that moved on.
//
// The catalogue is read once per run (catalogueloaded); its filters, sort and page survive
// returning to it. A downloaded level is written to "temp/map.physm" in the user folder
// through a temporary file: a failed download leaves the file there as it was and the
// player on the screen with a message. A catalogue level keeps its record in "saves" under
// its name in the catalogue.
//
// The screens keep to the online subsystem: opening a downloaded level, reading a record
// by name and the settings store are the shell's, reached through OnlineState's hooks.
//
// Votes are remembered in the settings store under "Fizzmarsh", sections "UserCreatedVV"
// (fun) and "UserCreatedHH" (difficulty), keyed by the level's identity: asked once per
// level, remembered even when the submission fails.
#pragma once

#include <cstdint>
#include <string>

namespace fizz {
struct OnlineContext;

// Makes the catalogue, the vote panel and the paged list (hidden).
void buildBrowser(OnlineContext& game);

// The catalogue screen: read first when it was not read in this run.
void openCatalogue(OnlineContext& game);
// Back to the catalogue from a level: no online level, mode "usermade", the menu button
// shown, the current page.
void returnToCatalogue(OnlineContext& game);
// Shows page pageoffset of the current order.
void showCataloguePage(OnlineContext& game);
// The tile of slot k was clicked: downloads and opens its level.
void openCatalogueLevel(OnlineContext& game, int slot);

// The player left an online level for the menu: the vote panel, or the catalogue.
void offerVote(OnlineContext& game);
// The vote panel is shown.
bool voteShown(const OnlineContext& game);
// The pointer moved (window pixels): the star rows follow it.
void votePointer(OnlineContext& game, int x, int y);

// The paged list: page listpage, its page count first.
void refreshPagedList(OnlineContext& game);

// Each loop turn: the answer of the screens' request, and the vote timer on the loop's clock.
void runBrowser(OnlineContext& game, uint32_t now);

// A request of the screens is in flight: the screens wait and ignore online commands.
bool browserWaiting(const OnlineContext& game);

}  // namespace fizz
