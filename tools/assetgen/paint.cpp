/*
 * Colour blending, hashed value noise, a float colour layer with coverage, and conversion of that
 * layer to opaque pictures, sprites and masks. Every drawing call ends in put, which composites
 * one pixel source-over. The shape methods only build a bounding box and an inside test and hand
 * both to coverWithin, which supersamples each pixel 4 x 4 and calls put with the covered share.
 * Text comes either from a built-in 5-pixel font drawn straight into a layer, or from a font file
 * rendered into a Surface whose red channel becomes the layer's alpha.
 */
#include "paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace fizz::gen {

// t is not clamped, so values outside 0..1 extrapolate and can leave 0..255; toRgb clamps them
// later.
Col mix(Col a, Col b, double t) {
  const auto f = static_cast<float>(t);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}
Col lighter(Col c, double t) { return mix(c, col(255, 255, 255), t); }
Col darker(Col c, double t) { return mix(c, col(0, 0, 0), t); }
Col grey(Col c, double t) {
  // The weights sum to 1, so a grey stays the same, while pure red col(255, 0, 0) becomes 76.5.
  const float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return mix(c, Col{y, y, y}, t);
}

// Unsigned 32-bit arithmetic wraps, and the low 24 bits divided by 2^24 give at most (2^24 - 1) /
// 2^24, so the result never reaches 1.
double hash01(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777216.0;
}

// Lattice indices wrap modulo n = period / cell, so the noise repeats. With cell 10 and period 60,
// n = 6, and x = 65 gives ix = 6, which wraps to 0, the same corner as x = 5.
double tiledNoise(double x, double y, int cell, int period, int seed) {
  const int n = period / cell;
  const double fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  // The smoothstep 3t^2 - 2t^3 has zero slope at lattice points, so cell edges show no crease; t =
  // 0.5 stays 0.5.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Adding n before the second modulo maps negative indices into range: -1 % 6 is -1, which
  // becomes 5.
  const auto at = [&](int i, int j) { return hash01(((i % n) + n) % n, ((j % n) + n) % n, seed); };
  const double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Colours start as zero and alpha as 0, so a new layer is fully transparent.
Layer::Layer(int w, int h) : w_(w), h_(h), c_(static_cast<size_t>(w) * h), a_(static_cast<size_t>(w) * h, 0.f) {}

// Source-over with straight (not premultiplied) colour. For white at a = 0.5 over opaque black: oa
// = 1, and each channel is (255 * 0.5 + 0) / 1 = 127.5.
void Layer::put(int x, int y, Col c, double a) {
  if (!inside(x, y) || a <= 0) return;
  a = std::min(1.0, a);
  const size_t i = index(x, y);
  const double da = a_[i];
  const double oa = a + da * (1 - a);
  if (oa <= 0) return;
  const auto over = [&](float s, float d) { return static_cast<float>((s * a + d * da * (1 - a)) / oa); };
  c_[i] = {over(c.r, c_[i].r), over(c.g, c_[i].g), over(c.b, c_[i].b)};
  a_[i] = static_cast<float>(oa);
}

// Unlike put, this neither blends nor clamps a.
void Layer::set(int x, int y, Col c, double a) {
  if (!inside(x, y)) return;
  c_[index(x, y)] = c;
  a_[index(x, y)] = static_cast<float>(a);
}

void Layer::fill(Col c) {
  std::fill(c_.begin(), c_.end(), c);
  std::fill(a_.begin(), a_.end(), 1.f);
}

// Bounds are clipped to the layer and are half-open, so x1 <= x0 draws nothing.
void Layer::rect(int x0, int y0, int x1, int y1, Col c, double a) {
  for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) put(x, y, c, a);
}

