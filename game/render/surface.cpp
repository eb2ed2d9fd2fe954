// Pixel primitives of the drawing surface: copies, lines, boxes, hatches and circles.
// Text lives in surface_text.cpp, picture files in surface_io.cpp.
//
// Every primitive clips against the surface itself, so callers may pass any coordinates,
// including ones far outside the picture; arithmetic that could leave the int range is done
// in 64-bit (or 128-bit where squares of far coordinates meet).
//
// Wide pens work in doubled coordinates: a pixel (i, j) has its centre at (2i, 2j) and a pen
// of width w has radius w. An even width shifts the line's end points by half a pixel up and
// left (-1 in doubled units), which keeps every doubled quantity an integer, so whether a
// pixel belongs to a pen's shape is always decidable exactly in integers. The fast paths
// (row runs of wide lines, rings of wide circles) are built to agree with that test.
#include "render/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fizz {

namespace {

using i64 = int64_t;
using i128 = __int128;

// ---- dash patterns ----
//
// Patterns of width-1 pens, in pixels along the line, "on" runs first:
//   dashed        18 on, 6 off
//   dotted         3 on, 3 off
//   dash-dot       9 on, 6 off, 3 on, 6 off
//   dash-dot-dot   9 on, 3 off, 3 on, 3 off, 3 on, 3 off
// A pattern starts afresh at each line() call and runs on around a box's perimeter (from
// the top-left corner, clockwise) and around a circle (from the top, clockwise).
struct Dash {
  int period;     // pixels, at most 32
  uint32_t bits;  // bit k set: pixel k of the period is drawn
  bool on(i64 pos) const { return (bits >> (pos % period)) & 1u; }
};

constexpr Dash makeDash(std::initializer_list<int> runs) {
  Dash d{0, 0};
  bool on = true;
  for (int run : runs) {
    for (int k = 0; k < run; ++k, ++d.period)
      if (on) d.bits |= 1u << d.period;
    on = !on;
  }
  return d;
}

constexpr Dash kSolid = makeDash({1});
constexpr Dash kDashes[] = {
    kSolid,
    makeDash({18, 6}),
    makeDash({3, 3}),
    makeDash({9, 6, 3, 6}),
    makeDash({9, 3, 3, 3, 3, 3}),
};

const Dash& dashOf(Pen pen) {
  const int style = static_cast<int>(pen.style);
  if (pen.width > 1 || style < 0 || style > 4) return kSolid;
  return kDashes[style];
}

// Wider pens than this are drawn at this width; it keeps the exact tests in range.
constexpr i64 kMaxPen = 1 << 16;
// Wide lines with an end further out than this are first cut down to the part near the
// surface (their caps are then far outside it anyway).
constexpr i64 kFar = 1 << 20;

i64 floorDiv(i64 a, i64 b) {  // b > 0
  i64 q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
i64 ceilDiv(i64 a, i64 b) { return -floorDiv(-a, b); }  // b > 0

// floor(sqrt(v)) for 0 <= v < 2^100.
i64 isqrt(i128 v) {
  if (v <= 0) return 0;
  auto s = static_cast<i64>(std::sqrt(static_cast<long double>(v)));
  while (static_cast<i128>(s) * s > v) --s;
  while (static_cast<i128>(s + 1) * (s + 1) <= v) ++s;
  return s;
}

struct Canvas {
  uint32_t* px;
  i64 w, h;
  uint32_t* row(i64 y) const { return px + y * w; }
  bool inside(i64 x, i64 y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

// n >= 1 pixels of p from d. Runs of a wide line are short and of every length, where a
// plain loop's tail handling costs more than the stores: whole 4-pixel stores cover the
// run, the last one overlapping the previous.
inline void fillRun(uint32_t* d, i64 n, uint32_t p) {
#if defined(__SSE2__)
  if (n >= 4) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(p));
    i64 i = 0;
    for (; i + 8 <= n; i += 8) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), v);
    }
    if (i + 4 < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), v);
    return;
  }
  d[0] = p;
  d[n - 1] = p;
  if (n == 3) d[1] = p;
#else
  std::fill_n(d, n, p);
#endif
}

// Solid run of row y from x0 to x1 inclusive, clipped.
inline void span(const Canvas& c, i64 x0, i64 x1, i64 y, uint32_t p) {
  if (y < 0 || y >= c.h) return;
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, c.w - 1);
  if (x0 <= x1) fillRun(c.row(y) + x0, x1 - x0 + 1, p);
}

// Solid rectangle, corners inclusive, clipped.
void rect(const Canvas& c, i64 x0, i64 y0, i64 x1, i64 y1, uint32_t p) {
  y0 = std::max<i64>(y0, 0);
  y1 = std::min<i64>(y1, c.h - 1);
  for (i64 y = y0; y <= y1; ++y) span(c, x0, x1, y, p);
}

// ---- width-1 lines ----

