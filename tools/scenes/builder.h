// Placing rows by hand: the level builders of scenes, tests and benchmarks use these so a
// row placed in code looks like one read from a file (in use, fresh, default numbers). Rows
// are placed by the level's own placeRow (level/level.h), as the game's create functions do.
#pragma once

#include <algorithm>
#include <memory>

#include "game.h"

namespace fizz::scenes {

// An empty "game"-mode level in a width x height window, its generators seeded with 1.
inline std::unique_ptr<Game> playField(int width, int height) {
  auto game = std::make_unique<Game>();
  seedGenerators(*game, 1);
  game->loop.mode = Mode::Game;
  game->view.drawwidth = width;
  game->view.drawheight = height;
  game->view.screenheight = height;
  return game;
}

// Fills Platform row `row` as a fresh object of `kind` with its box at (x, y, w, h).
inline Platform& placeRow(Game& game, int row, Kind kind, float x, float y, float w, float h,
                          const char* options = "") {
  Platform& p = fizz::placeRow(game.level, row, kind, x, y, w, h);
  setOptions(game.level, row, options);
  return p;
}

// Places an object in the first free row.
inline int addRow(Game& game, Kind kind, float x, float y, float w, float h, const char* options = "") {
  int row = 0;
  while (game.level.platforms[row].inuse) ++row;
  placeRow(game, row, kind, x, y, w, h, options);
  return row;
}

// Fills Wire row `row` with two points tied to the link codes `from` (end 0) and `to` (end 1).
inline Wire& placeWire(Game& game, int row, int from, int to, float x0 = 10, float y0 = 10, float x1 = 20,
                       float y1 = 20) {
  Wire& w = game.level.wires[row];
  w = Wire{};
  w.inuse = kTrue;
  w.px.fill(-1);
  w.py.fill(-1);
  w.ptlink.fill(kLinkNone);
  w.px[0] = w.lastpx[0] = x0;
  w.py[0] = w.lastpy[0] = y0;
  w.px[1] = w.lastpx[1] = x1;
  w.py[1] = w.lastpy[1] = y1;
  w.ptlink[0] = static_cast<int16_t>(from);
  w.ptlink[1] = static_cast<int16_t>(to);
  w.lastpoint = 1;
  game.level.highestwire = std::max<int16_t>(game.level.highestwire, static_cast<int16_t>(row));
  return w;
}

}  // namespace fizz::scenes