// coverWithin widens this box by a pixel and clips it to the layer, so only the test decides
// coverage.
void Layer::disc(double cx, double cy, double r, Col c, double a) {
  coverWithin(cx - r, cy - r, cx + r, cy + r,
              [&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c, a);
}

// Both radii are inclusive; comparing squared distances avoids a square root per sample.
void Layer::ring(double cx, double cy, double r0, double r1, Col c, double a) {
  coverWithin(cx - r1, cy - r1, cx + r1, cy + r1,
      [&](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= r0 * r0 && d <= r1 * r1;
      },
      c, a);
}

namespace {
// t projects the point onto the line and is clamped to the segment's ends. For (0,0)-(10,0) and
// point (15,3), t = 1.5 clamps to 1, giving hypot(5, 3). A zero-length segment uses t = 0, the
// distance to (x0, y0).
double segmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
  const double vx = x1 - x0, vy = y1 - y0;
  const double len2 = vx * vx + vy * vy;
  double t = len2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (x0 + t * vx), py - (y0 + t * vy));
}
}  // namespace

void Layer::capsule(double x0, double y0, double x1, double y1, double r, Col c, double a) {
  coverWithin(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
              [&](double x, double y) { return segmentDistance(x, y, x0, y0, x1, y1) <= r; }, c, a);
}

// Even-odd rule, counting the edges crossed by a ray going right from (x, y). j trails i, so the
// closing edge is included. The straddle test skips horizontal edges, so yj - yi is never zero
// there. An empty list returns false.
bool insidePolygon(const Points& pts, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const auto& [xi, yi] = pts[i];
    const auto& [xj, yj] = pts[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// The box starts at the layer's far corner, so the points' minimum and maximum replace it.
void Layer::polygon(const Points& pts, Col c, double a) {
  double x0 = w_, y0 = h_, x1 = 0, y1 = 0;
  for (const auto& [px, py] : pts) {
    x0 = std::min(x0, px), y0 = std::min(y0, py);
    x1 = std::max(x1, px), y1 = std::max(y1, py);
  }
  coverWithin(x0, y0, x1, y1, [&](double x, double y) { return insidePolygon(pts, x, y); }, c, a);
}

void Layer::roundRect(double x0, double y0, double x1, double y1, double r, Col c, double a) {
  coverWithin(x0, y0, x1, y1,
      [&](double x, double y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // Clamping into the box shrunk by r finds the nearest point of the inner rectangle.
        // Samples there have distance 0, and only the corners are rounded off. The test above
        // rejects samples that coverWithin takes beyond the box.
        const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
      },
      c, a);
}

// put clips pixels that land off this layer and skips transparent source pixels.
void Layer::blit(const Layer& src, int dx, int dy) {
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) put(x + dx, y + dy, src.colour(x, y), src.alpha(x, y));
}

void Layer::paintCoverage(const Layer& coverage, int dx, int dy, Col c, double a) {
  for (int y = 0; y < coverage.height(); ++y)
    for (int x = 0; x < coverage.width(); ++x) put(x + dx, y + dy, c, a * coverage.alpha(x, y));
}

// Rounds to the nearest value and clamps, so extrapolated mixes cannot wrap.
Rgb toRgb(Col c) {
  const auto q = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
  return rgb(q(c.r), q(c.g), q(c.b));
}

Surface Layer::opaque(Col backdrop) const {
  Surface s(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) s.setPixel(x, y, toRgb(mix(backdrop, colour(x, y), alpha(x, y))));
  return s;
}

// Both surfaces are reset first, so pixels below threshold keep white in the sprite and black in
// the mask; there is no partial blending.
void Layer::sprite(Surface& spr, Surface& mask, double threshold) const {
  spr.resize(w_, h_, rgb(255, 255, 255));
  mask.resize(w_, h_, rgb(0, 0, 0));
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (alpha(x, y) >= threshold) {
        spr.setPixel(x, y, toRgb(colour(x, y)));
        mask.setPixel(x, y, rgb(255, 255, 255));
      }
}

// ---- the pixel font ----

namespace {

// A glyph's width is taken from rows[0], so all five rows of a glyph must be equally long.
struct Glyph {
  char ch;
  const char* rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'A', {".##.", "#..#", "####", "#..#", "#..#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},      {'D', {"###.", "#..#", "#..#", "#..#", "###."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},      {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".###", "#...", "#.##", "#..#", ".###"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"#", "#", "#", "#", "#"}},                {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},      {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}}, {'O', {".##.", "#..#", "#..#", "#..#", ".##."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},      {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},      {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#..#", "#..#", "#..#", "#..#", ".##."}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},      {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},      {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}},      {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},      {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}},      {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},      {'9', {"###", "#.#", "###", "..#", "##."}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},      {'-', {"...", "...", "###", "...", "..."}},
    {' ', {"..", "..", "..", "..", ".."}},
};

// A linear search; characters not in the table, lowercase included, return null and are skipped by
// the text functions.
const Glyph* glyphOf(char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  return nullptr;
}

}  // namespace

// Each glyph adds its width plus a one-pixel gap, and the last gap is dropped. For "A1": (4 + 1) +
// (3 + 1) - 1 = 8.
int pixelTextWidth(std::string_view text) {
  int w = 0;
  for (char ch : text)
    if (const Glyph* g = glyphOf(ch)) w += static_cast<int>(std::strlen(g->rows[0])) + 1;
  return w > 0 ? w - 1 : 0;
}

void pixelText(Layer& l, int x, int y, std::string_view text, Col c, double a) {
  for (char ch : text) {
    const Glyph* g = glyphOf(ch);
    if (!g) continue;
    const int gw = static_cast<int>(std::strlen(g->rows[0]));
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < gw; ++i)
        if (g->rows[j][i] == '#') l.put(x + i, y + j, c, a);
    x += gw + 1;
  }
}

// A 1 x 1 probe measures the text, which is then drawn white on black inside a 2-pixel pad. The
// red channel becomes alpha, and the size never drops below 1 x 1.
Layer textLayer(std::string_view text, const std::filesystem::path& font, double size) {
  Surface probe(1, 1);
  probe.fontFile = font;
  const int pad = 2;
  const int w = probe.textWidth(text, size) + 2 * pad, h = probe.textHeight(size) + 2 * pad;
  Surface s(std::max(1, w), std::max(1, h), rgb(0, 0, 0));
  s.fontFile = font;
  s.drawText(pad, pad, text, rgb(255, 255, 255), size);
  Layer l(s.width(), s.height());
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) l.set(x, y, col(255, 255, 255), redOf(s.getPixel(x, y)) / 255.0);
  return l;
}

