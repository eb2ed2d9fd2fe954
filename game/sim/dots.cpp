#include "sim/dots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "sim/sim_state.h"
#include "sim/dot_collision.h"

namespace fizz {

namespace {

constexpr double kPi = 3.14;  // the launch spread is defined with 3.14, not pi
constexpr int kLastFreeSearchRow = kDotRows - 2;

Rgb randomColor(Rng& rng) { return static_cast<Rgb>(roundToInt(rng.rnd() * 16777215)); }
float randomSize(Rng& rng) { return static_cast<float>(floorInt((rng.rnd() * 25 + 5) / 5) * 5); }

// The part of the velocity a dot keeps against drag, 1 - drag / 1000; every dot has drag 1
// unless a rule says otherwise, so that one is worked out once.
constexpr double kKeepAtDrag1 = 1 - 1 / 1000.0;
double dragKeep(int16_t drag) { return drag == 1 ? kKeepAtDrag1 : 1 - drag / 1000.0; }

double squaredSpeed(const Dot& d) { return static_cast<double>(d.vx) * d.vx + static_cast<double>(d.vy) * d.vy; }

int16_t clampToInt16(double v) {
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

}  // namespace

void splitColor(Dot& d) {
  d.r = static_cast<int16_t>(d.color & 255);
  d.g = static_cast<int16_t>((d.color / 256) & 255);
  d.b = static_cast<int16_t>((d.color / 65536) & 255);
}

int addDot(SimContext& game, float x, float y, int index) {
  auto& dots = game.level.dots;
  int i = index;
  if (i == -1) {
    i = 0;
    while (i <= kLastFreeSearchRow && dots[i].alive) ++i;
    if (i > kLastFreeSearchRow) i = kDotRows - 1;
  }
  Dot& d = dots[i];
  d.alive = kTrue;
  d.x = x;
  d.y = y;
  d.vx = d.vy = 0;
  d.streak = 0;
  d.gravity = 0.9f;
  d.drag = 1;
  d.friction = 12;
  d.bounce = 40;
  d.color = randomColor(game.rng);
  splitColor(d);
  d.size = randomSize(game.rng);
  d.pop = 0;
  d.lastx = x;
  d.lasty = y;
  d.waiting = kFalse;
  return i;
}

void listSpouts(SimContext& game) {
  const Level& level = game.level;
  std::vector<int16_t>& spouts = game.sim.spouts;
  spouts.clear();
  const int last = std::min<int>(level.highestplatform, kPlatformScanLast);
  for (int p = 0; p <= last; ++p)
    if (level.platforms[p].inuse && level.platforms[p].kind == Kind::Spout) spouts.push_back(static_cast<int16_t>(p));
}

void beginDotStage(SimContext& game) {
  listSpouts(game);
  game.sim.spoutsHeld = true;
}

void endDotStage(SimContext& game) { game.sim.spoutsHeld = false; }

void spawnDot(SimContext& game, int i) {
  Level& level = game.level;
  LevelInfo& info = level.info;
  Dot& d = level.dots[i];
  d.age = 0;
  d.waiting = kFalse;

  if (d.fresh) {
    d.fresh = kFalse;
  } else if (!game.loop.levelcomplete) {
    const int cap = std::min(10 * static_cast<int>(info.maxdots), 32767);
    game.loop.lostdots = static_cast<int16_t>(std::min(game.loop.lostdots + 1, cap));
  }

  // Every spout of the level takes part, in row order, however many there are.
  if (!game.sim.spoutsHeld) listSpouts(game);
  const std::vector<int16_t>& spouts = game.sim.spouts;
  double bx = 0, by = 0, bvx = 0, bvy = 0;
  if (!spouts.empty()) {
    // A draw that rounds up to the count picks no spout: the dot starts at the origin.
    const size_t pick = static_cast<size_t>(floorInt(static_cast<double>(spouts.size()) * game.rng.rnd()));
    if (pick < spouts.size()) {
      const Platform& s = level.platforms[spouts[pick]];
      bx = s.x;
      by = s.y;
      bvx = s.dx / 10.0;
      bvy = s.dy / 10.0;
    }
  }
  d.x = static_cast<float>(bx);
  d.y = static_cast<float>(by);
  const double spread = 2 * kPi * i / (info.maxdots + 1.0);
  d.vx = static_cast<float>(2.5 * std::cos(77 * spread) + bvx);
  d.vy = static_cast<float>(2.5 * std::sin(777 * spread) + bvy);
  d.lastx = d.x;
  d.lasty = d.y;
  d.pop = 0;

  bool anyColour = false;
  for (Flag f : info.colorflags) anyColour = anyColour || f;
  if (anyColour) {
    for (int tries = 0; tries < 101; ++tries) {
      const int k = floorInt(game.rng.rnd() * 7);
      if (!info.colorflags[k]) continue;
      d.color = k == 0 ? randomColor(game.rng) : info.colors[k - 1];
      splitColor(d);
      break;
    }
  }

  float sizes[6];
  int u = 0;
  for (int k = 0; k < 6; ++k)
    if (info.sizeflags[k]) sizes[u++] = kDotSizes[k];
  d.size = u > 0 ? sizes[floorInt(static_cast<double>(u) * i / (info.maxdots + 1.0))] : 0.0f;
}

void stepDot(SimContext& game, int i) {
  const LoopState& loop = game.loop;
  Dot& d = game.level.dots[i];
  if (loop.introcountdown > 0 || loop.speed < 0 || loop.levelcomplete || !d.alive) return;

  d.age = static_cast<int16_t>(std::min(d.age + 1, 999));

  if (d.pop >= 1) {
    d.pop -= 1;
    d.size = static_cast<float>(d.size * 0.9);
    Rng& rng = game.rng;
    d.lastx = static_cast<float>(d.lastx + (rng.rnd() - 0.5) * d.pop / 2);
    d.lasty = static_cast<float>(d.lasty + (rng.rnd() - 0.5) * d.pop / 2);
    d.x = static_cast<float>(d.x + (rng.rnd() - 0.5) * d.pop / 2);
    d.y = static_cast<float>(d.y + (rng.rnd() - 0.5) * d.pop / 2);
    if (d.pop < 1) spawnDot(game, i);
    return;
  }

  const double keep = dragKeep(d.drag);
  d.vx = static_cast<float>(keep * d.vx);
  d.vy = static_cast<float>(keep * d.vy + d.gravity);
  // The speed s is compared with 25 and then with 10. Only a squared speed above 625 (100)
  // can have s above 25 (10), since the square root is exact at those squares and never
  // decreases, so most steps take no square root at all.
  if (const double s2 = squaredSpeed(d); s2 > 625) {
    const double s = std::sqrt(s2);
    if (s > 25) {
      d.vx = static_cast<float>(25 * d.vx / s);
      d.vy = static_cast<float>(25 * d.vy / s);
    }
  }
  d.lastx = d.x;
  d.lasty = d.y;
  // Above 100.00001 the root is surely above 10 (by far more than its rounding); only a
  // square just above 100 needs the root itself.
  const double s2 = squaredSpeed(d);
  if (s2 > 100 && (s2 > 100.00001 || std::sqrt(s2) > 10)) {
    // Fast dots move in thirds, each read from the velocity the last collision left.
    for (int k = 0; k < 3; ++k) {
      d.x = static_cast<float>(d.x + d.vx / 3.0);
      d.y = static_cast<float>(d.y + d.vy / 3.0);
      ++game.sim.substeps;
      collideDot(game, i);
    }
  } else {
    d.x = static_cast<float>(static_cast<double>(d.x) + d.vx);
    d.y = static_cast<float>(static_cast<double>(d.y) + d.vy);
    ++game.sim.substeps;
    collideDot(game, i);
  }
  if (d.y > game.sim.floory) spawnDot(game, i);
}

void resetDots(SimContext& game) {
  const int n = game.level.info.maxdots;
  for (int i = 0; i < n; ++i) {
    Dot& d = game.level.dots[i];
    // A dot in play pops where it is; one that never was (or was out of play) has no place
    // to pop at and waits, unseen, for its spout.
    const bool waits = !d.alive || d.waiting;
    addDot(game, d.x, d.y, i);
    d.pop = static_cast<int16_t>(floorInt(std::fabs(std::sin(77.0 * i / (n + 1.0))) * 30) + 5);
    d.fresh = kTrue;
    d.waiting = toFlag(waits);
  }
  // The rows out of play keep stale places: they wait when they come back into play.
  for (int i = std::max(n, 0); i < kDotRows; ++i) game.level.dots[i].waiting = kTrue;
}

void resetLevel(SimContext& game) {
  resetDots(game);
  restartRows(game);
}

void placeStartupDots(SimContext& game) {
  game.level.info.maxdots = 100;
  for (int k = 0; k < 100; ++k) {
    Dot& d = game.level.dots[addDot(game, 10, 0, -1)];
    d.vx = static_cast<float>(100 * game.rng.rnd());
    d.vy = static_cast<float>(100 * game.rng.rnd());
    d.color = randomColor(game.rng);
    splitColor(d);
    d.size = randomSize(game.rng);
  }
}

void computeFloorLine(SimContext& game) {
  // The screen's height in twips (15 to a pixel at 96 dpi), over 16.
  int16_t floory = clampToInt16(roundHalfEven(game.view.screenheight * 15.0 / 16.0));
  const Level& level = game.level;
  for (int k = 0; k < game.level.drawcount; ++k) {
    const int i = game.level.draworder[k];
    if (i < 0) break;
    const Platform& p = level.platforms[i];
    if (!p.inuse) continue;
    const float b = p.y + p.h + 500.0f;
    if (b > floory) floory = clampToInt16(roundHalfEven(b));
  }
  game.sim.floory = floory;
}

}  // namespace fizz
