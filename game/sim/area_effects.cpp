#include "sim/area_effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/sound_bank.h"
#include "sim/sim_state.h"
#include "sim/dot_collision.h"
#include "sim/kind_classes.h"

namespace fizz {

namespace {

constexpr double kPi = 3.14;  // the fields' angles are taken with 3.14 and 1.57
constexpr double kHalfPi = 1.57;

// The body box, strict on every side.
bool inBody(const Platform& p, double px, double py) {
  return p.x < px && px < static_cast<double>(p.x) + p.w && p.y < py && py < static_cast<double>(p.y) + p.h;
}

// Distance of (px, py) from the reference point (x - w/2, y - h/2).
double referenceDistance(const Platform& p, double px, double py) {
  const double ex = px - (p.x - p.w / 2.0);
  const double ey = py - (p.y - p.h / 2.0);
  return std::sqrt(ex * ex + ey * ey);
}

void playFieldSound(SimContext& game, const char* name, double x, double y, double loudness) {
  playSound(game, name, roundToInt(soundGain(game, x, y) * loudness), false, -1);
}

// "boost" and "sludge": the velocity scaled by 1 + s or 1 - s while inside; the sound
// whenever the frame began outside the box, inside now or not.
void scaleInside(SimContext& game, Dot& d, const Platform& p, double factor, const char* sound, double loudness) {
  if (inBody(p, d.x, d.y)) {
    d.vx = static_cast<float>(factor * d.vx);
    d.vy = static_cast<float>(factor * d.vy);
  }
  if (!inBody(p, d.lastx, d.lasty)) playFieldSound(game, sound, d.x, d.y, loudness);
}

void fanPush(Dot& d, const Platform& p) {
  const FanCone c = fanCone(p, 1);
  if (!pointInTriangle(d.x, d.y, c.ax, c.ay, c.bx, c.by, c.cx, c.cy)) return;
  const double dist = referenceDistance(p, d.x, d.y);
  // A dot exactly on the reference point has no distance to weaken the push by: it is
  // left alone for this sub-step rather than thrown by an infinite force.
  if (dist == 0) return;
  const double k = (fieldRange(p) / 3 + 1) / dist;
  const double fx = 3 * std::cos(c.theta + kHalfPi);
  const double fy = 3 * std::sin(c.theta + kHalfPi);
  d.vx = static_cast<float>(d.vx + (300 - p.power) * k * fx / 100);
  d.vy = static_cast<float>(d.vy + (300 - p.power) * k * fy / 100);
}

// "attract" pulls toward the visual centre, strongest far from it and fading to nothing
// at the rim of the range; "repel" pushes away the same way, five times more gently.
void magnetPull(SimContext& game, Dot& d, const Platform& p) {
  if (!pointInPlatform(p, d.x, d.y, true)) return;
  const double range = fieldRange(p);
  const double dist = referenceDistance(p, d.x, d.y);
  double k;
  if (p.kind == Kind::Attract) {
    k = (range - dist) / 100;
    if (range > 0) k = k / range;
  } else {
    k = (dist - range) / 500;
    k = k / (range == 0 ? 1 : range);
  }
  const double ax = (p.x + p.w / 2.0 - d.x) * k / 4;
  const double ay = (p.y + p.h / 2.0 - d.y) * k / 4;
  d.vx = static_cast<float>(d.vx + (300 - p.power) * ax);
  d.vy = static_cast<float>(d.vy + (300 - p.power) * ay);
  if (!pointInPlatform(p, d.lastx, d.lasty, true)) {
    if (p.kind == Kind::Attract)
      playFieldSound(game, "magngrab", d.x, d.y, 75);
    else
      playFieldSound(game, "magnpush", d.x, d.y, 85);
  }
}

}  // namespace

double fieldRange(const Platform& p) {
  return std::sqrt(static_cast<double>(p.dx) * p.dx + static_cast<double>(p.dy) * p.dy);
}

float getangle(float tx, float ty, float ox, float oy) {
  const float ddx = static_cast<float>(static_cast<double>(tx) - ox);
  const float ddy = static_cast<float>(static_cast<double>(ty) - oy);
  double a;
  if (ddx > 0) {
    a = std::atan(static_cast<double>(ddy) / ddx);
    if (ddy < 0) a += 6.28318530717958;
  } else if (ddx < 0) {
    a = std::atan(static_cast<double>(ddy) / ddx) + 3.14159265358979;
  } else {
    a = ddy >= 0 ? 1.570796326794895 : 4.712388980384685;
  }
  if (std::isnan(a)) a = 0;  // points at infinity: any direction, but never a failure
  int deg = floorInt(a * 180 / 3.14159265358979) + 270;
  if (deg > 360) deg -= 360;
  return static_cast<float>(deg);
}

bool pointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3) {
  const std::array<double, 3> xs{x1, x2, x3}, ys{y1, y2, y3};
  // L lies strictly left of both others, Rv strictly right of both; M is the third.
  int l = -1, r = -1;
  for (int k = 0; k < 3; ++k) {
    const double a = xs[(k + 1) % 3], b = xs[(k + 2) % 3];
    if (xs[k] < a && xs[k] < b) l = k;
    if (xs[k] > a && xs[k] > b) r = k;
  }
  if (l < 0 || r < 0) return false;  // two vertices level in x: no answer but "outside"
  const int m = 3 - l - r;
  const double lx = xs[l], ly = ys[l], rx = xs[r], ry = ys[r], mx = xs[m], my = ys[m];
  if (px == lx || px == rx) return false;  // the slope to the point would divide by zero
  const double sLR = (ly - ry) / (lx - rx);
  const double sLM = (ly - my) / (lx - mx);
  const double sLP = (ly - py) / (lx - px);
  const double sRM = (ry - my) / (rx - mx);
  const double sRP = (ry - py) / (rx - px);
  const auto between = [](double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); };
  return between(sLP, sLR, sLM) && between(sRP, sLR, sRM);
}

