#include "shell/frame_loop.h"

#include "game.h"

namespace fizz {

void setSpeed(Game& game, int n) {
  if (n < -1 || n > 2) return;
  if (game.loop.speed != -1) game.loop.savedspeed = game.loop.speed;
  game.loop.speed = static_cast<int16_t>(n);
}

}  // namespace fizz
