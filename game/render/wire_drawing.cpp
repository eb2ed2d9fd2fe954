/*
 * Draws wires and the port markers of objects, onto either the window or the static layer.
 * drawWire resolves each placed end's anchor through portAnchor and stores it in the wire's points
 * 2 and 3. On the window only, it asks drawFlow for moving dots along lit links and segments.
 * drawPortMarkers keeps a per-object countdown and cached answer (portcacheage, portcache) between
 * calls, so it reads and writes object state as well as pixels.
 */
#include "render/wire_drawing.h"

#include <cmath>

#include "base/numeric.h"
#include "render/render_state.h"
#include "machines/wire_logic.h"
#include "render/sprites.h"
#include "render/static_layer.h"
#include "sim/area_effects.h"

namespace fizz {

namespace {

int pix(double v) { return roundToInt(v); }

bool placed(const Wire& w, int e) { return !wirePointEmpty(w, e); }

bool hasSelectedEnd(const Wire& w) { return w.ptflag[0] || w.ptflag[1]; }

// The wire's grey: lighter in play-edit for the level's own wires.
int greyOf(const RenderContext& game, const Wire& w) {
  return game.loop.mode == Mode::GameEdit && !w.playerplaced ? 120 : 60;
}

void dot(Surface& s, double x, double y, int width, Rgb c) { s.dot(pix(x), pix(y), c, width); }

void line(Surface& s, double x1, double y1, double x2, double y2, Pen pen, Rgb c) {
  s.line(pix(x1), pix(y1), pix(x2), pix(y2), c, pen);
}

// The links from an end to its port are dotted.
constexpr Pen kLinkPen{1, PenStyle::Dotted};

// The rectangle of a port marker, outlined wide in black and then in its colour.
void markerBox(Surface& s, double x, double y, double w, double h, Rgb c) {
  s.box(pix(x), pix(y), pix(x + w), pix(y + h), rgb(0, 0, 0), Pen{4});
  s.box(pix(x), pix(y), pix(x + w), pix(y + h), c, Pen{2});
}

}  // namespace

// Link codes: negative is a free end. A code at or above kLinkWireEnd0 names another wire's end
// and is checked first. Any other code is an object row, offset by kLinkSecondPort for that
// object's second port.
bool portAnchor(const RenderContext& game, int w, int e, double& ax, double& ay) {
  const Wire& wire = game.level.wires[w];
  const int link = wire.ptlink[e];
  if (link < 0) return false;
  if (link >= kLinkWireEnd0) {
    // Example: link = kLinkWireEnd1 + 3 gives q = 3, k = 1, so the anchor is end 1 of wire 3.
    const int q = link >= kLinkWireEnd1 ? link - kLinkWireEnd1 : link - kLinkWireEnd0;
    const int k = link >= kLinkWireEnd1 ? 1 : 0;
    if (q >= kWireRows) return false;
    ax = game.level.wires[q].px[k];
    ay = game.level.wires[q].py[k];
    return true;
  }
  const bool second = link >= kLinkSecondPort;
  const int pi = second ? link - kLinkSecondPort : link;
  if (pi >= kPlatformRows) return false;
  const Platform& p = game.level.platforms[pi];
  const double x = p.x, y = p.y, pw = p.w, ph = p.h;
  // Anchors sit on a 10-unit grid from the corner, or straight over an end that lies over
  // the object's middle.
  ax = x + 10.0 * floorInt(pw / 2 / 10);
  ay = second ? y - 7 : y + 10.0 * floorInt(ph / 2 / 10);
  const double ex = wire.px[e], ey = wire.py[e];
  // Bounds are strict, so an end exactly on an edge keeps the grid anchor.
  if (ex > x && ex < x + pw) ax = ex;
  if (ey > y && ey < y + ph) ay = ey;
  // Hydraulics and two-port logic boxes override everything above, including the end's own
  // position.
  if (p.kind == Kind::Hydraulic) {
    ax = second ? x + p.dx + 10 : x + 10;
    ay = second ? y + p.dy + 10 : y + 10;
  } else if (p.kind == Kind::LogicBox && !hasOption(p, Option::PushButton)) {
    ax = second ? x + pw - 11 : x;
    ay = y;
  }
  return true;
}

void drawFlow(RenderContext& game, double ax, double ay, double bx, double by) {
  // With more than 100 wires no dots are drawn at all.
  if (game.level.highestwire > 100) return;
  Surface& s = game.render.window;
  const double dist = std::hypot(ax - bx, ay - by);
  // Roughly one dot per 50 units, plus one. Example: dist 120 gives n = 2.4, so i runs 0..2, three
  // dots. Raising the frame count f shifts every t upward, so the dots creep from b toward a and
  // wrap every 50 steps. A zero length still yields n = 1, two dots on one point.
  const double n = dist == 0 ? 1 : dist / 50;
  const int f = game.loop.longframecount;
  for (int i = 0; i <= n; ++i) {
    const double t = (roundToInt((50.0 * i + 2.0 * f) / (n + 2)) % 50) / 50.0;
    s.dot(pix(t * ax + (1 - t) * bx), pix(t * ay + (1 - t) * by), rgb(80, 20, 20), 3);
  }
}

void drawWire(RenderContext& game, Surface& target, int w) {
  if (game.loop.levelcomplete) return;
  Wire& wire = game.level.wires[w];
  const bool toStatic = &target == &game.render.staticlayer;
  const bool selected = w == game.selection.selwire;
  // Selected wires, or wires with a selected end, are kept off the static layer so they are
  // redrawn fresh on the window.
  if (toStatic && (selected || hasSelectedEnd(wire))) return;
  const bool lit = wire.signal > 0;
  bool overlay = false;
  if (!toStatic && !wire.dirty && w != kPalettePreviewRow && !selected && !hasSelectedEnd(wire) && game.redraw.staticOn &&
      staticLayerHoldsWire(game, w)) {
    // A wire the static layer already holds is redrawn only when its signal is 2 or more and the
    // flow limit allows. Otherwise the static copy stands.
    if (!(wire.signal >= 2 && game.level.highestwire <= 100)) return;
    overlay = true;  // the static layer holds the rest of it
  }
  Surface& s = target;
  const LevelInfo& info = game.level.info;
  const double vx = info.viewx, vy = info.viewy;
  const int g = greyOf(game, wire);
  const Rgb grey = rgb(g, g, g), litRed = rgb(190, g, g);
  const bool both = placed(wire, 0) && placed(wire, 1);
  const double x0 = wire.px[0] + vx, y0 = wire.py[0] + vy, x1 = wire.px[1] + vx, y1 = wire.py[1] + vy;

  // The outline of a selected wire lies under everything else of it.
  if (!overlay && both && (selected || hasSelectedEnd(wire))) {
    line(s, x0, y0, x1, y1, Pen{10}, rgb(0, 0, 0));
    line(s, x0, y0, x1, y1, Pen{6}, rgb(255, 255, 255));
  }

  for (int e = 0; e < 2; ++e) {
    if (!placed(wire, e)) continue;
    const double ex = wire.px[e] + vx, ey = wire.py[e] + vy;
    if (game.selection.wireMode) {
      dot(s, ex, ey, 10, rgb(0, 0, 0));
      dot(s, ex, ey, 8, rgb(255, 255, 255));
    }
    double ax, ay;
    if (portAnchor(game, w, e, ax, ay)) {
      ax += vx;
      ay += vy;
      // Written on every call, overlay included, in screen coordinates (view offset added). Later
      // readers see the anchor of the most recent draw.
      wire.px[2 + e] = static_cast<float>(ax);
      wire.py[2 + e] = static_cast<float>(ay);
      if (!overlay) {
        if (wire.ptflag[e] || selected) {
          dot(s, ax, ay, 14, rgb(0, 0, 0));
          const Rgb c = wire.ptflag[e] ? rgb(100, 100, 155)
                        : (selected && game.selection.selend == e) ? rgb(255, 255, 255) : rgb(100, 200, 255);
          dot(s, ax, ay, 10, c);
          line(s, ax, ay, ex, ey, Pen{2}, grey);
        }
        line(s, ex, ey, ax, ay, kLinkPen, grey);
      }
      if (lit && wire.portstate[0] != wire.portstate[1]) {
        // A free-looking fourth port state (-1) also counts as inward; inward dots run from the
        // end toward the anchor.
        const bool inward = wire.portstate[e] < wire.portstate[1 - e] || wire.portstate[2 + e] == -1;
        if (!toStatic) {
          if (inward) drawFlow(game, ax, ay, ex, ey);
          else drawFlow(game, ex, ey, ax, ay);
        }
        if (!overlay) line(s, ex, ey, ax, ay, kLinkPen, litRed);
      }
    }
    dot(s, ex, ey, 4, rgb(50, 50, 50));
  }
  // The segment lies over both ends' marks; lit, its dots flow from the brighter end.
  if (both) {
    if (lit) {
      // from = 1 when end 1 is brighter. drawFlow then gets end 1 as its start, so the dots run
      // from end 1 to end 0.
      const int from = wire.portstate[1] > wire.portstate[0] ? 1 : 0;
      if (!toStatic) drawFlow(game, from ? x0 : x1, from ? y0 : y1, from ? x1 : x0, from ? y1 : y0);
      line(s, x0, y0, x1, y1, Pen{1}, litRed);
    } else {
      line(s, x0, y0, x1, y1, Pen{1}, grey);
    }
  }

  // A second pass puts the selection dots over the segment just drawn.
  for (int e = 0; e < 2; ++e) {
    if (!placed(wire, e)) continue;
    const double ex = wire.px[e] + vx, ey = wire.py[e] + vy;
    if (wire.ptflag[e]) dot(s, ex, ey, 5, rgb(255, 255, 255));
    if (selected && game.selection.selend == e) {
      dot(s, ex, ey, 5, rgb(255, 255, 255));
      dot(s, ex, ey, 4, rgb(100, 150, 255));
    }
  }
}

void drawPortMarkers(RenderContext& game, int i) {
  Platform& p = game.level.platforms[i];
  const LevelInfo& info = game.level.info;
  const double sx = static_cast<double>(p.x) + info.viewx, sy = static_cast<double>(p.y) + info.viewy;
  const RenderState& r = game.render;
  // Objects entirely outside the drawing area are skipped before any cache work.
  if (sx + p.w < 0 || sy + p.h < 0 || sx > game.view.drawwidth || sy > game.view.drawheight) return;
  const bool logic = p.kind == Kind::LogicBox;
  const bool pushbutton = logic && hasOption(p, Option::PushButton);
  const bool goal = logic && hasOption(p, Option::Goal);
  if (game.loop.mode == Mode::GameEdit) {
    if (goal) return;
    // Whether the object is clear of every no-build area, asked again every other frame.
    p.portcacheage = static_cast<int16_t>(p.portcacheage - 1);
    if (p.portcacheage < 1) {
      p.portcache = toFlag(noBuildOverlap(game, i) == -1);
      p.portcacheage = 2;
    }
    if (!p.portcache) return;
  }
  const PortKind kind = portKind(game, i);
  if (kind != PortKind::Input && kind != PortKind::Output) return;
  double x = sx, y = sy, w = p.w, h = p.h;
  if (p.kind == Kind::Hydraulic) {
    x += 5;
    y += 5;
  } else if (logic && !pushbutton) {
    x -= 5;
    y -= 5;
  }
  const bool twoPorts = logic && !pushbutton && !goal;
  // The input box loses 16 units and the output box is 13 wide, placed 3 past it. The two together
  // span the original width: (w − 16) + 3 + 13 = w.
  if (twoPorts) w -= 16;
  const Rgb outputColour = rgb(255, 159, 89), inputColour = rgb(255, 242, 0);
  const Rgb c = kind == PortKind::Output ? outputColour : inputColour;
  Surface& s = game.render.window;
  // The port picture is centred only on objects that are not logic boxes and are wider and taller
  // than 10.
  if (p.w > 10 && p.h > 10 && !logic) {
    const Surface& pic = r.sprites.at(kind == PortKind::Output ? slot::kOutputPort : slot::kInputPort);
    s.copyFrom(pix(x + w / 2 - pic.width() / 2.0), pix(y + h / 2 - pic.height() / 2.0), pic.width(), pic.height(), pic, 0, 0);
  }
  markerBox(s, x, y, w, h, c);
  if (twoPorts) markerBox(s, x + w + 3, y, 13, h, outputColour);
  else if (p.kind == Kind::Hydraulic) markerBox(s, x + p.dx, y + p.dy, w, h, inputColour);
}

}  // namespace fizz
