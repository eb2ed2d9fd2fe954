#include "render/dot_drawing.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void drawDot(RenderContext& game, Surface& target, int i, int pass) {
  const LoopState& loop = game.loop;
  const Dot& d = game.level.dots[i];
  if (!d.alive || loop.levelcomplete || loop.mode == Mode::Challenges || loop.introcountdown > 0) return;
  const LevelInfo& info = game.level.info;
  const double sx = static_cast<double>(d.x) + info.viewx;
  const double sy = static_cast<double>(d.y) + info.viewy + 1;
  double ex = static_cast<double>(d.lastx) + info.viewx;
  double ey = static_cast<double>(d.lasty) + info.viewy + 1;
  double cr = d.r / 2.7, cg = d.g / 2.7, cb = d.b / 2.7;
  double w = d.size;

  if (pass == 1) {
    w = 0.9 * d.size - 2;
    const Pen core{penFor(w)};
    const double r1 = 0.5 * d.r + 37, g1 = 0.5 * d.g + 37, b1 = 0.5 * d.b + 37;
    target.line(roundToInt(sx - 0.5), roundToInt(sy - 0.5), roundToInt(sx), roundToInt(sy),
                scaled(0.9, r1, g1, b1), core);
    w -= 2;
    const double r2 = 0.9 * d.r + 52, g2 = 0.9 * d.g + 52, b2 = 0.9 * d.b + 52;
    const double mean = (r2 + g2 + b2) / 3;
    const double l = 255 * (std::pow(10 * mean / 255, 2) / 100);
    cr = l / 2 + r2 / 1.5;
    cg = l / 2 + g2 / 1.5;
    cb = l / 2 + b2 / 1.5;
    ex = sx;
    ey = sy;
  }
  const Pen pen{penFor(w)};
  target.line(roundToInt(ex), roundToInt(ey), roundToInt(sx), roundToInt(sy), scaled(0.8, cr, cg, cb), pen);
}

}  // namespace fizz
