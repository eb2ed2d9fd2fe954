#include "sim/dot_collision.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "audio/sound_bank.h"
#include "sim/sim_state.h"
#include "sim/area_effects.h"
#include "sim/collision_grid.h"
#include "sim/kind_classes.h"

namespace fizz {

namespace {

constexpr int16_t kSquishPop = 30;

// The part of a dot's velocity along a face that friction leaves, 1 - friction / 100;
// every dot has friction 12 unless a rule says otherwise, so that one is worked out once.
constexpr double kKeepAtFriction12 = 1 - 12 / 100.0;
double frictionKeep(int16_t friction) { return friction == 12 ? kKeepAtFriction12 : 1 - friction / 100.0; }
constexpr int32_t kButtonCountCap = 32000;

bool inBox(const Platform& p, double px, double py) {
  return p.x < px && px < static_cast<double>(p.x) + p.w && p.y < py && py < static_cast<double>(p.y) + p.h;
}

// Does the dot's box overlap [lo, hi] on one axis now, or did the dot cross the whole span
// since the start of the frame (in either direction)?
bool sweptOverlap(double now, double before, double r, double lo, double hi) {
  // Evaluated whole rather than short-circuited: which term holds varies from dot to dot,
  // and a branch per comparison costs more than the comparisons.
  const bool overlapsNow = (now - r < hi) & (now + r > lo);
  const bool crossedRight = (now + r > hi) & (before - r < lo);
  const bool crossedLeft = (before + r > hi) & (now - r < lo);
  return overlapsNow | crossedRight | crossedLeft;
}

// Step 1 of the solid contact: the dot's move overlaps the block's box at the start of the
// frame on both axes.
bool touches(const Dot& d, const Platform& q) {
  const double r = d.size / 2.0;
  return sweptOverlap(d.x, d.lastx, r, q.lastx, static_cast<double>(q.lastx) + q.w) &&
         sweptOverlap(d.y, d.lasty, r, q.lasty, static_cast<double>(q.lasty) + q.h);
}

// The side of p that dot d met, from the distances between the dot's positions (now and at
// the start of the frame) and where p's faces were and are. Top wins ties within 10 %;
// bottom must be clearly nearer (by 25 %, or at all for a carried block, which may be
// rising into the dot).
Side chooseSide(const Dot& d, const Platform& p, double r) {
  const double x = d.x, lx = d.lastx, ly = d.lasty;
  const double minx = std::min(p.lastx, p.x), maxx = std::max(p.lastx, p.x);
  const double miny = std::min(p.lasty, p.y), maxy = std::max(p.lasty, p.y);
  const bool moved = p.lastx != p.x || p.lasty != p.y;
  const double w = p.w, h = p.h;

  // Each "nearer" below keeps the distance so far unless the new one is strictly smaller,
  // written as selections rather than branches: which side wins varies from dot to dot.
  Side side = Side::Left;
  double best = std::fabs(lx - (minx - r));
  if (moved)
    for (double dist : {std::fabs(lx - (maxx - r)), std::fabs(x - (minx - r)), std::fabs(x - (maxx - r))})
      best = std::min(best, dist);

  const auto right = [&](double dist) {
    side = dist < best ? Side::Right : side;
    best = std::min(best, dist);
  };
  right(std::fabs(lx - (maxx + r + w)));
  if (moved) {
    right(std::fabs(x - (maxx + r + w)));
    right(std::fabs(lx - (minx + r + w)));
    right(std::fabs(x - (minx + r + w)));
  }

  const double top = std::fabs(ly - (miny - r));
  const bool onTop = top < 1.1 * best;
  side = onTop ? Side::Top : side;
  best = onTop ? top : best;
  const double bottom = std::fabs(ly - (maxy + r + h));
  return bottom < (p.hasattached ? 1.0 : 0.75) * best ? Side::Bottom : side;
}

// Places the dot on the chosen face and answers with the material: an effective trampoline
// throws it back by its factor; everything else bounces and rubs (ice not on its top); an
// effective belt then rubs and damps once more and drives the dot along the face.
void respond(Dot& d, const Platform& p, Side side, double r) {
  const auto set = [](float& field, double v) { field = static_cast<float>(v); };
  const bool conveyor = p.kind == Kind::Conveyor;
  const bool clockwise = conveyor && hasOption(p, Option::Clockwise);

  // Placement on the face first; the side's velocities follow.
  switch (side) {
    case Side::Top: set(d.y, p.y - r); break;
    case Side::Bottom: set(d.y, static_cast<double>(p.y) + p.h + r); break;
    case Side::Left:
      set(d.x, p.x - r);
      if (conveyor && clockwise) set(d.x, d.x + 1.0);
      break;
    case Side::Right:
      set(d.x, static_cast<double>(p.x) + p.w + r);
      if (conveyor && !clockwise) set(d.x, d.x - 5.0);
      break;
  }

  if (p.kind == Kind::Trampoline && isEffective(p)) {
    // Thrown back by the trampoline's factor, whatever the dot's own bounce.
    const double f = (300 - p.power) / 300.0 + d.bounce / 100.0;
    switch (side) {
      case Side::Top: set(d.vx, f * d.vx); set(d.vy, -std::fabs(f * d.vy)); break;
      case Side::Bottom: set(d.vx, f * d.vx); set(d.vy, std::fabs(f * d.vy)); break;
      case Side::Left: set(d.vx, -std::fabs(f * d.vx)); set(d.vy, f * d.vy); break;
      case Side::Right: set(d.vx, std::fabs(f * d.vx)); set(d.vy, f * d.vy); break;
    }
    return;
  }

  const double keep = frictionKeep(d.friction);
  const double bounce = d.bounce;
  switch (side) {
    case Side::Top:
      set(d.vy, -std::fabs(bounce * d.vy / 100));
      if (p.kind == Kind::Ice) {
        if (std::fabs(d.vx) < 4) set(d.vx, 1.01 * d.vx);
      } else {
        set(d.vx, keep * d.vx);
      }
      break;
    case Side::Bottom:
      set(d.vy, std::fabs(bounce * d.vy / 100));
      set(d.vx, keep * d.vx);
      break;
    case Side::Left:
      set(d.vx, -std::fabs(bounce * d.vx / 100));
      set(d.vy, keep * d.vy);
      break;
    case Side::Right:
      set(d.vx, std::fabs(bounce * d.vx / 100));
      set(d.vy, keep * d.vy);
      break;
  }
  if (!conveyor || !isEffective(p)) return;

  // A running belt rubs and damps once more and drives the dot along the face.
  const double drive = (clockwise ? 1.0 : -1.0) * p.power / 35;
  switch (side) {
    case Side::Top:
      set(d.vx, keep * d.vx + drive);
      set(d.vy, bounce * d.vy / 100);
      break;
    case Side::Bottom:
      set(d.vx, keep * d.vx - drive);
      set(d.vy, bounce * d.vy / 100);
      break;
    case Side::Left:
      set(d.vx, bounce * d.vx * d.vx / 200 + 1);
      set(d.vy, keep * d.vy - drive);
      break;
    case Side::Right:
      set(d.vx, bounce * d.vx * d.vx / 200 - 1);
      set(d.vy, keep * d.vy + drive);
      break;
  }
}

// Steps 2 to 7 of the contact of dot i with block p, once touches() holds.
// Out of line: most visits end at the reach test, and the loop that makes them stays small.
[[gnu::noinline]] void solidContact(SimContext& game, int i, int p) {
  Level& level = game.level;
  Dot& d = level.dots[i];
  Platform& q = level.platforms[p];
  const double r = d.size / 2.0;

  // 2. Carry: a tenth of the block's move, or twice its rise so a lift keeps up with it.
  d.vx = static_cast<float>(d.vx + 0.1 * (static_cast<double>(q.x) - q.lastx));
  const double lift = q.y < q.lasty ? 2 : 0.1;
  d.vy = static_cast<float>(d.vy + lift * (static_cast<double>(q.y) - q.lasty));

  // 3. A dot whose centre is inside two blocks in one frame, one of them sliding sideways,
  //    is crushed between them. Blocks that only move up or down never squish.
  if (inBox(q, d.x, d.y)) {
    const int other = d.contactplat;
    bool squish = false;
    if (d.contactframe == game.loop.framecount && other != p && other >= 0 && other < kPlatformRows) {
      const Platform& o = level.platforms[other];
      squish = q.x != q.lastx || o.x != o.lastx;
    }
    if (squish) {
      const int volume = roundToInt(floorInt(game.audio.rng.rnd() * 20) + 70);
      playSound(game, "squish", volume, false, -1);
      d.pop = kSquishPop;
      return;
    }
    d.contactplat = static_cast<int16_t>(p);
    d.contactframe = game.loop.framecount;
  }

  // 4. to 7.
  const Side side = chooseSide(d, q, r);
  if (q.kind == Kind::Button && q.count < kButtonCountCap) q.count += 1;
  playHitSound(game, i, p, side);
  respond(d, q, side, r);
}

}  // namespace

double soundGain(const SimContext& game, double x, double y) {
  const double w = game.view.drawwidth, h = game.view.drawheight;
  const double cx = w / 2 - game.level.info.viewx;
  const double cy = h / 2 - game.level.info.viewy;
  const double maxd = 1.5 * std::sqrt(w * w + h * h);
  const double q = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / maxd;
  if (!(q < 1)) return 0;
  double g = std::min(1.05 * (1 - q), 1.0);
  // Quiet sounds are lifted twice by 5 %, never past 0.7.
  for (int k = 0; k < 2; ++k)
    if (g < 0.7) g = std::min(1.05 * g, 0.7);
  return g;
}

void playHitSound(SimContext& game, int i, int p, Side side) {
  const Dot& d = game.level.dots[i];
  const double vx = d.vx, vy = d.vy;
  const bool vertical = side == Side::Top || side == Side::Bottom;
  if (vertical ? std::fabs(vy) < 1 : std::fabs(vx) < 1) return;
  if (!(d.size > 3 && std::fabs(vx) + std::fabs(vy) > 16)) return;
  double g = std::min(std::sqrt(vx * vx + vy * vy) / 33 + 0.3, 1.0);
  const char* name = "hit";
  if (game.level.platforms[p].kind == Kind::Trampoline) {
    name = "trampoline";
    g = std::min(0.85 * g, 1.0);
  }
  // The product is 0..1, so the volume asked is 0 or 1.
  playSound(game, name, roundToInt(soundGain(game, d.x, d.y) * g), false, -1);
}

bool pointInPlatform(const Platform& p, double px, double py, bool withrange) {
  const double x = p.x, y = p.y, w = p.w, h = p.h;
  bool inside;
  switch (p.kind) {
    case Kind::LogicBox:
      if (hasOption(p, Option::PushButton))
        inside = x < px && px < x + w && y < py && py < y + h;
      else
        inside = x - 5 < px && px < x - 5 + w && y - 5 < py && py < y - 5 + h;
      break;
    case Kind::Hydraulic:
      inside = x + 3 < px && px < x + w + 7 && y + 3 < py && py < y + h + 7;
      break;
    case Kind::Spout:
      inside = (x < px && px < x + w && y < py && py < y + h) ||
               (x - 3 * w < px && px < x + 3 * w && y - 3 * h < py && py < y + 3 * h);
      break;
    default:
      inside = x < px && px < x + w && y < py && py < y + h;
      break;
  }
  if (!inside && withrange && isMagnetKind(p.kind)) {
    // The range circle is centred on the reference point, half a size above and left of
    // the top-left corner.
    const double ex = px - (x - w / 2), ey = py - (y - h / 2);
    inside = std::sqrt(ex * ex + ey * ey) <
             std::sqrt(static_cast<double>(p.dx) * p.dx + static_cast<double>(p.dy) * p.dy);
  }
  return inside;
}

bool pointInPlatform(const SimContext& game, double px, double py, int p, bool withrange) {
  return pointInPlatform(game.level.platforms[p], px, py, withrange);
}

namespace {

// The box the dot's move covers in this sub-step, radius included. A block outside it
// cannot pass the swept test, so most blocks of a cell are turned away here with four
// comparisons, before the exact test.
//
// With SSE2 both axes are worked at once, as pairs of doubles: lo = (xlo, ylo), hi = (xhi,
// yhi). The pair operations are the scalar ones lane by lane (the same roundings, and min
// and max that keep the same operand as std::min and std::max, NaN included), so the test
// turns away exactly what the scalar form below does.
#if defined(__SSE2__)
struct Reach {
  __m128d lo, hi;
};

static_assert(offsetof(Dot, y) == offsetof(Dot, x) + 4 && offsetof(Dot, lasty) == offsetof(Dot, lastx) + 4);
static_assert(offsetof(Platform, lasty) == offsetof(Platform, lastx) + 4 && offsetof(Platform, h) == offsetof(Platform, w) + 4);

// The two floats at p (x and y, or w and h, side by side in a row) as a pair of doubles.
inline __m128d pairAt(const float* p) {
  double both;
  std::memcpy(&both, p, sizeof both);
  return _mm_cvtps_pd(_mm_castpd_ps(_mm_set_sd(both)));
}

Reach reachOf(const Dot& d) {
  const __m128d r = _mm_set1_pd(d.size / 2.0);
  const __m128d now = pairAt(&d.x), before = pairAt(&d.lastx);
  // std::min(now, before) = (before < now) ? before : now = MINPD(before, now); likewise max.
  return {_mm_sub_pd(_mm_min_pd(before, now), r), _mm_add_pd(_mm_max_pd(before, now), r)};
}

bool within(const Reach& a, const Platform& q) {
  const __m128d l = pairAt(&q.lastx);             // (left, top)
  const __m128d r = _mm_add_pd(l, pairAt(&q.w));  // (right, bottom)
  // std::max(l, r) = (l < r) ? r : l = MAXPD(r, l); std::min(l, r) = MINPD(r, l).
  const __m128d hi = _mm_max_pd(r, l), lo = _mm_min_pd(r, l);
  return _mm_movemask_pd(_mm_and_pd(_mm_cmplt_pd(a.lo, hi), _mm_cmpgt_pd(a.hi, lo))) == 3;
}
#else
struct Reach {
  double xlo, xhi, ylo, yhi;
};

Reach reachOf(const Dot& d) {
  const double r = d.size / 2.0;
  const double x = d.x, lx = d.lastx, y = d.y, ly = d.lasty;
  return {std::min(x, lx) - r, std::max(x, lx) + r, std::min(y, ly) - r, std::max(y, ly) + r};
}

bool within(const Reach& a, const Platform& q) {
  const double l = q.lastx, r = l + q.w, t = q.lasty, b = t + q.h;
  // Whole, not short-circuited, like sweptOverlap.
  return (a.xlo < std::max(l, r)) & (a.xhi > std::min(l, r)) & (a.ylo < std::max(t, b)) & (a.yhi > std::min(t, b));
}
#endif

// collideDotPlatform with the dot's reach at hand; a contact moves the dot, so it renews it.
inline void visit(SimContext& game, Dot& d, Reach& reach, int i, int p) {
  const Platform& q = game.level.platforms[p];
  if (!q.inuse) return;
  const uint8_t classes = kindclass::of(q.kind);
  if (classes & kindclass::kSolid) {
    if (within(reach, q) && touches(d, q)) {
      solidContact(game, i, p);
      reach = reachOf(d);
    }
  } else if (classes & (kindclass::kArea | kindclass::kMagnet | kindclass::kFan)) {
    applyFieldEffect(game, i, p);
  }
}

}  // namespace

void collideDotPlatform(SimContext& game, int i, int p) {
  Dot& d = game.level.dots[i];
  Reach reach = reachOf(d);
  visit(game, d, reach, i, p);
}

namespace {

// The objects a dot meets besides its cell: those that may move while the grid stands (less
// the selection), then the selected object, then every member of a group selection; or,
// without a grid, every row.
[[gnu::noinline]] void collideWithMovers(SimContext& game, Dot& d, Reach& reach, int i) {
  const SimState& sim = game.sim;
  const Level& level = game.level;
  if (!sim.gridvalid) {
    const int last = std::min<int>(level.highestplatform, kPlatformScanLast);
    for (int p = 0; p <= last; ++p) visit(game, d, reach, i, p);
    return;
  }
  const int sel = game.selection.selplatform;
  for (const int16_t p : sim.movinglist)
    if (p != sel && !level.platforms[p].selected) visit(game, d, reach, i, p);
  if (sel >= 0 && sel < kPlatformRows && level.platforms[sel].inuse) visit(game, d, reach, i, sel);
  if (game.selection.multiselect) {
    const int last = std::min<int>(level.highestplatform, kPlatformScanLast);
    for (int p = 0; p <= last; ++p)
      if (level.platforms[p].inuse && level.platforms[p].selected) visit(game, d, reach, i, p);
  }
}

}  // namespace

void collideDot(SimContext& game, int i) {
  const SimState& sim = game.sim;
  Dot& d = game.level.dots[i];
  Reach reach = reachOf(d);
  if (sim.gridvalid)
    for (const int16_t p : gridCellAt(sim, d.x, d.y)) visit(game, d, reach, i, p);
  // Most frames nothing moves with the mouse or a carrier: one test skips the rest.
  if (!sim.gridvalid || !sim.movinglist.empty() || game.selection.selplatform >= 0 || game.selection.multiselect)
    collideWithMovers(game, d, reach, i);
}

}  // namespace fizz
