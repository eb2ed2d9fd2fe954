#include "render/dot_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "base/numeric.h"
#include "render/render_state.h"
#include "render/surface.h"

namespace fizz {

namespace {

int component(double v) { return std::clamp(roundToInt(v), 0, 255); }

Rgb scaled(double k, double r, double g, double b) {
  return rgb(component(k * r), component(k * g), component(k * b));
}

// A pen of width W: at least 1 (an integer part below 1 counts as 1), rounded half to even.
int penFor(double& w) {
  if (std::floor(w) < 1) w = 1;
  return std::max(1, roundToInt(w));
}

// Four thousand dots a frame are drawn from a handful of shapes: a dot's look depends on
// its pens and on where its ends lie relative to its pixel, never on where that pixel is.
// So each shape is worked out once, around pixel (0, 0), as a stamp, and every dot of that
// shape is one stamp drawn at its pixel.

// The core of pass 1: the outer pen's short line from the pixel half a pixel up-left of the
// dot (rounded: the dot's pixel or the neighbour above, left or up-left of it, at (dx, dy))
// to the dot's pixel, and over it the bright disc on the dot's pixel.
struct Core {
  int width = 0;  // of the pictures the stamp is made for
  int outerPen = 0, innerPen = 0, dx = 0, dy = 0;
  int64_t outerTop = 0;
  std::vector<RowRun> outer;  // kept: pass 0 leaves it out
  Stamp stamp;                // the outer line in slot 0, the disc in slot 1

  RowRuns outerAt(int x, int y) const { return {x, y + outerTop, outer}; }
};

// Outer pens whose cores are stamped; the game's dots need at most 33, bigger ones are
// drawn line by line.
constexpr int kKeptCorePens = 64;

// The core for an outer pen of 2 .. kKeptCorePens, dx and dy each -1 or 0, on pictures width
// pixels wide.
const Core& coreOf(std::vector<Core>& kept, int width, int outerPen, int innerPen, int dx, int dy) {
  if (kept.empty()) kept.resize(static_cast<size_t>(4 * (kKeptCorePens + 1)));
  Core& core = kept[static_cast<size_t>(4 * outerPen + 2 * (dy + 1) + (dx + 1))];
  if (core.width == width && core.outerPen == outerPen && core.innerPen == innerPen && core.dx == dx &&
      core.dy == dy)
    return core;
  core.width = width;
  core.outerPen = outerPen;
  core.innerPen = innerPen;
  core.dx = dx;
  core.dy = dy;
  const PixelRect around{-outerPen - 2, -outerPen - 2, outerPen + 2, outerPen + 2};
  core.outerTop = Surface::wideLineRuns(dx, dy, 0, 0, outerPen, around, core.outer).top;
  std::vector<RowRun> disc;
  RowRuns inner;
  if (innerPen >= 2) {
    inner = Surface::wideLineRuns(0, 0, 0, 0, innerPen, around, disc);
  } else {  // a width-1 pen draws the one pixel of a zero-length line
    disc.assign(1, RowRun{0, 0});
    inner = {0, 0, disc};
  }
  core.stamp = Stamp(width, core.outerAt(0, 0), inner);
  return core;
}

// Streaks reaching this far or less from the dot's pixel are stamped; longer ones (rare:
// dots that fly fast) are filled row by row.
constexpr int kStampedReach = 24;
constexpr int kStampedPen = 64;

// Streak stamps by their key (the streak's pen and reach, and the core it leaves out), in an
// open-addressed table. The stamps stay where they are until the table starts afresh, which
// happens only between drawings (makeRoom), never while dots point to them.
class StreakStamps {
 public:
  // Room for n more stamps; stamps are made for pictures of one width, so another width
  // starts afresh too.
  void makeRoom(int width, size_t n) {
    if (width != width_ || stamps_.size() + n > kMaxStamps) {
      std::fill(slots_.begin(), slots_.end(), Slot{});
      stamps_.clear();
      width_ = width;
    }
  }

  // The stamp of the key, made when missing; null when there is no room left.
  template <class Make>
  const Stamp* get(uint32_t key, Make make) {
    size_t i = (key * 0x9E3779B1u) >> (32 - kTableBits);
    for (;; i = (i + 1) & (kTableSize - 1)) {
      if (slots_[i].key == key + 1) return slots_[i].stamp;
      if (slots_[i].key == 0) break;
    }
    if (stamps_.size() >= kMaxStamps) return nullptr;
    stamps_.push_back(make());
    slots_[i] = {key + 1, &stamps_.back()};
    return slots_[i].stamp;
  }

