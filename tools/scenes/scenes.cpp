#include "scenes.h"

#include "level/level.h"
#include "render/draw_order.h"
#include "sim/dots.h"

namespace fizz::scenes {

std::unique_ptr<Game> freeFall(int dots, int width, int height) {
  auto game = std::make_unique<Game>();
  game->rng.seed(1);
  game->loop.mode = "game";
  game->render.drawwidth = width;
  game->render.drawheight = height;
  game->render.screenheight = height;
  Level& level = game->level;
  for (int s = 0; s < 8; ++s) {
    Platform& p = level.platforms[s];
    p.inuse = kTrue;
    p.kind = Kind::Spout;
    p.x = static_cast<float>(width * (s + 1) / 9);
    p.y = -2000;
    p.w = p.h = 10;
    p.dx = 0;
    p.dy = 150;  // launched downwards at 15: fast from the first frame
    level.highestplatform = static_cast<int16_t>(s);
  }
  level.info.maxdots = static_cast<int16_t>(dots);
  level.info.sizeflags = {kTrue, kTrue, kTrue, kTrue, kTrue, kTrue};
  for (int i = 0; i < dots; ++i) {
    addDot(*game, 0, 0, i);
    level.dots[i].fresh = kTrue;
    spawnDot(*game, i);
    // Spread the dots down the fall so that the window shows them all along it.
    level.dots[i].y = static_cast<float>(-2000 + (i * 7919) % (2000 + height));
    level.dots[i].lasty = level.dots[i].y - 15;
  }
  BuildDrawOrder(*game);
  game->sim.floory = 32767;
  return game;
}

}  // namespace fizz::scenes