// Bresenham from (x1, y1) to (x2, y2), both ends drawn. The pixel set does not depend on
// the direction (ties round the same way both ways); the dash pattern runs from (x1, y1)
// with the first pixel at pattern position pos. Returns the number of pixels of the line,
// drawn or clipped, so that a polyline can carry the pattern on.
i64 thinLine(const Canvas& c, i64 x1, i64 y1, i64 x2, i64 y2, uint32_t p, const Dash& dash,
             i64 pos) {
  const i64 n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  // Walk from the end with the smaller major coordinate; pattern index flips if reversed.
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  bool reversed = xMajor ? (x2 < x1) : (y2 < y1);
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Major coordinate m(k) = m1 + k, minor n(k) = n1 + sn * round(k * dmin / dmaj), k = 0..n.
  const i64 m1 = xMajor ? x1 : y1, n1 = xMajor ? y1 : x1;
  const i64 dmaj = n, dmin = std::abs(xMajor ? y2 - y1 : x2 - x1);
  const i64 sn = (xMajor ? y2 - y1 : x2 - x1) < 0 ? -1 : 1;
  const i64 extMaj = xMajor ? c.w : c.h, extMin = xMajor ? c.h : c.w;
  const i64 k0 = std::max<i64>(0, -m1), k1 = std::min<i64>(n, extMaj - 1 - m1);
  if (k0 > k1) return n + 1;
  if (dmaj == 0) {
    if (c.inside(x1, y1) && dash.on(pos)) c.row(y1)[x1] = p;
    return 1;
  }
  // minor offset = floor((2k dmin + dmaj) / 2dmaj): q and remainder r, stepped per pixel.
  const i128 num = static_cast<i128>(2) * k0 * dmin + dmaj;
  i64 q = static_cast<i64>(num / (2 * dmaj)), r = static_cast<i64>(num % (2 * dmaj));
  for (i64 k = k0; k <= k1; ++k) {
    const i64 mn = n1 + sn * q;
    if (mn >= 0 && mn < extMin && dash.on(pos + (reversed ? n - k : k))) {
      const i64 mj = m1 + k;
      if (xMajor)
        c.row(mn)[mj] = p;
      else
        c.row(mj)[mn] = p;
    }
    r += 2 * dmin;
    if (r >= 2 * dmaj) {
      r -= 2 * dmaj;
      ++q;
    }
  }
  return n + 1;
}

// ---- wide lines ----

// Liang-Barsky cut of the segment to [lo, hi] on both axes; false if nothing is left.
bool cutSegment(double& ax, double& ay, double& bx, double& by, double xlo, double xhi,
                double ylo, double yhi) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  auto edge = [&](double pp, double q) {
    if (pp == 0) return q >= 0;
    const double t = q / pp;
    if (pp < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, ax - xlo) || !edge(dx, xhi - ax) || !edge(-dy, ay - ylo) || !edge(dy, yhi - ay))
    return false;
  const double nax = ax + t0 * dx, nay = ay + t0 * dy;
  bx = ax + t1 * dx;
  by = ay + t1 * dy;
  ax = nax;
  ay = nay;
  return true;
}

// Pixel runs of a round dot of width w on pixel (0, 0): w rows, offsets -(w/2) .. w-1-(w/2),
// each the pixels within w/2 of the dot's centre (half a pixel up-left for even w).
void buildDot(std::vector<RowRun>& runs, i64 w) {
  const i64 shift = (w % 2 == 0) ? 1 : 0;
  runs.resize(static_cast<size_t>(w));
  for (i64 k = 0; k < w; ++k) {
    const i64 e = 2 * (k - w / 2) + shift;  // doubled row offset from the centre
    const i64 s = isqrt(static_cast<i128>(w) * w - e * e);
    runs[static_cast<size_t>(k)] = {static_cast<int32_t>(ceilDiv(-shift - s, 2)),
                                    static_cast<int32_t>(floorDiv(s - shift, 2))};
  }
}

const std::vector<RowRun>& dotRuns(i64 w) {
  constexpr i64 kCached = 256;
  thread_local std::vector<std::vector<RowRun>> cache(kCached + 1);
  thread_local std::vector<RowRun> large;
  thread_local i64 largeWidth = 0;
  if (w <= kCached) {
    std::vector<RowRun>& runs = cache[static_cast<size_t>(w)];
    if (runs.empty()) buildDot(runs, w);
    return runs;
  }
  if (largeWidth != w) {
    buildDot(large, w);
    largeWidth = w;
  }
  return large;
}

// A wide line: the pixels within w/2 of the segment, i.e. two end dots joined by a band of
// width w. The shape is convex, so each row is one run, and its left end follows one piece
// of the outline at a time: the upper dot's arc down to where the band's left edge touches
// it, then that straight edge, then the lower dot's arc (likewise on the right). The arcs
// come exact from the dot table; a straight edge is found in floating point. With the
// half-pixel shift of even widths an edge can never pass exactly through a pixel centre
// (the parities of both sides of the equation differ), but far from the ends rounding may
// bring it within reach of one: such a pixel is decided by the exact test.
class WideLine {
 public:
  WideLine(i64 x1, i64 y1, i64 x2, i64 y2, i64 w) : w_(w), dot_(dotRuns(w)) {
    // U is the upper end (the left one on a level line), V the other.
    if (y2 < y1 || (y2 == y1 && x2 < x1)) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    ux_ = x1;
    uy_ = y1;
    vx_ = x2;
    vy_ = y2;
    const i64 shift = (w % 2 == 0) ? 1 : 0;
    ax_ = 2 * x1 - shift;
    ay_ = 2 * y1 - shift;
    dx_ = 2 * (x2 - x1);
    dy_ = 2 * (y2 - y1);  // >= 0
    L_ = dx_ * dx_ + dy_ * dy_;
    if (L_ == 0) {  // a dot: both ends on U's arcs
      leftUpTo_ = rightUpTo_ = std::numeric_limits<i64>::max();
      return;
    }
    // The band's edges touch the dots at U +- R n and V +- R n, n the unit normal
    // (-dy, dx) / sqrt(L), pointing left. In doubled rows: U's arc is the outline down to
    // row ay + R dx / sqrt(L) on the left (ay - R dx / sqrt(L) on the right), V's arc from
    // that plus dy.
    const double s = std::sqrt(static_cast<double>(L_));
    const double lift = static_cast<double>(w) * static_cast<double>(dx_) / s;
    const double tl = static_cast<double>(ay_) + lift, tr = static_cast<double>(ay_) - lift;
    leftUpTo_ = floorOf(tl * 0.5);
    leftFrom_ = -floorOf(-(tl + static_cast<double>(dy_)) * 0.5);
    rightUpTo_ = floorOf(tr * 0.5);
    rightFrom_ = -floorOf(-(tr + static_cast<double>(dy_)) * 0.5);
    if (dy_ > 0) {
      // Edges: (X - ax) dy - (Y - ay) dx = -+R sqrt(L).
      slope_ = static_cast<double>(dx_) / static_cast<double>(dy_);
      half_ = static_cast<double>(w) * s / static_cast<double>(dy_);
    }
  }

