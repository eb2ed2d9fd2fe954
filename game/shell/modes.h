// Modes and screens: every screen is a mode of the one window, named by loop.mode. Every
// switch runs prepareMode, which refills the stock unless told not to, asks for a static
// layer rebuild and resets the level.
#pragma once

namespace fizz {
struct Game;

// Places the window's panels for the current mode and size.
void layoutWindow(Game& game);
// The common preparation of every mode switch.
void prepareMode(Game& game, bool keepStock);
// Enters the main menu (start-up), with its intro.
void enterMenu(Game& game);
// Brings the main menu to the front (the end of the intro).
void showMainMenu(Game& game);
// Presses the on-screen menu button, if it is shown (the Escape key).
void pressMenuButton(Game& game);

}  // namespace fizz
