#include "collision_scenes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "builder.h"
#include "level/level.h"
#include "sim/dots.h"
#include "sim/level_index.h"

namespace fizz::scenes {

namespace {

constexpr Kind kMaterials[] = {Kind::Solid, Kind::Ice, Kind::Trampoline, Kind::Conveyor, Kind::Button};
constexpr float kSpoutY = -20;
constexpr int kTowers = 5;
constexpr int kBlocksPerTower = kSceneBlocks / kTowers;
constexpr double kTowerWidth = 200;
constexpr double kLaneWidth = (kCollisionWidth - kTowers * kTowerWidth) / (kTowers + 1);
constexpr float kTowerTop = 150;

double towerLeft(int t) { return kLaneWidth + t * (kTowerWidth + kLaneWidth); }
double laneCentre(int k) { return kLaneWidth / 2 + k * (kTowerWidth + kLaneWidth); }

std::unique_ptr<Game> emptyWorld(int dots) {
  auto game = playField(kCollisionWidth, kCollisionHeight);
  LevelInfo& info = game->level.info;
  info.maxdots = static_cast<int16_t>(std::clamp(dots, 0, kDotRows));
  info.sizeflags = {kTrue, kTrue, kTrue, kTrue, kTrue, kTrue};
  return game;
}

// The 300 blocks of "rain" and "pile", laid out by their own generator so that both scenes
// get exactly the same ones: five towers of 60 blocks between six open lanes. Each tower is
// stacked 15 units a block from y = 150 down, centred, widest on top, so that its only
// upward face is its top (a "solid" block); every ledge below faces down.
void addTowers(Game& game) {
  Rng layout(20240611);
  for (int t = 0; t < kTowers; ++t) {
    std::vector<float> widths;
    for (int k = 0; k < kBlocksPerTower; ++k)
      widths.push_back(static_cast<float>(20 + floorInt(layout.rnd() * 181)));
    std::sort(widths.begin(), widths.end(), std::greater<>());
    for (int k = 0; k < kBlocksPerTower; ++k) {
      const float w = widths[k];
      const float h = static_cast<float>(10 + floorInt(layout.rnd() * 31));
      const Kind kind = k == 0 ? Kind::Solid : kMaterials[(t + k) % 5];
      const double left = towerLeft(t) + (kTowerWidth - w) / 2;
      const int row = addRow(game, kind, static_cast<float>(left), static_cast<float>(kTowerTop + 15 * k), w, h);
      if (kind == Kind::Conveyor && layout.rnd() < 0.5) addOption(game.level, row, optionToken(Option::Clockwise));
    }
  }
}

void addSpout(Game& game, float x, float y, float dx, float dy) {
  Platform& p = game.level.platforms[addRow(game, Kind::Spout, x, y, 10, 10)];
  p.dx = dx;
  p.dy = dy;
}

// Launches every dot once from a spout (their sizes and colours come from the spawn) and
// marks the level as loaded: draw order, floor line just below the world, grid.
void launchDots(Game& game) {
  for (int i = 0; i < game.level.info.maxdots; ++i) {
    addDot(game, 0, 0, i);
    game.level.dots[i].fresh = kTrue;
    spawnDot(game, i);
  }
}

void finish(Game& game) {
  rebuildLevelIndex(game);
  game.sim.floory = kCollisionHeight + 40;
}

void addRainSpouts(Game& game) {
  for (int s = 0; s < 16; ++s)
    addSpout(game, static_cast<float>(kCollisionWidth * (2 * s + 1) / 32), kSpoutY, (s % 3 - 1) * 10.0f, 0);
}

}  // namespace

std::unique_ptr<Game> rain(int dots) {
  auto game = emptyWorld(dots);
  addTowers(*game);
  // Spouts over the lanes, pouring down at 10 a frame.
  for (int k = 0; k <= kTowers; ++k) addSpout(*game, static_cast<float>(laneCentre(k)), kSpoutY, 0, 100);
  launchDots(*game);
  // Spread the dots down the lanes, as fast as they would be there.
  Rng place(7);
  for (int i = 0; i < game->level.info.maxdots; ++i) {
    Dot& d = game->level.dots[i];
    const int lane = floorInt(place.rnd() * (kTowers + 1));
    d.x = d.lastx = static_cast<float>(laneCentre(lane) + (place.rnd() - 0.5) * kLaneWidth * 0.8);
    d.y = d.lasty = static_cast<float>(kSpoutY + place.rnd() * (kCollisionHeight - kSpoutY));
    d.vy = static_cast<float>(std::min(25.0, std::sqrt(100 + 2 * 0.9 * (d.y - kSpoutY))));
  }
  finish(*game);
  return game;
}

std::unique_ptr<Game> pile(int dots) {
  auto game = emptyWorld(dots);
  addTowers(*game);
  // A spout low over the middle of every tower, and the dots lying on the towers' tops.
  std::vector<int> tops;
  for (int t = 0; t < kTowers; ++t) tops.push_back(t * kBlocksPerTower);
  for (const int p : tops) {
    const Platform& b = game->level.platforms[p];
    addSpout(*game, b.x + b.w / 2, b.y - 30, 0, 0);
  }
  launchDots(*game);
  Rng place(11);
  for (int i = 0; i < game->level.info.maxdots; ++i) {
    Dot& d = game->level.dots[i];
    const Platform& b = game->level.platforms[tops[floorInt(place.rnd() * kTowers)]];
    d.x = d.lastx = static_cast<float>(b.x + place.rnd() * b.w);
    d.y = d.lasty = b.y - d.size / 2;
    d.vx = d.vy = 0;
  }
  finish(*game);
  return game;
}

std::unique_ptr<Game> dense(int dots) {
  auto game = emptyWorld(dots);
  constexpr int kColumns = 75, kRows = kDenseBlocks / kColumns;
  constexpr double kDx = static_cast<double>(kCollisionWidth) / kColumns;
  constexpr double kDy = static_cast<double>(kCollisionHeight) / kRows;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      const double x = col * kDx + (row % 2) * kDx / 2;
      addRow(*game, Kind::Solid, static_cast<float>(x), static_cast<float>(row * kDy + 5), 10, 10);
    }
  addRainSpouts(*game);
  launchDots(*game);
  Rng place(13);
  for (int i = 0; i < game->level.info.maxdots; ++i) {
    Dot& d = game->level.dots[i];
    d.x = d.lastx = static_cast<float>(place.rnd() * kCollisionWidth);
    d.y = d.lasty = static_cast<float>(kSpoutY + place.rnd() * (kCollisionHeight - kSpoutY));
  }
  finish(*game);
  return game;
}

}  // namespace fizz::scenes