  // Rows of the shape: each end dot reaches w/2 rows up and w - 1 - w/2 rows down.
  i64 firstRow() const { return uy_ - w_ / 2; }
  i64 lastRow() const { return vy_ - w_ / 2 + w_ - 1; }

  // The shape's run on row j, firstRow() <= j <= lastRow().
  void run(i64 j, i64& lo, i64& hi) const {
    const i64 k0 = w_ / 2;  // dot row k is offset k - k0 from its centre row
    if (j <= leftUpTo_)
      lo = ux_ + dot_[static_cast<size_t>(j - uy_ + k0)].left;
    else if (j >= leftFrom_)
      lo = vx_ + dot_[static_cast<size_t>(j - vy_ + k0)].left;
    else
      lo = firstIn(static_cast<double>(ax_) + static_cast<double>(2 * j - ay_) * slope_ - half_, j);
    if (j <= rightUpTo_)
      hi = ux_ + dot_[static_cast<size_t>(j - uy_ + k0)].right;
    else if (j >= rightFrom_)
      hi = vx_ + dot_[static_cast<size_t>(j - vy_ + k0)].right;
    else
      hi = lastIn(static_cast<double>(ax_) + static_cast<double>(2 * j - ay_) * slope_ + half_, j);
  }

  void fill(const Canvas& c, uint32_t p) const {
    const i64 j0 = std::max<i64>(0, firstRow());
    const i64 j1 = std::min<i64>(c.h - 1, lastRow());
    const i64 xmax = c.w - 1;
    for (i64 j = j0; j <= j1; ++j) {
      i64 lo, hi;
      run(j, lo, hi);
      lo = std::max<i64>(lo, 0);
      hi = std::min(hi, xmax);
      if (lo <= hi) fillRun(c.row(j) + lo, hi - lo + 1, p);
    }
  }

 private:
  // floor() without a library call, for the moderate values here (|v| < 2^52).
  static i64 floorOf(double v) {
    auto t = static_cast<i64>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
  }

  // Exact membership of pixel (i, j) in the line's shape.
  bool contains(i64 i, i64 j) const {
    const i64 R = w_, vx = 2 * i - ax_, vy = 2 * j - ay_;
    const i64 t = vx * dx_ + vy * dy_;
    if (t <= 0) return vx * vx + vy * vy <= R * R;
    if (t >= L_) {
      const i64 qx = vx - dx_, qy = vy - dy_;
      return qx * qx + qy * qy <= R * R;
    }
    const i128 cross = static_cast<i128>(vx) * dy_ - static_cast<i128>(vy) * dx_;
    return cross * cross <= static_cast<i128>(R * R) * L_;
  }

  // The first pixel column whose doubled x is >= X, and the last whose is <= X. An edge
  // within rounding distance of a pixel centre is settled by the exact test.
  static constexpr double kTie = 1e-6;
  i64 firstIn(double X, i64 j) const {
    const double a = std::clamp(X * 0.5, -1e15, 1e15);
    auto t = static_cast<i64>(a);
    if (static_cast<double>(t) < a) ++t;  // ceil
    const double d = static_cast<double>(t) - a;
    if (d < kTie) return contains(t, j) ? t : t + 1;
    if (d > 1 - kTie) return contains(t - 1, j) ? t - 1 : t;
    return t;
  }
  i64 lastIn(double X, i64 j) const {
    const double a = std::clamp(X * 0.5, -1e15, 1e15);
    auto t = static_cast<i64>(a);
    if (static_cast<double>(t) > a) --t;  // floor
    const double d = a - static_cast<double>(t);
    if (d < kTie) return contains(t, j) ? t : t - 1;
    if (d > 1 - kTie) return contains(t + 1, j) ? t + 1 : t;
    return t;
  }

  i64 w_;
  const std::vector<RowRun>& dot_;
  i64 ux_, uy_, vx_, vy_;       // end pixels, U above V
  i64 ax_, ay_, dx_, dy_, L_;   // doubled: U's centre, V - U, |V - U|^2
  i64 leftUpTo_, leftFrom_ = 0, rightUpTo_, rightFrom_ = 0;  // rows of the outline's pieces
  double slope_ = 0, half_ = 0;
};

// Lines with an end further out than kFar are cut down to the part within reach of the
// window (columns left..right, rows top..bottom); the new ends are more than w from every
// pixel of it, so their round caps draw nothing there. False when nothing is left.
bool cutFar(i64& x1, i64& y1, i64& x2, i64& y2, i64 w, i64 left, i64 top, i64 right, i64 bottom) {
  if (std::max({std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)}) <= kFar) return true;
  const double m = static_cast<double>(w) + 4;
  double ax = static_cast<double>(x1), ay = static_cast<double>(y1);
  double bx = static_cast<double>(x2), by = static_cast<double>(y2);
  if (!cutSegment(ax, ay, bx, by, static_cast<double>(left) - m, static_cast<double>(right + 1) + m,
                  static_cast<double>(top) - m, static_cast<double>(bottom + 1) + m))
    return false;
  x1 = std::llround(ax);
  y1 = std::llround(ay);
  x2 = std::llround(bx);
  y2 = std::llround(by);
  return true;
}

