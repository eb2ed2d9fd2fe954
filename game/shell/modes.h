// Modes and screens: every screen is a mode of the one window, named by loop.mode. Every
// switch runs prepareMode, which refills the stock unless told not to, asks for a static
// layer rebuild and resets the level; after it the backdrop is painted for the new mode.
//
// Leaving the map editor keeps its level: it is written to levels/mapedit.physm in the
// user folder, with the author's file name and unsaved mark beside it, and the map
// editor's entry restores all three on the next visit.
//
// The map editor's three modes (Map Edit, Game Edit, Game, switched by its Mode menu) keep
// its menu bar; from any of them the menu button goes to the main menu, and Edit and Retry
// return to the edit mode the author tested from (screens.authorMode).
#pragma once

#include "level/loop_state.h"

namespace fizz {
struct Game;

// The common preparation of every mode switch.
void prepareMode(Game& game, bool keepStock);
// Enters the main menu (start-up and goToMenu), with its intro on the first visit.
void enterMenu(Game& game);
// Brings the main menu to the front (the end of the intro).
void showMainMenu(Game& game);
// Back to the main menu.
void goToMenu(Game& game);
// The on-screen menu button (and Escape held in a play mode): back to where the level
// came from.
void pressMenuButton(Game& game);

// Every change of mode passes here (the map editor's level is kept when it is left).
void setMode(Game& game, Mode to);

// The Mode menu's commands and the play buttons.
void modeGame(Game& game);
void modeGameEdit(Game& game);
void modeMapEdit(Game& game);
void pressEdit(Game& game);
void pressFinalize(Game& game);

}  // namespace fizz
