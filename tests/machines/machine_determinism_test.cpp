// A machine-heavy level run twice with one seed ends in the same tables.
#include <gtest/gtest.h>

#include "level/table_hash.h"
#include "scenes.h"
#include "shell/frame_loop.h"
#include "shell/fake_host.h"

namespace fizz {
namespace {

uint64_t hashAfter(uint64_t seed, int frames, int* pistonMoves = nullptr) {
  auto game = scenes::machineYard();
  game->rng.seed(seed);
  FakeHost host;
  float lastx = game->level.platforms[9].x;
  for (int k = 0; k < frames; ++k) {
    runFrame(*game, host, k % 100 == 0);
    if (pistonMoves && game->level.platforms[9].x != lastx) ++*pistonMoves;
    lastx = game->level.platforms[9].x;
  }
  return hashTables(*game);
}

TEST(MachineDeterminism, SameSeedSameTablesAfter2000Frames) {
  int moves = 0;
  const uint64_t a = hashAfter(11, 2000, &moves);
  EXPECT_EQ(hashAfter(11, 2000), a);
  EXPECT_GT(moves, 0);  // the nailed group rode the piston
}

}  // namespace
}  // namespace fizz