void wideLine(const Canvas& c, i64 x1, i64 y1, i64 x2, i64 y2, i64 w, uint32_t p) {
  w = std::min(w, kMaxPen);
  if (!cutFar(x1, y1, x2, y2, w, 0, 0, c.w - 1, c.h - 1)) return;
  WideLine(x1, y1, x2, y2, w).fill(c, p);
}

// The part of run [lo, hi] of row y that lies on the picture.
inline void clippedRun(const Canvas& c, i64 y, i64 lo, i64 hi, uint32_t p) {
  lo = std::max<i64>(lo, 0);
  hi = std::min<i64>(hi, c.w - 1);
  if (lo <= hi) fillRun(c.row(y) + lo, hi - lo + 1, p);
}

// ---- circles ----

// Octant height of a width-1 circle of radius r at x: round(sqrt(r^2 - x^2)), i.e. the y with
// (2y - 1)^2 < 4(r^2 - x^2) <= (2y + 1)^2 (never a tie: the middle term is even).
i64 octantY(i64 r, i64 x) {
  const i128 t = 4 * (static_cast<i128>(r) * r - static_cast<i128>(x) * x);
  i64 s = isqrt(t);
  if (static_cast<i128>(s) * s < t) ++s;  // ceil(sqrt(t))
  return s / 2;
}

// Width-1 circle, walked clockwise from the top so that the dash pattern runs around it.
// Only the stretch of each octant that can touch the surface is visited, so a huge radius
// costs no more than the surface's size.
void thinCircle(const Canvas& c, i64 cx, i64 cy, i64 r, uint32_t p, const Dash& dash) {
  if (r == 0) {
    if (c.inside(cx, cy)) c.row(cy)[cx] = p;
    return;
  }
  // The first octant runs x = 0..m while x <= y.
  i64 m = static_cast<i64>(static_cast<double>(r) * 0.7071067811865476);
  while (m + 1 <= octantY(r, m + 1)) ++m;
  while (m > octantY(r, m)) --m;
  // Odd octants run backwards, without their x = 0 point (the next octant starts there)
  // and without x = m when that point lies on the diagonal (the previous one ends there).
  const i64 mOdd = octantY(r, m) == m ? m - 1 : m;
  struct Octant {
    int sx, sy;    // signs of the (a, b) offsets
    bool swapped;  // offset is (y, x) rather than (x, y)
  };
  static constexpr Octant kOctants[8] = {
      {1, -1, false}, {1, -1, true}, {1, 1, true},  {1, 1, false},
      {-1, 1, false}, {-1, 1, true}, {-1, -1, true}, {-1, -1, false},
  };
  i64 base = 0;
  for (int o = 0; o < 8; ++o) {
    const Octant& oc = kOctants[o];
    const bool forward = o % 2 == 0;
    const i64 xa = forward ? 0 : 1, xb = forward ? m : mOdd;
    // The offset coordinate equal to +-x must land on the surface.
    const i64 centre = oc.swapped ? cy : cx, ext = oc.swapped ? c.h : c.w;
    const int sign = oc.swapped ? oc.sy : oc.sx;
    i64 lo = sign > 0 ? -centre : centre - (ext - 1);
    i64 hi = sign > 0 ? ext - 1 - centre : centre;
    lo = std::max(lo, xa);
    hi = std::min(hi, xb);
    for (i64 x = lo; x <= hi; ++x) {
      const i64 index = base + (forward ? x : mOdd - x);
      if (!dash.on(index)) continue;
      const i64 y = octantY(r, x);
      const i64 px = cx + oc.sx * (oc.swapped ? y : x);
      const i64 py = cy + oc.sy * (oc.swapped ? x : y);
      if (c.inside(px, py)) c.row(py)[px] = p;
    }
    base += xb - xa + 1;
  }
}

// Ring of pixel centres within w/2 of the circle of radius r (centre shifted for even w,
// as for lines), filled row by row with exact integer bounds.
void wideCircle(const Canvas& c, i64 cx, i64 cy, i64 r, i64 w, uint32_t p) {
  w = std::min(w, kMaxPen);
  const i64 shift = (w % 2 == 0) ? 1 : 0;
  const i64 cx2 = 2 * cx - shift, cy2 = 2 * cy - shift;
  const i64 ro = 2 * r + w, ri = std::max<i64>(0, 2 * r - w);
  const i128 ro2 = static_cast<i128>(ro) * ro, ri2 = static_cast<i128>(ri) * ri;
  const i64 j0 = std::max<i64>(0, ceilDiv(cy2 - ro, 2));
  const i64 j1 = std::min<i64>(c.h - 1, floorDiv(cy2 + ro, 2));
  for (i64 j = j0; j <= j1; ++j) {
    const i128 e = 2 * j - cy2, e2 = e * e;
    if (e2 > ro2) continue;
    const i64 s = isqrt(ro2 - e2);  // |2i - cx2| <= s
    const i64 i0 = ceilDiv(cx2 - s, 2), i1 = floorDiv(cx2 + s, 2);
    if (ri > 0 && e2 <= ri2 - 1) {
      const i64 sh = isqrt(ri2 - 1 - e2);  // hole: |2i - cx2| <= sh
      span(c, i0, ceilDiv(cx2 - sh, 2) - 1, j, p);
      span(c, floorDiv(cx2 + sh, 2) + 1, i1, j, p);
    } else {
      span(c, i0, i1, j, p);
    }
  }
}