FanCone fanCone(const Platform& p, double extra) {
  FanCone c{};
  const float a = getangle(static_cast<float>(static_cast<double>(p.x) + p.dx),
                           static_cast<float>(static_cast<double>(p.y) + p.dy), p.x, p.y);
  c.theta = 2 * kPi * a / 360;
  const double half = fieldRange(p) / 3 + extra;
  c.hx = std::cos(c.theta) * half;
  c.hy = std::sin(c.theta) * half;
  c.cx = p.x + p.w / 2.0;
  c.cy = p.y + p.h / 2.0;
  c.ax = c.cx + p.dx - c.hx;
  c.ay = c.cy + p.dy - c.hy;
  c.bx = c.cx + p.dx + c.hx;
  c.by = c.cy + p.dy + c.hy;
  return c;
}

void applyFieldEffect(SimContext& game, int i, int p) {
  Dot& d = game.level.dots[i];
  Platform& q = game.level.platforms[p];
  switch (q.kind) {
    case Kind::InArea:
      if (inBody(q, d.x, d.y)) {
        if (q.count > 1000) q.count = 1000;
        if (q.count < 32000) q.count += 1;
      }
      return;
    case Kind::Push:
      if (isEffective(q) && inBody(q, d.x, d.y)) {
        d.vx = static_cast<float>(d.vx + q.dx / 50.0);
        d.vy = static_cast<float>(d.vy + q.dy / 50.0);
      }
      return;
    case Kind::Boost:
      if (isEffective(q)) scaleInside(game, d, q, 1 + (300 - q.power) / 300.0, "magngrab", 75);
      return;
    case Kind::Sludge:
      if (isEffective(q)) scaleInside(game, d, q, 1 - (300 - q.power) / 300.0, "magnpush", 80);
      return;
    case Kind::Water:
      // Alone this drives vy toward -1.2 / 0.247; with drag and gravity a slow dot settles
      // near -2.11, rising about two units a frame.
      if (inBody(q, d.x, d.y)) {
        if (std::fabs(d.vx) > 3) d.vx = static_cast<float>(0.9 * d.vx);
        d.vy = static_cast<float>(0.753 * d.vy - 1.2);
      }
      return;
    case Kind::Fan:
      if (isEffective(q)) fanPush(d, q);
      return;
    case Kind::Attract:
    case Kind::Repel:
      if (isEffective(q)) magnetPull(game, d, q);
      return;
    default:
      return;
  }
}

// ---- the no-build test ----

