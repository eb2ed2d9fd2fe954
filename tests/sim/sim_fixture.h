// A tiny level built in code for the collision and field tests: a "game"-mode game with a
// few objects and one dot whose position, previous position and velocity the test sets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "audio/sound_bank.h"
#include "builder.h"
#include "sim/collision_grid.h"
#include "sim/dots.h"

namespace fizz::test {

class SimLevel : public ::testing::Test {
 protected:
  void SetUp() override { freshLevel(); }

  // An empty level of its own, for each case of a table.
  void freshLevel() {
    game = makeGame();
    game->loop.mode = Mode::Game;
    game->level.info.maxdots = 1;
    game->sim.floory = 30000;
    game->audio.logRequests = true;
  }

  // An in-use object of kind at (x, y), size w x h, in the next free row.
  Platform& add(Kind kind, float x, float y, float w, float h) {
    return game->level.platforms[scenes::addRow(*game, kind, x, y, w, h)];
  }
  int rowOf(const Platform& p) const { return static_cast<int>(&p - game->level.platforms.data()); }

  // Dot 0 with default physics and diameter size, moved from (lastx, lasty) to (x, y) at
  // velocity (vx, vy): the state stepDot leaves before it runs the collision pass.
  Dot& dot(float x, float y, float vx = 0, float vy = 0, float size = 10) {
    addDot(*game, x, y, 0);
    Dot& d = game->level.dots[0];
    d.size = size;
    d.vx = vx;
    d.vy = vy;
    d.lastx = x - vx;
    d.lasty = y - vy;
    return d;
  }

  // The names of the sounds asked for since the last call.
  std::vector<std::string> sounds() {
    std::vector<std::string> names;
    for (const SoundRequest& r : takeSoundRequests(*game)) names.push_back(r.name);
    return names;
  }

  std::unique_ptr<Game> game;
};

}  // namespace fizz::test