// ---- copies ----

// Clips a w x h copy from (sx, sy) of a srcW x srcH picture to (dx, dy) of a dstW x dstH one.
bool clipCopy(i64& dx, i64& dy, i64& sx, i64& sy, i64& w, i64& h, i64 dstW, i64 dstH, i64 srcW,
              i64 srcH) {
  if (w <= 0 || h <= 0) return false;
  const i64 cutX = std::max({i64{0}, -dx, -sx}), cutY = std::max({i64{0}, -dy, -sy});
  dx += cutX;
  sx += cutX;
  w -= cutX;
  dy += cutY;
  sy += cutY;
  h -= cutY;
  w = std::min({w, dstW - dx, srcW - sx});
  h = std::min({h, dstH - dy, srcH - sy});
  return w > 0 && h > 0;
}

void rowOp(uint32_t* d, const uint32_t* s, i64 n, CopyOp op) {
  switch (op) {
    case CopyOp::Copy:
      std::memmove(d, s, static_cast<size_t>(n) * 4);
      break;
    case CopyOp::Or:
      for (i64 i = 0; i < n; ++i) d[i] |= s[i];
      break;
    case CopyOp::And:
      for (i64 i = 0; i < n; ++i) d[i] &= s[i];
      break;
  }
}

bool overlaps(i64 ax, i64 ay, i64 bx, i64 by, i64 w, i64 h) {
  return ax < bx + w && bx < ax + w && ay < by + h && by < ay + h;
}

}  // namespace

// ---- pixels ----

Surface::Surface(int width, int height, Rgb fill) { resize(width, height, fill); }

void Surface::resize(int width, int height, Rgb fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, toPixel(fill));
}

void Surface::clear(Rgb color) { std::fill(pixels_.begin(), pixels_.end(), toPixel(color)); }

Rgb Surface::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return fromPixel(pixels_[static_cast<size_t>(y) * width_ + x]);
}

void Surface::setPixel(int x, int y, Rgb color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = toPixel(color);
}

// ---- copies ----

void Surface::copyFrom(int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
                       CopyOp op) {
  i64 x = dx, y = dy, u = sx, v = sy, cw = w, ch = h;
  if (!clipCopy(x, y, u, v, cw, ch, width_, height_, src.width_, src.height_)) return;
  const uint32_t* s = src.pixels();
  const i64 sw = src.width_;
  if (&src == this && op != CopyOp::Copy && overlaps(x, y, u, v, cw, ch)) {
    // OR and AND read what they overwrite: work from a snapshot of the source rectangle.
    std::vector<uint32_t> tmp(static_cast<size_t>(cw * ch));
    for (i64 r = 0; r < ch; ++r)
      std::memcpy(&tmp[r * cw], pixels_.data() + (v + r) * sw + u, static_cast<size_t>(cw) * 4);
    for (i64 r = 0; r < ch; ++r) rowOp(pixels_.data() + (y + r) * width_ + x, &tmp[r * cw], cw, op);
    return;
  }
  if (op == CopyOp::Copy && cw == width_ && cw == sw) {
    // Whole rows on both sides: one block.
    const size_t bytes = static_cast<size_t>(cw * ch) * 4;
    if (&src == this)
      std::memmove(pixels_.data() + y * width_, s + v * sw, bytes);
    else
      std::memcpy(pixels_.data() + y * width_, s + v * sw, bytes);
    return;
  }
  // Row order for a self-copy moving down: bottom row first, like memmove.
  const bool upward = &src == this && y > v;
  for (i64 k = 0; k < ch; ++k) {
    const i64 r = upward ? ch - 1 - k : k;
    rowOp(pixels_.data() + (y + r) * width_ + x, s + (v + r) * sw + u, cw, op);
  }
}

void Surface::copyMasked(int dx, int dy, int w, int h, const Surface& sprite, const Surface& mask,
                         int sx, int sy) {
  copyFrom(dx, dy, w, h, mask, sx, sy, CopyOp::Or);
  copyFrom(dx, dy, w, h, sprite, sx, sy, CopyOp::And);
}

void Surface::copyKeyed(int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
                        Rgb key) {
  i64 x = dx, y = dy, u = sx, v = sy, cw = w, ch = h;
  if (!clipCopy(x, y, u, v, cw, ch, width_, height_, src.width_, src.height_)) return;
  const uint32_t k = toPixel(key);
  const uint32_t* s = src.pixels();
  i64 sw = src.width_;
  std::vector<uint32_t> tmp;
  if (&src == this && overlaps(x, y, u, v, cw, ch)) {
    tmp.resize(static_cast<size_t>(cw * ch));
    for (i64 r = 0; r < ch; ++r)
      std::memcpy(&tmp[r * cw], s + (v + r) * sw + u, static_cast<size_t>(cw) * 4);
    s = tmp.data();
    sw = cw;
    u = v = 0;
  }
  for (i64 r = 0; r < ch; ++r) {
    uint32_t* d = pixels_.data() + (y + r) * width_ + x;
    const uint32_t* sr = s + (v + r) * sw + u;
    for (i64 i = 0; i < cw; ++i)
      if (sr[i] != k) d[i] = sr[i];
  }
}