 private:
  struct Slot {
    uint32_t key = 0;  // key + 1; 0: empty
    const Stamp* stamp = nullptr;
  };
  static constexpr int kTableBits = 14;
  static constexpr size_t kTableSize = size_t{1} << kTableBits;
  static constexpr size_t kMaxStamps = kTableSize / 2;
  std::vector<Slot> slots_ = std::vector<Slot>(kTableSize);
  std::deque<Stamp> stamps_;  // a deque: stamps do not move as more are added
  int width_ = 0;
};

// The streak from (dx, dy) to the dot's pixel with the pen, leaving out the core's outer
// shape (pass 1 covers it whatever other dots draw in between).
const Stamp* streakStamp(StreakStamps& stamps, int width, int pen, int dx, int dy, const Core* core) {
  const uint32_t key = static_cast<uint32_t>(pen) | static_cast<uint32_t>(core ? core->outerPen : 0) << 8 |
                       static_cast<uint32_t>(core ? 2 * (core->dy + 1) + (core->dx + 1) : 0) << 16 |
                       static_cast<uint32_t>(dx + kStampedReach) << 18 | static_cast<uint32_t>(dy + kStampedReach) << 24;
  return stamps.get(key, [&] {
    std::vector<RowRun> store;
    const PixelRect around{std::min(dx, 0) - pen, std::min(dy, 0) - pen, std::max(dx, 0) + pen, std::max(dy, 0) + pen};
    const RowRuns streak = Surface::wideLineRuns(dx, dy, 0, 0, pen, around, store);
    return core ? Stamp(width, streak, {}, core->outerAt(0, 0)) : Stamp(width, streak);
  });
}

// What a dot looks like: its pens and colours, from its size and colour alone, which change
// only when it pops or respawns. Kept per dot row and checked against the dot each time.
struct Look {
  float size = -1;
  int16_t r = -1, g = -1, b = -1;
  int pen = 0, outerPen = 0, innerPen = 0;  // the streak's, then pass 1's outer and inner pens
  Rgb dark = 0, rim = 0, bright = 0;
};

const Look& lookOf(const Dot& d, Look& look) {
  if (look.size == d.size && look.r == d.r && look.g == d.g && look.b == d.b) return look;
  look.size = d.size;
  look.r = d.r;
  look.g = d.g;
  look.b = d.b;
  double w = d.size;
  look.pen = penFor(w);
  w = 0.9 * d.size - 2;
  look.outerPen = penFor(w);
  w -= 2;
  look.innerPen = penFor(w);
  look.dark = scaled(0.8, d.r / 2.7, d.g / 2.7, d.b / 2.7);
  look.rim = scaled(0.9, 0.5 * d.r + 37, 0.5 * d.g + 37, 0.5 * d.b + 37);
  const double r2 = 0.9 * d.r + 52, g2 = 0.9 * d.g + 52, b2 = 0.9 * d.b + 52;
  const double mean = (r2 + g2 + b2) / 3;
  const double l = 255 * (std::pow(10 * mean / 255, 2) / 100);
  look.bright = scaled(0.8, l / 2 + r2 / 1.5, l / 2 + g2 / 1.5, l / 2 + b2 / 1.5);
  return look;
}

// A dot made ready to draw: its pixel, where its streak starts, its look and its stamps.
struct Placed {
  int px = 0, py = 0;  // the dot's pixel
  int fx = 0, fy = 0;  // where the streak starts
  int qx = 0, qy = 0;  // where pass 1's short line starts
  const Look* look = nullptr;
  const Core* core = nullptr;      // pass 1 as a stamp, or drawn line by line
  const Stamp* streak = nullptr;   // pass 0 as a stamp, or filled row by row
};

}  // namespace

// What dot drawing keeps from frame to frame, in the render state: each dot's look, and the
// stamps of the shapes drawn so far.
struct DotDrawingCache {
  std::vector<Look> looks;       // by dot row, checked against the dot at each use
  std::vector<Core> cores;       // by outer pen and offset (coreOf)
  StreakStamps streaks;
  std::vector<Placed> placed;    // drawDots' dots of this frame
  std::vector<RowRun> store;     // a long streak's runs
};

namespace {

DotDrawingCache& cacheOf(RenderContext& game) {
  if (!game.render.dotcache) game.render.dotcache = std::make_shared<DotDrawingCache>();
  return *game.render.dotcache;
}

// Dot i's kept look, room made for it.
Look& keptLook(DotDrawingCache& cache, int i) {
  if (static_cast<size_t>(i) >= cache.looks.size()) cache.looks.resize(static_cast<size_t>(i) + 1);
  return cache.looks[static_cast<size_t>(i)];
}

Placed place(RenderContext& game, DotDrawingCache& cache, Surface& target, int i, const Look& look) {
  const Dot& d = game.level.dots[i];
  const LevelInfo& info = game.level.info;
  Placed p;
  p.look = &look;
  const double sx = static_cast<double>(d.x) + info.viewx;
  const double sy = static_cast<double>(d.y) + info.viewy + 1;
  p.px = roundToInt(sx);
  p.py = roundToInt(sy);
  p.qx = roundToInt(sx - 0.5);
  p.qy = roundToInt(sy - 0.5);
  p.fx = roundToInt(static_cast<double>(d.lastx) + info.viewx);
  p.fy = roundToInt(static_cast<double>(d.lasty) + info.viewy + 1);
  // A core slot holds one inner pen per outer pen: the outer one less 2, at least 1, as
  // rounding gives it; anything else would be drawn line by line.
  const int dqx = p.qx - p.px, dqy = p.qy - p.py;
  if (look.outerPen >= 2 && look.outerPen <= kKeptCorePens && look.innerPen == std::max(1, look.outerPen - 2) &&
      (dqx == 0 || dqx == -1) && (dqy == 0 || dqy == -1))
    p.core = &coreOf(cache.cores, target.width(), look.outerPen, look.innerPen, dqx, dqy);
  const int64_t dx = int64_t{p.fx} - p.px, dy = int64_t{p.fy} - p.py;
  if (look.pen >= 2 && look.pen <= kStampedPen && std::abs(dx) <= kStampedReach && std::abs(dy) <= kStampedReach &&
      (p.core || look.outerPen < 2))
    p.streak = streakStamp(cache.streaks, target.width(), look.pen, static_cast<int>(dx), static_cast<int>(dy), p.core);
  return p;
}

void drawStreak(DotDrawingCache& cache, Surface& target, const Placed& p) {
  const Look& look = *p.look;
  if (p.streak) {
    target.drawStamp(*p.streak, p.px, p.py, look.dark);
  } else if (look.pen < 2) {
    target.line(p.fx, p.fy, p.px, p.py, look.dark, Pen{look.pen});
  } else {
    const RowRuns streak = Surface::wideLineRuns(p.fx, p.fy, p.px, p.py, look.pen, target.bounds(), cache.store);
    if (p.core)
      target.fillRuns(streak, look.dark, p.core->outerAt(p.px, p.py));
    else
      target.fillRuns(streak, look.dark);
  }
}

void drawCore(Surface& target, const Placed& p) {
  const Look& look = *p.look;
  if (p.core) {
    target.drawStamp(p.core->stamp, p.px, p.py, look.rim, look.bright);
  } else {
    target.line(p.qx, p.qy, p.px, p.py, look.rim, Pen{look.outerPen});
    target.line(p.px, p.py, p.px, p.py, look.bright, Pen{look.innerPen});
  }
}

bool dotsShown(const LoopState& loop) {
  return !loop.levelcomplete && loop.mode != Mode::Challenges && loop.introcountdown <= 0;
}

// A dot waiting to pop in has no place of its own yet: it shows from its launch on.
bool drawn(const Dot& d) { return d.alive && !d.waiting; }

}  // namespace

void drawDot(RenderContext& game, Surface& target, int i, int pass) {
  const Dot& d = game.level.dots[i];
  if (!drawn(d) || !dotsShown(game.loop)) return;
  DotDrawingCache& cache = cacheOf(game);
  cache.streaks.makeRoom(target.width(), 1);
  const Placed p = place(game, cache, target, i, lookOf(d, keptLook(cache, i)));
  if (pass == 0)
    drawStreak(cache, target, p);
  else
    drawCore(target, p);
}

void drawDots(RenderContext& game, Surface& target) {
  if (!dotsShown(game.loop)) return;
  const int n = game.level.info.maxdots;
  if (n <= 0) return;
  DotDrawingCache& cache = cacheOf(game);
  keptLook(cache, n - 1);  // every dot's look in place before any is pointed to
  cache.streaks.makeRoom(target.width(), static_cast<size_t>(n));
  std::vector<Placed>& placed = cache.placed;
  placed.clear();
  for (int i = 0; i < n; ++i) {
    const Dot& d = game.level.dots[i];
    if (drawn(d)) placed.push_back(place(game, cache, target, i, lookOf(d, keptLook(cache, i))));
  }
  // The streak stamps are many and cold: each is fetched a few dots ahead, its header
  // before its list of writes.
  constexpr size_t kHeaderAhead = 16, kWritesAhead = 8;
  const size_t count = placed.size();
  for (size_t k = 0; k < count; ++k) {
    if (k + kHeaderAhead < count) __builtin_prefetch(placed[k + kHeaderAhead].streak);
    if (k + kWritesAhead < count && placed[k + kWritesAhead].streak) placed[k + kWritesAhead].streak->prefetch();
    drawStreak(cache, target, placed[k]);
  }
  for (const Placed& p : placed) drawCore(target, p);
}

}  // namespace fizz
