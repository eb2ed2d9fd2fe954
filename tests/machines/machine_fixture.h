// A tiny level built in code for the machine tests: rows and wires placed by hand, frames
// run through the real frame loop with dots switched off, and a sound bank of short
// silent sounds on a recording device so requests show their slots and rates.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../support/test_support.h"
#include "audio/recording_device.h"
#include "audio/sound_bank.h"
#include "audio/wave.h"
#include "builder.h"
#include "level/draw_order.h"
#include "shell/frame_loop.h"
#include "shell/fake_host.h"

namespace fizz::test {

class MachineLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    game->loop.mode = Mode::Game;
    game->level.info.maxdots = 0;  // no dots: only the machines move
    game->loop.settlecount = 0;
    game->audio.logRequests = true;
  }

  int place(int row, Kind kind, float x = 0, float y = 0, float w = 20, float h = 20) {
    Platform& p = scenes::placeRow(*game, row, kind, x, y, w, h);
    p.fresh = kFalse;
    if (kind == Kind::Button) p.power = 10;
    buildDrawOrder(game->level);
    return row;
  }
  int logic(int row, const char* options, float x = 0) {
    place(row, Kind::LogicBox, x, 0, 61, 11);
    setOptions(game->level, row, options);
    return row;
  }
  // A wire from link `from` (end 0) to link `to` (end 1).
  int wire(int row, int from, int to) {
    scenes::placeWire(*game, row, from, to, 1, 1, 2, 2);
    return row;
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) runFrame(*game, host, false);
  }
  Platform& row(int i) { return game->level.platforms[i]; }
  Wire& wireRow(int w) { return game->level.wires[w]; }

  // Every bank slot gets a short silent sound, so requests are played and logged in full.
  void openSilentBank() { test::openSilentSoundBank(*game, dir.path(), device); }
  std::vector<SoundRequest> sounds(std::string_view name) {
    std::vector<SoundRequest> out;
    for (auto& r : takeSoundRequests(*game))
      if (r.name == name) out.push_back(r);
    return out;
  }

  TempDir dir;
  std::unique_ptr<Game> game = makeGame();
  FakeHost host;
  RecordingSoundDevice device;
};

}  // namespace fizz::test