void Surface::stretchFrom(int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                          int sw, int sh, CopyOp op) {
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || empty() || src.empty()) return;
  if (&src == this) {
    const Surface copy = src;
    stretchFrom(dx, dy, dw, dh, copy, sx, sy, sw, sh, op);
    return;
  }
  // Destination pixel i samples source pixel floor((i + 1/2) sw / dw): the source pixel
  // under its centre.
  const i64 i0 = std::max<i64>(0, -static_cast<i64>(dx));
  const i64 i1 = std::min<i64>(dw, static_cast<i64>(width_) - dx);
  const i64 j0 = std::max<i64>(0, -static_cast<i64>(dy));
  const i64 j1 = std::min<i64>(dh, static_cast<i64>(height_) - dy);
  if (i0 >= i1 || j0 >= j1) return;
  std::vector<i64> cols;  // source column per destination column, -1 when outside the source
  cols.reserve(static_cast<size_t>(i1 - i0));
  for (i64 i = i0; i < i1; ++i) {
    const i64 u = sx + static_cast<i64>(static_cast<i128>(2 * i + 1) * sw / (2 * static_cast<i64>(dw)));
    cols.push_back(u >= 0 && u < src.width_ ? u : -1);
  }
  for (i64 j = j0; j < j1; ++j) {
    const i64 v = sy + static_cast<i64>(static_cast<i128>(2 * j + 1) * sh / (2 * static_cast<i64>(dh)));
    if (v < 0 || v >= src.height_) continue;
    const uint32_t* s = src.pixels() + v * src.width_;
    uint32_t* d = pixels_.data() + (dy + j) * width_ + dx;
    for (i64 i = i0; i < i1; ++i) {
      const i64 u = cols[static_cast<size_t>(i - i0)];
      if (u < 0) continue;
      switch (op) {
        case CopyOp::Copy: d[i] = s[u]; break;
        case CopyOp::Or: d[i] |= s[u]; break;
        case CopyOp::And: d[i] &= s[u]; break;
      }
    }
  }
}

// ---- pen and brush ----

void Surface::line(int x1, int y1, int x2, int y2, Rgb color, Pen pen) {
  if (empty()) return;
  const Canvas c{pixels_.data(), width_, height_};
  if (pen.width <= 1)
    thinLine(c, x1, y1, x2, y2, toPixel(color), dashOf(pen), 0);
  else
    wideLine(c, x1, y1, x2, y2, pen.width, toPixel(color));
}

// The outline of box(): width 1 walks the perimeter clockwise from the top-left corner
// with one running dash pattern; a wider pen is four solid bands centred on the edges,
// meeting in square corners. A box of zero size is a dot, like a zero-length line.
static void boxOutline(const Canvas& c, i64 x1, i64 y1, i64 x2, i64 y2, Pen pen, uint32_t p) {
  if (pen.width <= 1) {
    const Dash& dash = dashOf(pen);
    if (x1 == x2 || y1 == y2) {
      thinLine(c, x1, y1, x2, y2, p, dash, 0);
      return;
    }
    i64 pos = thinLine(c, x1, y1, x2, y1, p, dash, 0);
    pos += thinLine(c, x2, y1 + 1, x2, y2, p, dash, pos);
    pos += thinLine(c, x2 - 1, y2, x1, y2, p, dash, pos);
    if (y2 - 1 >= y1 + 1) thinLine(c, x1, y2 - 1, x1, y1 + 1, p, dash, pos);
    return;
  }
  const i64 w = std::min<i64>(pen.width, kMaxPen);
  if (x1 == x2 && y1 == y2) {
    wideLine(c, x1, y1, x1, y1, w, p);
    return;
  }
  const i64 a = w / 2;  // each edge covers edge - a .. edge - a + w - 1
  const i64 ox1 = x1 - a, oy1 = y1 - a, ox2 = x2 - a + w - 1, oy2 = y2 - a + w - 1;
  rect(c, ox1, oy1, ox2, std::min(oy2, y1 - a + w - 1), p);  // top band
  rect(c, ox1, std::max(oy1, y2 - a), ox2, oy2, p);          // bottom band
  rect(c, ox1, oy1, std::min(ox2, x1 - a + w - 1), oy2, p);  // left band
  rect(c, std::max(ox1, x2 - a), oy1, ox2, oy2, p);          // right band
}

void Surface::box(int x1, int y1, int x2, int y2, Rgb color, Pen pen, Fill fill) {
  if (empty()) return;
  const Canvas c{pixels_.data(), width_, height_};
  i64 l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  // The interior first, so that the outline (and its dash gaps) lie over it.
  const uint32_t f = toPixel(fill.color);
  const i64 cl = std::max<i64>(l, 0), cr = std::min<i64>(r, width_ - 1);
  const i64 ct = std::max<i64>(t, 0), cb = std::min<i64>(b, height_ - 1);
  if (cl <= cr && ct <= cb) {
    switch (fill.style) {
      case FillStyle::Solid:
        rect(c, cl, ct, cr, cb, f);
        break;
      case FillStyle::Horizontal:  // every 8th row
        for (i64 y = ct; y <= cb; ++y)
          if (y % 8 == 0) span(c, cl, cr, y, f);
        break;
      case FillStyle::UpwardDiagonal:  // "/": x + y a multiple of 8
        for (i64 y = ct; y <= cb; ++y) {
          uint32_t* row = c.row(y);
          for (i64 x = cl + ((8 - (cl + y) % 8) % 8); x <= cr; x += 8) row[x] = f;
        }
        break;
      case FillStyle::CrossHatch:  // every 8th row and column
        for (i64 y = ct; y <= cb; ++y) {
          if (y % 8 == 0) {
            span(c, cl, cr, y, f);
            continue;
          }
          uint32_t* row = c.row(y);
          for (i64 x = cl + ((8 - cl % 8) % 8); x <= cr; x += 8) row[x] = f;
        }
        break;
      case FillStyle::None:
        break;
    }
  }
  boxOutline(c, l, t, r, b, pen, toPixel(color));
}