Layer fittedText(std::string_view text, const std::filesystem::path& font, double size, int maxWidth) {
  // The pixel font has only capitals, so ASCII lowercase is raised first; maxWidth is ignored on
  // this path.
  if (font.empty()) {
    std::string caps(text);
    for (char& ch : caps)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    Layer l(std::max(1, pixelTextWidth(caps)), 5);
    pixelText(l, 0, 0, caps, col(255, 255, 255));
    return l;
  }
  Layer word = textLayer(text, font, size);
  while (word.width() > maxWidth && size > 4) word = textLayer(text, font, size -= 0.5);
  return word;
}

// The output grows by r = ceil(radius) on every side, so output (x, y) samples around source (x -
// r, y - r). Each pixel keeps the largest weighted alpha nearby. With radius 1.2, r = 2, and a
// diagonal neighbour at d = 1.414 gets weight 1.7 - 1.414 = 0.286.
Layer dilate(const Layer& l, double radius) {
  const int r = static_cast<int>(std::ceil(radius));
  Layer out(l.width() + 2 * r, l.height() + 2 * r);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      float best = 0;
      for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
          const int sx = x - r + i, sy = y - r + j;
          if (!l.inside(sx, sy)) continue;
          const double d = std::hypot(i, j);
          if (d > radius + 0.5) continue;
          // Soft edge: the last half pixel of the radius counts partly.
          const double k = std::clamp(radius + 0.5 - d, 0.0, 1.0);
          best = std::max(best, static_cast<float>(l.alpha(sx, sy) * k));
        }
      out.set(x, y, col(255, 255, 255), best);
    }
  return out;
}

}  // namespace fizz::gen
