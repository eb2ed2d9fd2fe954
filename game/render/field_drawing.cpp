/*
 * Draws each force-field object's animated display onto the window. drawFieldEffects picks a fan,
 * magnet or spout drawing by the object's kind. All three map level positions to pixels through
 * Screen, which adds the level's view offset. Fans and magnets animate from the loop's frame
 * counter, taken modulo a period derived from the object's power. An object that isEffective
 * rejects stays frozen at phase 0 and is drawn with a dotted pen in fixed colours.
 */
#include "render/field_drawing.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "sim/area_effects.h"

namespace fizz {

namespace {

constexpr double kPi = 3.14;  // the displays turn with 3.14, as the fields do

// On-screen integer point of a level position.
struct Screen {
  double vx, vy;
  int x(double lx) const { return roundToInt(lx + vx); }
  int y(double ly) const { return roundToInt(ly + vy); }
};

int component(double v) { return std::clamp(roundToInt(v), 0, 255); }

void drawFan(RenderContext& game, const Platform& p, bool hovered, const Screen& s) {
  Surface& out = game.render.window;
  const bool effective = isEffective(p);
  if (hovered) {
    const FanCone c = fanCone(p, 10);
    const Rgb grey = rgb(160, 160, 160);
    out.line(s.x(c.ax), s.y(c.ay), s.x(c.bx), s.y(c.by), grey);
    out.line(s.x(c.ax), s.y(c.ay), s.x(c.cx), s.y(c.cy), grey);
    out.line(s.x(c.bx), s.y(c.by), s.x(c.cx), s.y(c.cy), grey);
  }
  // Eleven cross lines drift out along the vector, speeding up and brightening as they go.
  double period = (p.power + 1) / 110.0 * 120;
  // The period grows with power: power 10 gives 11 / 110 * 120 = 12 frames. A zero period (power
  // -1) becomes 1, so fmod and the divisions below never divide by zero.
  if (period == 0) period = 1;
  const double t = effective ? std::fmod(static_cast<double>(game.loop.framecount), period) : 0;
  const double cx = p.x + p.w / 2.0, cy = p.y + p.h / 2.0;
  const Pen pen{1, effective ? PenStyle::Solid : PenStyle::Dotted};
  for (int j = 0; j <= 10; ++j) {
    double phi = t - 1 + (j + 1) * period / 10;
    // The wrap runs only for a positive period, because subtracting a negative one would raise phi
    // forever.
    if (period > 0)
      while (phi > period) phi -= period;
    const double q = phi / period;
    // Easing q into f makes the lines speed up as they drift outward: q 0.5 gives f 0.375 and q 1
    // gives 1. The grey below then runs from 50 to 230.
    const double f = std::clamp((q + q * q) / 2, 0.0, 1.0);
    const double ex = f * p.dx, ey = f * p.dy;
    const float a = getangle(static_cast<float>(p.x + ex), static_cast<float>(p.y + ey), p.x, p.y);
    const double theta = 2 * kPi * a / 360;
    // The half-length is a third of the drift distance, so each line widens as it goes.
    const double h = std::sqrt(ex * ex + ey * ey) / 3;
    const int g = roundToInt(180 * f + 50);
    const Rgb colour = effective ? rgb(g, g, g) : rgb(100, 100, 100);
    out.line(s.x(cx + ex - h * std::cos(theta)), s.y(cy + ey - h * std::sin(theta)),
             s.x(cx + ex + h * std::cos(theta)), s.y(cy + ey + h * std::sin(theta)), colour, pen);
  }
}

void drawMagnet(RenderContext& game, int index, const Platform& p, bool hovered, const Screen& s) {
  Surface& out = game.render.window;
  const bool effective = isEffective(p);
  const bool repel = p.kind == Kind::Repel;
  const double range = fieldRange(p);
  const int cx = s.x(p.x + p.w / 2.0), cy = s.y(p.y + p.h / 2.0);
  double period = (p.power + 10) / 320.0 * 230;
  if (period == 0) period = 1;
  const double t = effective ? std::fmod(static_cast<double>(game.loop.framecount), period) : 0;
  const Pen pen{1, effective ? PenStyle::Solid : PenStyle::Dotted};
  // Repel's ripples run outward, attract's inward.
  for (int j = 0; j <= 5; ++j) {
    double q;
    // The ripples sit a sixth of the period apart, and one wrap is enough because t and the offset
    // each stay below a period. Attract's q is taken from the far end, so it falls with time.
    if (repel) {
      double phi = t + j * period / 6;
      if (phi > period) phi -= period;
      q = phi / period;
    } else {
      double phi = t - j * period / 6;
      if (phi < 0) phi += period;
      q = (period - phi) / period;
    }
    const double f = (q + q * q) / 2;
    const double c = 150 * f;
    Rgb colour;
    if (!effective)
      colour = repel ? rgb(255, 160, 160) : rgb(160, 255, 160);
    else if (repel)
      colour = rgb(component(5 * c + 18), component(1.25 * c + 18), component(1.25 * c + 18));
    else
      colour = rgb(component(c + 18), component(5 * c + 18), component(c + 18));
    // The radius is f times fieldRange. component clamps each channel, so repel's red channel, 5c
    // + 18, saturates from c of about 48.
    out.circle(cx, cy, roundToInt(f * range), colour, pen);
  }
  const bool marked = index == game.selection.selplatform || isTrue(p.selected);
  if (hovered || marked) {
    out.circle(cx, cy, roundToInt(range), repel ? rgb(155, 40, 40) : rgb(40, 155, 40), Pen{marked ? 2 : 1});
  }
}

// Stands in for the spout picture until the artwork exists: a nozzle of the picture's
// size, centred on the spout's (x, y).
void drawSpout(RenderContext& game, const Platform& p, const Screen& s) {
  Surface& out = game.render.window;
  const int half = kSpoutPictureSize / 2;
  const int x = s.x(p.x), y = s.y(p.y);
  // With half at 15, the box spans x - 15 to x + 14, which is kSpoutPictureSize pixels each way.
  const int x0 = x - half, y0 = y - half, x1 = x0 + kSpoutPictureSize - 1, y1 = y0 + kSpoutPictureSize - 1;
  out.fillBox(x0, y0, x1, y1, rgb(70, 80, 95));
  out.fillBox(x0 + 3, y0 + 3, x1 - 3, y1 - 3, rgb(120, 135, 150));
  out.circle(x, y, half - 6, rgb(35, 40, 50), Pen{3});
}

}  // namespace

void drawFieldEffects(RenderContext& game, int p) {
  const Platform& q = game.level.platforms[p];
  if (!q.inuse) return;
  const Screen s{game.level.info.viewx, game.level.info.viewy};
  const bool hovered = p == game.selection.hoverplatform;
  switch (q.kind) {
    case Kind::Fan:
      drawFan(game, q, hovered, s);
      break;
    case Kind::Repel:
    case Kind::Attract:
      drawMagnet(game, p, q, hovered, s);
      break;
    case Kind::Spout:
      drawSpout(game, q, s);
      break;
    default:
      return;
  }
}

}  // namespace fizz