void Surface::fillBox(int x1, int y1, int x2, int y2, Rgb color, int penWidth) {
  if (empty()) return;
  const Canvas c{pixels_.data(), width_, height_};
  const i64 l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  rect(c, l, t, r, b, toPixel(color));
  // A wide pen's outline reaches past the corners; dash styles never show on a solid box.
  if (penWidth > 1) boxOutline(c, l, t, r, b, Pen{penWidth}, toPixel(color));
}

void Surface::circle(int cx, int cy, int r, Rgb color, Pen pen) {
  if (empty() || r < 0) return;
  const Canvas c{pixels_.data(), width_, height_};
  if (pen.width <= 1)
    thinCircle(c, cx, cy, r, toPixel(color), dashOf(pen));
  else
    wideCircle(c, cx, cy, r, pen.width, toPixel(color));
}

// ---- stamps ----

namespace {

// What a stamp does with each pixel of a row while it is being made.
constexpr int8_t kKeep = -1;   // not the stamp's: never written
constexpr int8_t kSpare = -2;  // may be written in either colour

// The run of shape s on row y, moved by s.x; false when the row has none.
bool runOn(const RowRuns& s, i64 y, i64& lo, i64& hi) {
  const i64 k = y - s.top;
  if (k < 0 || k >= static_cast<i64>(s.rows.size())) return false;
  const RowRun& r = s.rows[static_cast<size_t>(k)];
  if (r.left > r.right) return false;
  lo = s.x + r.left;
  hi = s.x + r.right;
  return true;
}

}  // namespace

Stamp::Stamp(int pictureWidth, const RowRuns& slot0, const RowRuns& slot1, const RowRuns& spare) {
  constexpr i64 kReach = std::numeric_limits<int16_t>::max();
  std::vector<Write> singles;
  std::vector<int8_t> cls;
  const RowRuns* slots[2] = {&slot0, &slot1};
  for (int slot = 0; slot < 2; ++slot) {
    const RowRuns& mine = *slots[slot];
    const i64 top = std::max(mine.top, -kReach);
    const i64 bottom = std::min(mine.top + static_cast<i64>(mine.rows.size()) - 1, kReach);
    singles.clear();
    for (i64 y = top; y <= bottom; ++y) {
      // The row's pixels: the slot's own to write, keep the others, except those that are
      // written over later (slot 1 for slot 0) or are spare, where words may run on.
      i64 a, b;
      if (!runOn(mine, y, a, b)) continue;
      i64 lo = a, hi = b, fa = 0, fb = -1, sa = 0, sb = -1;
      const bool later = slot == 0 && runOn(slot1, y, fa, fb), free = runOn(spare, y, sa, sb);
      if (later) lo = std::min(lo, fa), hi = std::max(hi, fb);
      if (free) lo = std::min(lo, sa), hi = std::max(hi, sb);
      lo = std::max(lo, -kReach);
      hi = std::min(hi, kReach);
      if (lo > hi) continue;
      cls.assign(static_cast<size_t>(hi - lo + 1), kKeep);
      const auto mark = [&](i64 from, i64 to, int8_t m) {
        for (i64 i = std::max(from, lo); i <= std::min(to, hi); ++i) cls[static_cast<size_t>(i - lo)] = m;
      };
      mark(a, b, 0);
      if (later) mark(fa, fb, kSpare);
      if (free) mark(sa, sb, kSpare);
      // Words from left to right, each starting at the first pixel still to write, or as far
      // right as its stretch of writable pixels allows; stretches under 4 pixels go pixel
      // by pixel.
      const i64 n = static_cast<i64>(cls.size());
      const auto at = [&](i64 i) { return cls[static_cast<size_t>(i)]; };
      const auto dy = static_cast<int16_t>(y);
      i64 x = 0;
      for (;;) {
        while (x < n && at(x) < 0) ++x;
        if (x >= n) break;
        i64 l = x, r = x;
        while (l > 0 && at(l - 1) != kKeep) --l;
        while (r + 1 < n && at(r + 1) != kKeep) ++r;
        if (r - l + 1 < 4) {
          for (; x <= r; ++x)
            if (at(x) >= 0) singles.push_back({static_cast<int16_t>(lo + x), dy});
          continue;
        }
        const i64 start = std::min(x, r - 3);
        writes_.push_back({static_cast<int16_t>(lo + start), dy});
        x = start + 4;
      }
    }
    ends_[2 * slot] = static_cast<uint32_t>(writes_.size());
    writes_.insert(writes_.end(), singles.begin(), singles.end());
    ends_[2 * slot + 1] = static_cast<uint32_t>(writes_.size());
  }
  if (empty()) return;
  left_ = top_ = static_cast<int>(kReach);
  right_ = bottom_ = static_cast<int>(-kReach);
  for (uint32_t k = 0; k < writes_.size(); ++k) {
    const Write& w = writes_[k];
    const bool word = k < ends_[0] || (k >= ends_[1] && k < ends_[2]);
    left_ = std::min<int>(left_, w.dx);
    right_ = std::max<int>(right_, w.dx + (word ? 3 : 0));
    top_ = std::min<int>(top_, w.dy);
    bottom_ = std::max<int>(bottom_, w.dy);
  }
  if (pictureWidth <= 0) return;
  code_.reserve(writes_.size());
  for (const Write& w : writes_) {
    const i64 offset = i64{w.dy} * pictureWidth + w.dx;
    if (offset < std::numeric_limits<int32_t>::min() || offset > std::numeric_limits<int32_t>::max()) {
      code_.clear();
      return;
    }
    code_.push_back(static_cast<int32_t>(offset));
  }
  pitch_ = pictureWidth;
}

