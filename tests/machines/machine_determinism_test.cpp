// A machine-heavy level replays exactly: one seed, one result, whatever the sound does and
// however the core was built.
#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "level/table_hash.h"
#include "scenes.h"
#include "shell/fake_host.h"
#include "shell/frame_loop.h"

namespace fizz {
namespace {

enum class Sound { Played, Muted, NoBank };

struct YardRun {
  uint64_t hash = 0;
  int pistonMoves = 0;
  int played = 0;  // sounds the bank played
};

YardRun runYard(uint64_t seed, int frames, Sound sound) {
  auto game = scenes::machineYard();
  seedGenerators(*game, seed);
  FakeHost host;
  test::TempDir dir;
  game->audio.logRequests = true;
  if (sound != Sound::NoBank) test::openSilentSoundBank(*game, dir.path(), host.sounds);
  if (sound == Sound::Muted) game->audio.soundvolume = 0;
  YardRun run;
  float lastx = game->level.platforms[9].x;
  for (int k = 0; k < frames; ++k) {
    runFrame(*game, host, k % 100 == 0);
    host.sounds.advance(0.015);
    if (game->level.platforms[9].x != lastx) ++run.pistonMoves;
    lastx = game->level.platforms[9].x;
    for (const SoundRequest& r : takeSoundRequests(*game)) run.played += r.played;
  }
  run.hash = hashTables(*game);
  return run;
}

TEST(MachineDeterminism, SameSeedSameTablesAfter2000Frames) {
  const YardRun a = runYard(11, 2000, Sound::Played);
  EXPECT_EQ(runYard(11, 2000, Sound::Played).hash, a.hash);
  EXPECT_NE(runYard(12, 2000, Sound::Played).hash, a.hash);
  EXPECT_GT(a.pistonMoves, 0);  // the nailed group rode the piston
}

// Sounds choose their slots and pitches on their own generator: playing them, muting them
// or having no sound bank at all leaves the world's tables exactly as they are.
TEST(MachineDeterminism, TheSoundSettingDoesNotChangeTheTables) {
  const YardRun played = runYard(5, 1500, Sound::Played);
  const YardRun muted = runYard(5, 1500, Sound::Muted);
  const YardRun none = runYard(5, 1500, Sound::NoBank);
  EXPECT_GT(played.played, 100);  // hits, fills, pistons, fans and belts were heard
  EXPECT_EQ(muted.played, 0);
  EXPECT_EQ(none.played, 0);
  EXPECT_EQ(muted.hash, played.hash);
  EXPECT_EQ(none.hash, played.hash);
}

// The canonical run's tables, fixed here: a change of floating-point behaviour between
// build types (Debug, Release, the sanitizers) or compilers shows as a different hash.
// When a rule change alters the run on purpose, the new value goes here with it.
TEST(MachineDeterminism, CanonicalYardRunHashesAsRecorded) {
  EXPECT_EQ(runYard(11, 2000, Sound::Played).hash, 0x245b928c324b7ca4ull);
}

}  // namespace
}  // namespace fizz
