#include "scenes.h"

#include "builder.h"

#include <algorithm>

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
  buildDrawOrder(*game);
  game->sim.floory = 32767;
  return game;
}

namespace {

struct Builder {
  Game& game;
  int place(int row, Kind kind, float x, float y, float w, float h, const char* options = "") {
    placeRow(game, row, kind, x, y, w, h, options);
    return row;
  }
  int wire(int row, int from, int to) {
    placeWire(game, row, from, to);
    return row;
  }
};

}  // namespace

std::unique_ptr<Game> machineYard() {
  auto game = std::make_unique<Game>();
  game->rng.seed(1);
  game->loop.mode = "game";
  Builder b{*game};
  Level& level = game->level;
  b.place(0, Kind::Spout, 150, 40, 10, 10);
  b.place(1, Kind::Spout, 650, 40, 10, 10);
  level.platforms[1].dx = -20;
  b.place(2, Kind::Button, 100, 400, 120, 30);
  b.place(3, Kind::Button, 600, 400, 120, 30);
  level.platforms[2].power = level.platforms[3].power = 3;
  b.place(4, Kind::LogicBox, 300, 300, 61, 11, "*and");
  b.place(5, Kind::LogicBox, 400, 300, 61, 11, "*timer");
  level.platforms[5].power = 20;
  level.platforms[5].param = 15;
  b.place(6, Kind::LogicBox, 500, 300, 61, 11, "*counter");
  level.platforms[6].power = 3;
  b.place(7, Kind::Hydraulic, 300, 500, 10, 10);
  level.platforms[7].dx = 150;
  level.platforms[7].dy = -40;
  b.place(8, Kind::Nail, 300, 520, 10, 10);
  b.place(9, Kind::Solid, 280, 520, 80, 20);
  b.place(10, Kind::Ice, 360, 520, 60, 20);
  level.platforms[8].text = ",9,,10,";
  level.platforms[7].attachedto = 8;
  level.platforms[8].hasattached = level.platforms[9].hasattached = level.platforms[10].hasattached = kTrue;
  b.place(11, Kind::CircleHydraulic, 600, 550, 10, 10);
  level.platforms[11].dx = 80;
  level.platforms[11].power = 150;
  b.place(12, Kind::Trampoline, 560, 540, 60, 20);
  level.platforms[11].attachedto = 12;
  level.platforms[12].hasattached = kTrue;
  b.place(13, Kind::InArea, 0, 300, 800, 60, "*pulse");
  level.platforms[13].power = 2;
  b.place(14, Kind::Conveyor, 50, 650, 300, 20, "*clockwise");
  b.place(15, Kind::Fan, 700, 650, 10, 10);
  b.place(16, Kind::LogicBox, 700, 200, 20, 20, "*goal");
  b.wire(0, 2, 4);                    // button -> and
  b.wire(1, 3, 4);                    // button -> and
  b.wire(2, kLinkSecondPort + 4, 5);  // and -> timer
  b.wire(3, kLinkSecondPort + 5, 7);  // timer -> piston
  b.wire(4, 13, 6);                   // in-area -> counter
  b.wire(5, kLinkSecondPort + 6, kLinkNone);
  b.wire(6, kLinkWireEnd1 + 5, 11);   // chained on to the arm
  b.wire(7, kLinkSecondPort + 5, 14); // timer -> conveyor
  b.wire(8, 13, 15);                  // in-area -> fan
  level.info.maxdots = 400;
  level.info.sizeflags = {kTrue, kTrue, kFalse, kFalse, kFalse, kFalse};
  buildDrawOrder(*game);
  for (int i = 0; i < 400; ++i) {
    addDot(*game, 0, 0, i);
    level.dots[i].fresh = kTrue;
    level.dots[i].pop = static_cast<int16_t>(1 + i % 30);
  }
  return game;
}

}  // namespace fizz::scenes
