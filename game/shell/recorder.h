// The frame recorder: while "RECORD" is checked, every frame is saved as a numbered bitmap.
#pragma once

namespace fizz {
struct Game;

void recordFrame(Game& game);

}  // namespace fizz