void Surface::drawStamp(const Stamp& stamp, int x, int y, Rgb c0, Rgb c1) {
  if (stamp.empty() || empty()) return;
  const uint32_t colour[2] = {toPixel(c0), toPixel(c1)};
  const i64 ax = x, ay = y, w = width_;
  if (ax + stamp.right_ < 0 || ay + stamp.bottom_ < 0 || ax + stamp.left_ >= w || ay + stamp.top_ >= height_)
    return;
  if (stamp.pitch_ != width_ || ax + stamp.left_ < 0 || ay + stamp.top_ < 0 || ax + stamp.right_ >= w ||
      ay + stamp.bottom_ >= height_) {
    // Cut by an edge, or made for another width: pixel by pixel, each one checked.
    const Canvas c{pixels_.data(), w, height_};
    uint32_t k = 0;
    for (int part = 0; part < 4; ++part) {
      const uint32_t p = colour[part / 2];
      const int lanes = part % 2 == 0 ? 4 : 1;
      for (; k < stamp.ends_[part]; ++k) {
        const Stamp::Write& s = stamp.writes_[k];
        for (int lane = 0; lane < lanes; ++lane)
          if (c.inside(ax + s.dx + lane, ay + s.dy)) c.row(ay + s.dy)[ax + s.dx + lane] = p;
      }
    }
    return;
  }
  uint32_t* const base = pixels_.data() + ay * w + ax;
  const int32_t* code = stamp.code_.data();
  uint32_t k = 0;
  for (int slot = 0; slot < 2; ++slot) {
    const uint32_t p = colour[slot];
    const uint32_t words = stamp.ends_[2 * slot], pixels = stamp.ends_[2 * slot + 1];
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(p));
    for (; k < words; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(base + code[k]), v);
#else
    for (; k < words; ++k) std::fill_n(base + code[k], 4, p);
#endif
    for (; k < pixels; ++k) base[code[k]] = p;
  }
}

// ---- shapes as row runs ----

RowRuns Surface::wideLineRuns(int x1, int y1, int x2, int y2, int width, PixelRect window,
                              std::vector<RowRun>& store) {
  const i64 w = std::clamp<i64>(width, 2, kMaxPen);
  i64 a = x1, b = y1, c = x2, d = y2;
  store.clear();
  if (window.left > window.right || window.top > window.bottom ||
      !cutFar(a, b, c, d, w, window.left, window.top, window.right, window.bottom))
    return {0, window.top, {}};
  const WideLine shape(a, b, c, d, w);
  const i64 j0 = std::max<i64>(window.top, shape.firstRow());
  const i64 j1 = std::min<i64>(window.bottom, shape.lastRow());
  if (j0 > j1) return {0, window.top, {}};
  store.resize(static_cast<size_t>(j1 - j0 + 1));
  for (i64 j = j0; j <= j1; ++j) {
    i64 lo, hi;
    shape.run(j, lo, hi);
    lo = std::max<i64>(lo, window.left);
    hi = std::min<i64>(hi, window.right);
    // An empty run keeps its row, and int32 range.
    store[static_cast<size_t>(j - j0)] = lo <= hi ? RowRun{static_cast<int32_t>(lo), static_cast<int32_t>(hi)} : RowRun{};
  }
  return {0, j0, store};
}

void Surface::fillRuns(const RowRuns& shape, Rgb color) {
  const Canvas c{pixels_.data(), width_, height_};
  const uint32_t p = toPixel(color);
  const i64 n = static_cast<i64>(shape.rows.size());
  const i64 k0 = std::max<i64>(0, -shape.top), k1 = std::min<i64>(n, height_ - shape.top);
  for (i64 k = k0; k < k1; ++k) {
    const RowRun& r = shape.rows[static_cast<size_t>(k)];
    clippedRun(c, shape.top + k, shape.x + r.left, shape.x + r.right, p);
  }
}

void Surface::fillRuns(const RowRuns& shape, Rgb color, const RowRuns& hole) {
  const Canvas c{pixels_.data(), width_, height_};
  const uint32_t p = toPixel(color);
  const i64 n = static_cast<i64>(shape.rows.size()), holeRows = static_cast<i64>(hole.rows.size());
  const i64 k0 = std::max<i64>(0, -shape.top), k1 = std::min<i64>(n, height_ - shape.top);
  for (i64 k = k0; k < k1; ++k) {
    const i64 y = shape.top + k;
    const RowRun& r = shape.rows[static_cast<size_t>(k)];
    const i64 lo = shape.x + r.left, hi = shape.x + r.right;
    const i64 h = y - hole.top;
    const RowRun* cut = h >= 0 && h < holeRows ? &hole.rows[static_cast<size_t>(h)] : nullptr;
    if (!cut || cut->left > cut->right) {
      clippedRun(c, y, lo, hi, p);
      continue;
    }
    // Either side of the hole; a hole that misses the run leaves one side whole.
    clippedRun(c, y, lo, std::min(hi, hole.x + cut->left - 1), p);
    clippedRun(c, y, std::max(lo, hole.x + cut->right + 1), hi, p);
  }
}

}  // namespace fizz
