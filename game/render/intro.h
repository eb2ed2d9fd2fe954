// The main menu's intro: the logo over the live menu level while the intro plays.
#pragma once

namespace fizz {
struct RenderContext;

// One quarter-height band of the intro logo, centred on the window, while
// loop.introcountdown is above 0: band 0 until the last 15 frames, then bands 1, 2 and 3
// for five frames each. The band goes through its mask (OR) and then its picture (AND).
void drawIntroLogo(RenderContext& game);

}  // namespace fizz
