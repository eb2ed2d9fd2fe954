// Removing and refunding rows, for every way the editor takes something out of the level
// (Delete, a band delete, a player's object left on a no-build zone, undoing a creation).
#pragma once

#include <string>

namespace fizz {
struct EditorContext;
struct Level;

// The palette's name of what row r stands for: its kind (the kind text of a kind the game
// does not know); a logic box's type is found by the stock's own matching (adjustStock).
std::string stockKind(const Level& level, int r);
// A row carries or holds t: t is `hasattached` exactly while one does.
bool isHeld(const Level& level, int t);

// Frees Platform row `row`: every wire end tied to it (either port) is freed, every object
// that carries it lets go, it leaves every nail's member list, `hasattached` is recomputed
// for what it carried or held, and its row is blanked. With `refund` (play-edit), its
// palette stock is given back first.
void removeObject(EditorContext& game, int row, bool refund);
// Frees wire w: the objects its ends fed are switched off, the wire ends tied to it are
// freed; with `refund`, one "wire" allowance is given back.
void removeWire(EditorContext& game, int w, bool refund);
// After rows were added, removed, resized or moved by hand: draw order, regions, floor line
// and collision grid rebuilt, the static layer invalidated.
void rowsChanged(EditorContext& game);
// True when binding s to t (attach: s carries t; nail: s holds t) would make a row carry or
// hold itself, directly or through what carries it.
bool bindingWouldCycle(const EditorContext& game, int s, int t);

}  // namespace fizz