namespace {

constexpr int kSamples = 256;

struct IntBox {
  int left, top, right, bottom;
};

// The object's test shape: sample points for wires, magnets, fans and pistons, else a box.
struct Shape {
  bool sampled = false;
  IntBox box{};
  int count = 0;
  std::array<int, kSamples> px{}, py{};
  void add(double x, double y) {
    px[count] = roundToInt(x);
    py[count] = roundToInt(y);
    ++count;
  }
};

void shapeOf(const Platform& o, Shape& sh) {
  const double x = o.x, y = o.y, w = o.w, h = o.h, dx = o.dx, dy = o.dy;
  const double range = fieldRange(o);
  switch (o.kind) {
    case Kind::Attract:
    case Kind::Repel:
      // A spiral that fills the range disc around (x, y).
      sh.sampled = true;
      for (int i = 0; i < kSamples; ++i) {
        const double a = 600 * kPi * i / 256;
        sh.add(x + i * range * std::cos(a) / 256, y + i * range * std::sin(a) / 256);
      }
      return;
    case Kind::Fan: {
      // Rows across the displayed cone from its apex to its base; fifteen points a row.
      sh.sampled = true;
      const FanCone c = fanCone(o, 10);
      for (int i = 0; i <= 240; i += 16)
        for (int j = 0; j <= 14; ++j) {
          const double rho = i / 240.0;
          const double m = 2 * (j / 15.0 - 0.5) * rho;
          sh.add(c.cx + rho * dx - m * c.hx, c.cy + rho * dy - m * c.hy);
        }
      return;
    }
    case Kind::Hydraulic:
      sh.sampled = true;
      for (int i = 0; i < kSamples; ++i) sh.add(x + i * dx / 256 + 10, y + i * dy / 256 + 10);
      return;
    case Kind::CircleHydraulic:
      sh.sampled = true;
      sh.add(x, y);
      for (int i = 1; i < kSamples; ++i)
        sh.add(x + range * std::cos(2 * kPi * i / 256), y + range * std::sin(2 * kPi * i / 256));
      return;
    default:
      break;
  }
  sh.box = {roundToInt(x), roundToInt(y), roundToInt(x + w), roundToInt(y + h)};
}

}  // namespace

int noBuildOverlap(const SimContext& game, int o) {
  const Level& level = game.level;
  Shape sh;
  bool solid = false;
  if (o >= kPlatformRows) {
    const int w = o - kPlatformRows;
    if (w < 0 || w >= kWireRows) return -1;
    const Wire& wire = level.wires[w];
    sh.sampled = true;
    for (int i = 0; i < kSamples; ++i) {
      const double k = i / 256.0;
      sh.add(k * wire.px[0] + (1 - k) * wire.px[1], k * wire.py[0] + (1 - k) * wire.py[1]);
    }
  } else {
    if (o < 0) return -1;
    const Platform& p = level.platforms[o];
    solid = isSolidKind(p.kind);
    shapeOf(p, sh);
  }

  const int last = std::min<int>(level.highestplatform, kPlatformScanLast);
  for (int k = 0; k <= last; ++k) {
    const Platform& q = level.platforms[k];
    if (k == o || !q.inuse) continue;
    double m;
    if (q.kind == Kind::NoBuild)
      m = 0;
    else if (q.kind == Kind::Spout && solid)
      m = 10;
    else
      continue;
    // A spout keeps 25 units clear on its left, 15 above and right, 10 below.
    const IntBox keep{roundToInt(q.x - 2.5 * m), roundToInt(q.y - 1.5 * m),
                      roundToInt(q.x + static_cast<double>(q.w) + 1.5 * m),
                      roundToInt(q.y + static_cast<double>(q.h) + m)};
    bool hit = false;
    if (sh.sampled) {
      for (int i = 0; i < sh.count && !hit; ++i)
        hit = keep.left <= sh.px[i] && sh.px[i] <= keep.right && keep.top <= sh.py[i] &&
              sh.py[i] <= keep.bottom;
    } else {
      hit = sh.box.left < keep.right && keep.left < sh.box.right && sh.box.top < keep.bottom &&
            keep.top < sh.box.bottom;
    }
    if (hit) return o;
  }
  return -1;
}

}  // namespace fizz
