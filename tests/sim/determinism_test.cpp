// One seed, one level, one result: the tables after many frames hash the same every run.
#include <gtest/gtest.h>

#include "level/table_hash.h"
#include "scenes.h"
#include "shell/frame_loop.h"
#include "shell/fake_host.h"

namespace fizz {
namespace {

uint64_t hashAfter(uint64_t seed, int frames) {
  auto game = scenes::freeFall(400, 640, 480);
  seedGenerators(*game, seed);
  game->sim.floory = 600;  // dots respawn often, drawing on the generator
  FakeHost host;
  for (int k = 0; k < frames; ++k) runFrame(*game, host, k % 50 == 0);
  return hashTables(*game);
}

TEST(Determinism, SameSeedSameTablesAfterManyFrames) {
  const uint64_t a = hashAfter(7, 600);
  EXPECT_EQ(hashAfter(7, 600), a);
  EXPECT_NE(hashAfter(8, 600), a);
}

}  // namespace
}  // namespace fizz
