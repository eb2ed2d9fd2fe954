// The campaign's pictures: the task menu (task headers, level tiles and their highlight, the
// star images under the tiles, the arrow buttons), the completion screens (the tally's
// headings, lost-medal mark and verdicts, the summary's grades), the milestone notices, and
// one illustration per task written as the task folder's task.jpg.
//
// They wear the controls' look (rounded raised boxes in ink, light from the top left, the
// bold title type) and are saved keyed like the controls' pictures, except the tally's
// headings, which are opaque so each covers the one beneath it, and the task pictures,
// which are opaque JPEGs. The three medals keep one metal each everywhere: bronze for a
// pass, silver, gold.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "pictures.h"

namespace fizz::gen {

using namespace palette;

namespace {

// ---- metals, dots and medals ----

struct Metal {
  Col base, light, dark;
};
constexpr Metal kBronze = {col(200, 128, 66), col(250, 204, 150), col(124, 68, 30)};
constexpr Metal kSilver = {col(184, 192, 206), col(250, 252, 255), col(106, 114, 132)};
constexpr Metal kGoldMetal = {col(246, 188, 40), col(255, 240, 150), col(172, 108, 14)};
// A medal lost or not yet won: the same shapes drained of colour.
constexpr Metal kPewter = {col(186, 188, 194), col(232, 234, 238), col(134, 138, 148)};

// The dot colours a new level offers, brightened a little for pictures.
constexpr Col kDotBlue = col(48, 96, 236), kDotGreen = col(40, 178, 72), kDotRed = col(228, 52, 52),
              kDotMagenta = col(222, 58, 222), kDotBlack = col(40, 42, 50), kDotWhite = col(250, 250, 250);
constexpr std::array<Col, 6> kConfetti = {kDotBlue, kDotGreen, kDotRed, kDotMagenta, kGold, kDotWhite};

// A dot as the game shows it: a round drop in ink with a highlight.
void dot(Layer& l, double cx, double cy, double r, Col c) {
  l.disc(cx, cy, r, kInk);
  l.coverWithin(
      cx - r, cy - r, cx + r, cy + r,
      [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r - 0.9; }, mix(c, darker(c, 0.2), 0.5));
  l.disc(cx - r * 0.1, cy - r * 0.1, r - 1.4, c);
  l.disc(cx - r * 0.35, cy - r * 0.35, r * 0.3, kWhite, 0.8);
}

// A round medal of radius r in ink: a shaded rim, a groove and a raised star.
void medal(Layer& l, double cx, double cy, double r, const Metal& m) {
  l.disc(cx, cy, r, kInk);
  l.coverShaded([&](double x, double y) { return std::hypot(x - cx, y - cy) <= r - 1.1; },
                [&](double x, double y) { return mix(m.dark, m.light, litOn(x, y, cx, cy, r)); });
  l.ring(cx, cy, r * 0.7, r * 0.78, m.dark, 0.7);
  l.coverShaded([&](double x, double y) { return std::hypot(x - cx, y - cy) <= r * 0.7; },
                [&](double x, double y) { return mix(m.base, m.light, 0.6 * litOn(x, y, cx, cy, r)); });
  const Points s = star(cx, cy + r * 0.04, r * 0.56, r * 0.24);
  l.polygon(star(cx + 0.6, cy + r * 0.04 + 0.6, r * 0.56, r * 0.24), m.dark, 0.8);
  l.coverShaded([&](double x, double y) { return insidePolygon(s, x, y); },
                [&](double x, double y) { return mix(m.base, m.light, litOn(x, y, cx, cy, r * 0.6)); });
  l.disc(cx - r * 0.45, cy - r * 0.45, r * 0.14, kWhite, 0.75);
}

// A cross of two strokes in ink, of half-width r across the square of half-size s.
void cross(Layer& l, double cx, double cy, double s, double r, Col c) {
  for (const double k : {1.0, -1.0}) l.capsule(cx - s, cy - s * k, cx + s, cy + s * k, r + 1.1, kInk);
  for (const double k : {1.0, -1.0}) l.capsule(cx - s, cy - s * k, cx + s, cy + s * k, r, c);
}

// ---- text ----

// Paints the text with its top-left at (x, y), a soft shadow under it.
void drawText(Layer& l, const Layer& t, int x, int y, Col c, Col shadow, double shadowAlpha = 0.8) {
  l.paintCoverage(t, x + 1, y + 1, shadow, shadowAlpha);
  l.paintCoverage(t, x, y, c);
}

// Paints the text centred on (cx, cy).
void drawCentred(Layer& l, const Layer& t, double cx, double cy, Col c, Col shadow,
                 double shadowAlpha = 0.8) {
  drawText(l, t, static_cast<int>(std::lround(cx - t.width() / 2.0)),
           static_cast<int>(std::lround(cy - t.height() / 2.0)), c, shadow, shadowAlpha);
}

// ---- small machines, shared by the headers and the task pictures ----

// A block in ink with a bevel lit on the top and left.
void block(Layer& l, double x0, double y0, double x1, double y1, Col base, Col light, Col dark) {
  l.roundRect(x0, y0, x1, y1, 2, kInk);
  l.roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 1.4, dark);
  l.roundRect(x0 + 1, y0 + 1, x1 - 2, y1 - 2, 1.2, light);
  l.roundRect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 1, base);
}

void stoneBlock(Layer& l, double x0, double y0, double x1, double y1) {
  block(l, x0, y0, x1, y1, kStone, kStoneLight, kStoneDark);
  // A few mottles, fixed by the block's place.
  for (int k = 0; k < 6; ++k) {
    const double u = hash01(static_cast<int>(x0) + k, static_cast<int>(y0), 71);
    const double v = hash01(static_cast<int>(y0) + k, static_cast<int>(x1), 72);
    if (x1 - x0 > 10 && y1 - y0 > 8)
      l.disc(x0 + 4 + u * (x1 - x0 - 8), y0 + 4 + v * (y1 - y0 - 8), 1.3, darker(kStone, 0.12), 0.6);
  }
}

// The spout, seen from the front: a steel ring round a dark mouth.
void spout(Layer& l, double cx, double cy, double r) {
  l.disc(cx, cy, r, kInk);
  l.coverShaded([&](double x, double y) { return std::hypot(x - cx, y - cy) <= r - 1; },
                [&](double x, double y) { return mix(kSteelDark, kSteelLight, litOn(x, y, cx, cy, r)); });
  l.disc(cx, cy, r * 0.64, kInk);
  l.coverShaded([&](double x, double y) { return std::hypot(x - cx, y - cy) <= r * 0.64 - 1; },
                [&](double x, double y) {
                  return mix(col(70, 110, 150), col(18, 26, 40), litOn(x, y, cx, cy, r * 0.6));
                });
}

// A wire from point to point, lit (input yellow) or dark.
void wire(Layer& l, const Points& path, bool lit) {
  strokePath(l, path, 2.6, kInk);
  strokePath(l, path, 1.5, lit ? kInput : kSteelDark);
  if (lit) strokePath(l, path, 0.5, lighter(kInput, 0.7));
}

// A logic box: a steel plate in ink with a short word in bold type.
void logicBox(Layer& l, double x0, double y0, double w, double h, std::string_view word, bool on,
              const std::filesystem::path& font) {
  l.roundRect(x0, y0, x0 + w, y0 + h, 4, kInk);
  l.coverShaded(
      [&](double x, double y) {
        return x > x0 + 1.2 && x < x0 + w - 1.2 && y > y0 + 1.2 && y < y0 + h - 1.2;
      },
      [&](double x, double y) {
        const double k = litOn(x, y, x0 + w / 2, y0 + h / 2, std::max(w, h) / 2);
        return on ? mix(kAmberDark, kAmberLight, k) : mix(kSteelDark, kSteelLight, k);
      });
  if (word.empty()) return;
  const Layer t = fittedText(word, font, std::min(h * 0.5, 14.0), static_cast<int>(w) - 6);
  l.paintCoverage(t, static_cast<int>(std::lround(x0 + (w - t.width()) / 2)),
                  static_cast<int>(std::lround(y0 + (h - t.height()) / 2)), kInk);
}

// A push button on its dark base, seen from the front.
void pushButton(Layer& l, double x0, double y0, double s, bool on) {
  l.roundRect(x0, y0, x0 + s, y0 + s, s * 0.18, kInk);
  l.coverShaded(
      [&](double x, double y) { return x > x0 + 2 && x < x0 + s - 2 && y > y0 + 2 && y < y0 + s - 2; },
      [&](double x, double y) {
        return mix(col(64, 70, 84), col(120, 128, 146), litOn(x, y, x0 + s / 2, y0 + s / 2, s / 2));
      });
  const double cx = x0 + s / 2, cy = y0 + s / 2, r = s * 0.32;
  const Col base = on ? col(255, 178, 40) : kRed;
  if (on) l.disc(cx, cy, r + 3.5, col(255, 236, 160), 0.5);
  l.disc(cx, cy, r + 1, kInk);
  l.coverShaded([&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
                [&](double x, double y) {
                  return mix(darker(base, on ? 0.1 : 0.35), lighter(base, 0.6), litOn(x, y, cx, cy, r));
                });
  l.disc(cx - r * 0.35, cy - r * 0.35, r * 0.25, kWhite, 0.8);
}

// A piston lying along x: a steel barrel, its rod, and a blue head block.
void piston(Layer& l, double x0, double cy, double barrel, double rod, double h) {
  l.roundRect(x0, cy - h / 2, x0 + barrel, cy + h / 2, 3, kInk);
  l.coverShaded(
      [&](double x, double y) { return x > x0 + 1 && x < x0 + barrel - 1 && std::abs(y - cy) < h / 2 - 1; },
      [&](double, double y) { return mix(kSteelLight, kSteelDark, (y - cy + h / 2) / h); });
  for (double x = x0 + 5; x < x0 + barrel - 3; x += 6)
    l.rect(static_cast<int>(x), static_cast<int>(cy - h / 2 + 2), static_cast<int>(x) + 1,
           static_cast<int>(cy + h / 2 - 2), kSteelDark, 0.5);
  const double rx0 = x0 + barrel - 1, rx1 = rx0 + rod, rh = h * 0.3;
  l.rect(static_cast<int>(rx0), static_cast<int>(cy - rh / 2 - 1), static_cast<int>(rx1),
         static_cast<int>(cy + rh / 2 + 1), kInk);
  l.rect(static_cast<int>(rx0), static_cast<int>(cy - rh / 2), static_cast<int>(rx1),
         static_cast<int>(cy + rh / 2), kSteelLight);
  const double hw = h * 0.5, hh = h * 1.3;
  l.roundRect(rx1, cy - hh / 2, rx1 + hw, cy + hh / 2, 2.5, kInk);
  l.coverShaded(
      [&](double x, double y) { return x > rx1 + 1 && x < rx1 + hw - 1 && std::abs(y - cy) < hh / 2 - 1; },
      [&](double x, double y) {
        return mix(col(92, 130, 180), col(196, 224, 255), litOn(x, y, rx1 + hw / 2, cy, hh / 2));
      });
}

// An arm: a steel bar from its pivot to a paddle.
void arm(Layer& l, double px, double py, double ex, double ey, double r) {
  l.capsule(px, py, ex, ey, r + 1.2, kInk);
  l.capsule(px, py, ex, ey, r, kSteel);
  l.capsule(px - r * 0.3, py - r * 0.3, ex - r * 0.3, ey - r * 0.3, r * 0.35, kSteelLight, 0.8);
  l.disc(px, py, r * 1.5 + 1.2, kInk);
  l.disc(px, py, r * 1.5, kAmber);
  l.disc(px, py, r * 0.5, kAmberDark);
}

// A conveyor: a rubber belt round two steel rollers, with treads.
void conveyor(Layer& l, double x0, double x1, double cy, double r) {
  l.capsule(x0, cy, x1, cy, r + 1.2, kInk);
  l.capsule(x0, cy, x1, cy, r, kRubber);
  for (double x = x0; x <= x1; x += 8) l.capsule(x, cy - r + 0.6, x + 3, cy - r + 0.6, 0.7, kRubberLight);
  for (const double x : {x0, x1}) {
    l.disc(x, cy, r * 0.7, kInk);
    l.coverShaded(
        [&](double sx, double sy) { return std::hypot(sx - x, sy - cy) <= r * 0.7 - 1; },
        [&](double sx, double sy) { return mix(kSteelDark, kSteelLight, litOn(sx, sy, x, cy, r * 0.6)); });
    l.disc(x, cy, 1.3, kInk);
  }
}

// A padlock, shut or open, its body centred on (cx, cy).
void padlock(Layer& l, double cx, double cy, double s, bool open, const Metal& m) {
  const double bw = s, bh = s * 0.78, sr = s * 0.3;
  const double shackleY = cy - bh / 2 - (open ? s * 0.22 : 0);
  const double sx = open ? cx + s * 0.22 : cx;
  // The shackle: a thick arch, one leg lifted out of the body when open.
  l.cover(
      [&](double x, double y) {
        const double d = std::hypot(x - sx, y - shackleY);
        const bool arch = y <= shackleY && d >= sr - 1.2 && d <= sr + 3.2;
        const bool legs =
            y > shackleY && y < cy &&
            (std::abs(x - (sx - sr - 1)) <= 2.2 || (!open && std::abs(x - (sx + sr + 1)) <= 2.2));
        return arch || legs;
      },
      kInk);
  l.cover(
      [&](double x, double y) {
        const double d = std::hypot(x - sx, y - shackleY);
        const bool arch = y <= shackleY && d >= sr && d <= sr + 2;
        const bool legs = y > shackleY && y < cy &&
                          (std::abs(x - (sx - sr - 1)) <= 1 || (!open && std::abs(x - (sx + sr + 1)) <= 1));
        return arch || legs;
      },
      kSteel);
  l.roundRect(cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2, s * 0.14, kInk);
  l.coverShaded(
      [&](double x, double y) { return std::abs(x - cx) < bw / 2 - 1.2 && std::abs(y - cy) < bh / 2 - 1.2; },
      [&](double x, double y) { return mix(m.dark, m.light, litOn(x, y, cx, cy, bw / 2)); });
  l.disc(cx, cy - bh * 0.08, s * 0.1, kInk);
  l.polygon({{cx - s * 0.05, cy - bh * 0.05},
             {cx + s * 0.05, cy - bh * 0.05},
             {cx + s * 0.08, cy + bh * 0.25},
             {cx - s * 0.08, cy + bh * 0.25}},
            kInk);
}

// An arrow of stroke half-width r from (x0, y) to (x1, y), its head at x1.
void arrow(Layer& l, double x0, double x1, double y, double r, Col c) {
  const double dir = x1 > x0 ? 1 : -1, head = r * 2.6;
  l.capsule(x0, y, x1 - dir * r, y, r, c);
  strokePath(l, {{x1 - dir * head, y - head}, {x1, y}, {x1 - dir * head, y + head}}, r, c);
}

// ---- the task menu ----

struct TaskLook {
  const char* title;
  Raised box;
  Col tint;  // the illustration's backdrop
};

const std::array<TaskLook, 3>& taskLooks() {
  static const std::array<TaskLook, 3> looks = {{
      {"Task 1 \xC2\xB7 Flow",
       {kInk, col(244, 250, 255), col(104, 150, 198), col(226, 242, 253), col(180, 214, 242)},
       col(206, 230, 248)},
      {"Task 2 \xC2\xB7 Switches",
       {kInk, col(255, 252, 236), kAmberDark, col(255, 245, 214), col(250, 214, 138)},
       col(252, 236, 200)},
      {"Task 3 \xC2\xB7 Machines",
       {kInk, col(248, 244, 255), col(118, 98, 180), col(238, 232, 252), col(202, 190, 240)},
       col(226, 218, 246)},
  }};
  return looks;
}

// The motif at the right of each header, drawn in the box x0..x0+150, y0..y0+56.
void headerMotif(Layer& l, int task, double x0, double y0, const std::filesystem::path& font) {
  if (task == 0) {
    // Dots pouring from a spout and piling up on a ledge.
    const Col dots[] = {kDotBlue, kDotGreen, kDotRed, kDotMagenta, kDotBlue, kDotGreen};
    for (int k = 0; k < 5; ++k) {
      const double t = (k + 1) / 6.0;
      dot(l, x0 + 28 + t * 72, y0 + 14 + 26 * t * t, 4.8, dots[k]);
    }
    spout(l, x0 + 16, y0 + 14, 13);
    stoneBlock(l, x0 + 88, y0 + 49, x0 + 150, y0 + 56);
    for (int k = 0; k < 4; ++k) dot(l, x0 + 104 + k * 10.5, y0 + 44, 4.8, dots[(k + 2) % 6]);
    for (int k = 0; k < 3; ++k) dot(l, x0 + 109.5 + k * 10.5, y0 + 35, 4.8, dots[(k + 4) % 6]);
  } else if (task == 1) {
    // A pressed button wired to a logic box, its lit wire running on to the goal star.
    pushButton(l, x0, y0 + 14, 30, true);
    wire(l, {{x0 + 30, y0 + 29}, {x0 + 42, y0 + 29}, {x0 + 42, y0 + 22}, {x0 + 54, y0 + 22}}, true);
    logicBox(l, x0 + 54, y0 + 9, 48, 26, "AND", true, font);
    wire(l, {{x0 + 102, y0 + 22}, {x0 + 114, y0 + 22}, {x0 + 114, y0 + 31}, {x0 + 122, y0 + 31}}, true);
    Layer goal(static_cast<int>(x0) + 160, static_cast<int>(y0) + 60);
    const Points s = star(x0 + 136, y0 + 32, 14, 6);
    goal.coverShaded([&](double x, double y) { return insidePolygon(s, x, y); },
                     [&](double x, double y) {
                       return mix(col(232, 150, 20), col(255, 240, 150), litOn(x, y, x0 + 136, y0 + 32, 12));
                     });
    withInk(l, goal, 1.2);
  } else {
    // A piston pushing a block with dots on it, an arm raised beside them.
    piston(l, x0, y0 + 40, 36, 18, 18);
    stoneBlock(l, x0 + 66, y0 + 30, x0 + 92, y0 + 54);
    dot(l, x0 + 73, y0 + 25, 4.8, kDotRed);
    dot(l, x0 + 85, y0 + 25, 4.8, kDotBlue);
    dot(l, x0 + 79, y0 + 16, 4.8, kDotGreen);
    arm(l, x0 + 120, y0 + 46, x0 + 138, y0 + 12, 3.6);
    l.roundRect(x0 + 131, y0 + 2, x0 + 149, y0 + 14, 3, kInk);
    l.roundRect(x0 + 132.2, y0 + 3.2, x0 + 147.8, y0 + 12.8, 2.4, kPlayer);
  }
}

Layer taskHeader(int task, const std::filesystem::path& font) {
  const TaskLook& look = taskLooks()[task];
  Layer l = raisedBox(600, 70, 14, look.box);
  const Layer title = fittedText(look.title, font, 30, 400);
  drawText(l, title, 26, (70 - title.height()) / 2, kInk, kWhite, 0.9);
  headerMotif(l, task, 432, 7, font);
  return l;
}

// A level's tile: a friendly card with its number in the title's outlined, shaded type.
Layer levelTile(int number, const std::filesystem::path& font) {
  Layer l = raisedBox(100, 75, 10,
                      Raised{kInk, kWhite, col(140, 170, 205), col(253, 254, 255), col(214, 230, 248)});
  const Layer digits = fittedText(std::to_string(number), font, 40, 70);
  const Layer outline = dilate(digits, 2.0);
  const int x = (100 - digits.width()) / 2, y = (75 - digits.height()) / 2 + 1;
  l.paintCoverage(outline, x - 2 + 1, y - 2 + 2, darker(col(140, 170, 205), 0.2), 0.5);
  l.paintCoverage(outline, x - 2, y - 2, kInk);
  for (int j = 0; j < digits.height(); ++j)
    for (int i = 0; i < digits.width(); ++i) {
      const double t = static_cast<double>(j) / digits.height();
      Col c = mix(col(80, 210, 200), col(60, 110, 220), t);
      if (t < 0.45) c = lighter(c, 0.25);
      l.put(x + i, y + j, c, digits.alpha(i, j));
    }
  // Two small dots in the top-left corner, the card's mark.
  dot(l, 13, 13, 3.4, kConfetti[(number - 1) % 4]);
  dot(l, 21.5, 11, 2.4, kConfetti[number % 4]);
  return l;
}

// The hovered tile's highlight: an amber frame fading to pale gold inwards; the inside keyed.
Layer tileHighlight() {
  Layer l(100, 75);
  const RoundBox box{0, 0, 100, 75, 10};
  l.coverShaded(
      [&](double x, double y) {
        const double d = box.at(x, y).depth;
        return d >= 0 && d < 7;
      },
      [&](double x, double y) {
        const double d = box.at(x, y).depth;
        if (d < 1) return kAmberDark;
        return mix(col(255, 170, 30), col(255, 250, 210), std::clamp((d - 1) / 5.5, 0.0, 1.0));
      });
  return l;
}

// The star images under the tiles: 0 an empty slot, 1 bronze, 2 silver, 3 gold.
Layer starImage(int grade) {
  Layer l(14, 14);
  const Points outer = star(7, 7.7, 6.9, 2.9);
  if (grade == 0) {
    const Points inner = star(7, 7.7, 5.2, 2.0);
    l.polygon(outer, col(176, 182, 194));
    l.polygon(inner, col(226, 229, 235));
    return l;
  }
  const Metal& m = grade == 1 ? kBronze : grade == 2 ? kSilver : kGoldMetal;
  const Points body = star(7, 7.7, 5.9, 2.5);
  Layer shape(14, 14);
  shape.coverShaded([&](double x, double y) { return insidePolygon(body, x, y); },
                    [&](double x, double y) { return mix(m.dark, m.light, litOn(x, y, 7, 7.7, 5)); });
  withInk(l, shape, 0.9);
  return l;
}

// The arrow buttons, 130 x 44.
enum class ArrowKind { Next, Locked, Prev, Back };

Layer arrowButton(ArrowKind kind, bool hover, const std::filesystem::path& font) {
  constexpr int kW = 130, kH = 44;
  if (kind == ArrowKind::Locked) {
    // Greyed; the padlock in the left half, the right 60 pixels left plain for the count.
    Raised r = hover ? hoverRaised() : plainRaised();
    r.top = grey(darker(r.top, 0.06), 0.8);
    r.bottom = grey(darker(r.bottom, 0.1), 0.8);
    r.glow = grey(r.glow, 0.6);
    Layer l = raisedBox(kW, kH, 9, r);
    padlock(l, 36, 27, 21, false, kPewter);
    l.rect(69, 9, 70, kH - 9, kPanelDark, 0.8);
    return l;
  }
  Layer l = raisedBox(kW, kH, 9, hover ? hoverRaised() : plainRaised());
  const bool right = kind == ArrowKind::Next;
  const char* word = kind == ArrowKind::Next ? "Next task" : kind == ArrowKind::Prev ? "Previous" : "Menu";
  // The arrow on a round badge, blue for the tasks and teal for the menu.
  const Col badge = kind == ArrowKind::Back ? col(48, 170, 160) : col(64, 124, 222);
  const double bx = right ? kW - 24 : 24, by = kH / 2.0;
  l.disc(bx, by, 14, kInk);
  l.coverShaded([&](double x, double y) { return std::hypot(x - bx, y - by) <= 13; },
                [&](double x, double y) {
                  return mix(darker(badge, 0.2), lighter(badge, 0.45), litOn(x, y, bx, by, 13));
                });
  arrow(l, right ? bx - 6.5 : bx + 6.5, right ? bx + 6.5 : bx - 6.5, by, 1.9, kWhite);
  const Layer t = fittedText(word, font, 17, 84);
  const double textCentre = right ? (8 + (kW - 42)) / 2.0 : (42 + kW - 8) / 2.0;
  drawCentred(l, t, textCentre, kH / 2.0, kInk, kWhite, 0.9);
  return l;
}

// ---- the completion screens ----

// The tally's headings, opaque: a rounded banner with an icon and the score's name, over
// the panel's face.
Layer tallyHeading(int which, const std::filesystem::path& font) {
  constexpr int kW = 380, kH = 44;
  static const char* const kWords[3] = {"Dots kept", "Objects", "Time"};
  static const Col kTops[3] = {col(222, 242, 255), col(238, 232, 252), col(255, 244, 214)};
  static const Col kBottoms[3] = {col(176, 214, 244), col(204, 192, 240), col(250, 214, 138)};
  static const Col kShades[3] = {col(104, 150, 198), col(118, 98, 180), kAmberDark};
  Layer l = raisedBox(kW, kH, 12, Raised{kInk, kWhite, kShades[which], kTops[which], kBottoms[which]});
  // The icon on a white disc at the left.
  const double cx = 26, cy = kH / 2.0;
  l.disc(cx, cy, 15, kInk);
  l.disc(cx, cy, 14, kWhite);
  if (which == 0) {
    // Dots resting in a cup.
    l.cover(
        [&](double x, double y) {
          return y > cy - 2 && y < cy + 9 && std::abs(x - cx) < 10 - (y - cy + 2) * 0.25 &&
                 !(y < cy + 7 && std::abs(x - cx) < 8.4 - (y - cy + 2) * 0.25);
        },
        kInk);
    dot(l, cx - 4.2, cy + 2.4, 3.4, kDotBlue);
    dot(l, cx + 3.4, cy + 2.4, 3.4, kDotGreen);
    dot(l, cx - 0.4, cy - 3.6, 3.4, kDotRed);
  } else if (which == 1) {
    stoneBlock(l, cx - 9, cy - 1, cx + 3, cy + 9);
    block(l, cx - 2, cy - 9, cx + 9, cy + 1, kPlayer, lighter(kPlayer, 0.5), darker(kPlayer, 0.3));
  } else {
    l.ring(cx, cy, 9.5, 11, kInk);
    l.disc(cx, cy, 9.5, col(255, 250, 236));
    for (int k = 0; k < 12; ++k) {
      const double a = k * kPi / 6;
      l.capsule(cx + std::cos(a) * 7.6, cy + std::sin(a) * 7.6, cx + std::cos(a) * 8.4,
                cy + std::sin(a) * 8.4, 0.5, kInk);
    }
    l.capsule(cx, cy, cx, cy - 7, 1.1, kInk);
    l.capsule(cx, cy, cx + 5, cy + 1.5, 1.1, kRed);
    l.disc(cx, cy, 1.6, kInk);
  }
  const Layer t = fittedText(kWords[which], font, 22, kW - 80);
  drawCentred(l, t, kW / 2.0 + 14, kH / 2.0, kInk, kWhite, 0.9);
  return l;
}

// The lost medal's mark: a red cross over a faded medal.
Layer lostMark() {
  Layer l(26, 26);
  const Metal faded = {mix(kGoldMetal.base, kPewter.base, 0.65), mix(kGoldMetal.light, kPewter.light, 0.65),
                       mix(kGoldMetal.dark, kPewter.dark, 0.65)};
  medal(l, 13, 13, 12, faded);
  cross(l, 13, 13, 5.6, 1.7, kRed);
  return l;
}

// The tally's verdicts: a ribbon with the word and, at its left end, the medal (or a grey
// cross for a miss).
Layer verdict(int grade, const std::filesystem::path& font) {
  constexpr int kW = 220, kH = 60;
  static const char* const kWords[4] = {"Missed", "Pass", "Silver", "Gold"};
  static const Col kRibbons[4] = {col(128, 134, 148), col(182, 108, 52), col(118, 132, 158),
                                  col(220, 152, 18)};
  const Col ribbon = kRibbons[grade];
  Layer shape(kW, kH);
  const Points band = {{36, 12}, {kW - 2.0, 12}, {kW - 14.0, 30}, {kW - 2.0, 48}, {36, 48}};
  shape.coverShaded(
      [&](double x, double y) { return insidePolygon(band, x, y); },
      [&](double, double y) { return mix(lighter(ribbon, 0.25), darker(ribbon, 0.12), (y - 12) / 36); });
  Layer l(kW, kH);
  withInk(l, shape, 1.3);
  // Stitching along the ribbon's edges.
  for (double x = 60; x < kW - 20; x += 7) {
    l.rect(static_cast<int>(x), 15, static_cast<int>(x) + 4, 16, lighter(ribbon, 0.5), 0.8);
    l.rect(static_cast<int>(x), 44, static_cast<int>(x) + 4, 45, lighter(ribbon, 0.5), 0.8);
  }
  if (grade == 0) {
    l.disc(30, 30, 27, kInk);
    l.coverShaded(
        [&](double x, double y) { return std::hypot(x - 30, y - 30) <= 25.8; },
        [&](double x, double y) { return mix(kPewter.dark, kPewter.light, litOn(x, y, 30, 30, 26)); });
    cross(l, 30, 30, 10, 3.6, col(110, 114, 124));
  } else {
    medal(l, 30, 30, 27, grade == 1 ? kBronze : grade == 2 ? kSilver : kGoldMetal);
  }
  const Layer t = fittedText(kWords[grade], font, 26, 130);
  drawCentred(l, t, 60 + (kW - 14 - 60) / 2.0, 30, kWhite, kInk, 0.85);
  return l;
}

// The summary's grades: 0 blank, 1 fail, 2 pass, 3 silver, 4 gold.
Layer grade(int g) {
  Layer l(56, 56);
  if (g == 0) {
    l.ring(28, 28, 20.5, 23.5, col(176, 182, 194));
    l.ring(28, 28, 19.5, 20.5, col(214, 218, 226));
    return l;
  }
  if (g == 1) {
    l.ring(28, 28, 20.5, 23.5, col(176, 182, 194));
    cross(l, 28, 28, 12, 3.8, col(150, 154, 164));
    return l;
  }
  // Two ribbon tails above the medal.
  const Col tail = g == 4 ? kDotBlue : g == 3 ? col(40, 160, 150) : kDotRed;
  for (const double side : {-1.0, 1.0}) {
    const Points p = {{28 + side * 4, 2}, {28 + side * 14, 2}, {28 + side * 8, 20}, {28 - side * 2, 20}};
    Layer shape(56, 56);
    shape.coverShaded(
        [&](double x, double y) { return insidePolygon(p, x, y); },
        [&](double x, double) { return mix(lighter(tail, 0.3), darker(tail, 0.15), std::abs(x - 28) / 14); });
    withInk(l, shape, 1.0);
  }
  medal(l, 28, 33.5, 21, g == 2 ? kBronze : g == 3 ? kSilver : kGoldMetal);
  return l;
}

// ---- milestone notices ----

Layer notice(int which, const std::filesystem::path& font) {
  constexpr int kW = 520, kH = 260;
  static const char* const kWords[3] = {"A new task is open!", "Every level passed!", "Every star earned!"};
  Layer l =
      raisedBox(kW, kH, 18, Raised{kInk, kWhite, col(150, 170, 200), col(255, 253, 244), col(226, 238, 254)});
  // Confetti: dots and short streamers in the dot colours, kept off the middle band.
  const RoundBox inside{10, 10, kW - 10.0, kH - 10.0, 10};
  for (int k = 0; k < 120; ++k) {
    const double x = 14 + hash01(k, which, 301) * (kW - 28), y = 14 + hash01(k, which, 302) * (kH - 28);
    if (y > 118 && y < 200 && x > 30 && x < kW - 30) continue;
    if (std::hypot(x - kW / 2.0, y - 66) < 54) continue;
    if (inside.at(x, y).depth < 4) continue;
    const Col c = kConfetti[static_cast<size_t>(hash01(k, which, 303) * kConfetti.size())];
    if (k % 3 == 2) {
      const double a = hash01(k, which, 304) * kPi, len = 4 + 3 * hash01(k, which, 305);
      l.capsule(x - std::cos(a) * len, y - std::sin(a) * len, x + std::cos(a) * len, y + std::sin(a) * len,
                2.0, darker(c, 0.25));
      l.capsule(x - std::cos(a) * len, y - std::sin(a) * len, x + std::cos(a) * len, y + std::sin(a) * len,
                1.3, c);
    } else {
      const double r = 2.6 + 2.4 * hash01(k, which, 306);
      l.disc(x, y, r, darker(c, 0.25));
      l.disc(x - 0.3, y - 0.3, r - 0.9, c);
    }
  }
  // The emblem above the words.
  if (which == 0) {
    padlock(l, kW / 2.0, 84, 52, true, kGoldMetal);
  } else if (which == 1) {
    const double cx = kW / 2.0, cy = 66;
    l.disc(cx, cy, 38, kInk);
    l.coverShaded([&](double x, double y) { return std::hypot(x - cx, y - cy) <= 36.6; },
                  [&](double x, double y) {
                    return mix(darker(kGreen, 0.2), lighter(kGreen, 0.45), litOn(x, y, cx, cy, 36));
                  });
    const Points tickPts = {{cx - 16, cy + 1}, {cx - 5, cy + 13}, {cx + 17, cy - 12}};
    strokePath(l, tickPts, 6.6, kInk);
    strokePath(l, tickPts, 5, kWhite);
  } else {
    for (const auto& [dx, dy, r] : {std::array<double, 3>{-58, 78, 24}, {58, 78, 24}, {0, 62, 34}}) {
      const double cx = kW / 2.0 + dx;
      const Points s = star(cx, dy, r, r * 0.44);
      Layer shape(kW, kH);
      shape.coverShaded([&](double x, double y) { return insidePolygon(s, x, y); },
                        [&](double x, double y) {
                          return mix(kGoldMetal.dark, kGoldMetal.light, litOn(x, y, cx, dy, r * 0.8));
                        });
      withInk(l, shape, 1.6);
      l.disc(cx - r * 0.22, dy - r * 0.2, r * 0.12, kWhite, 0.8);
    }
  }
  const Layer t = fittedText(kWords[which], font, 36, kW - 70);
  const Layer halo = dilate(t, 3.0);
  l.paintCoverage(halo, (kW - t.width()) / 2 - 3, 160 - t.height() / 2 - 3, kWhite, 0.9);
  drawCentred(l, t, kW / 2.0, 160, kInk, col(150, 170, 200), 0.7);
  return l;
}

// ---- task pictures: one scene per task, 320 x 200 ----

Layer taskBackdrop(int task) {
  const Col base = taskLooks()[task].tint;
  Layer l(320, 200);
  l.paint([&](int x, int y) {
    Col c = mix(lighter(base, 0.45), base, y / 200.0);
    c = mix(c, lighter(c, 0.5), 0.2 * tiledNoise(x, y, 20, 320, 40 + task));
    if (x % 20 == 0 || y % 20 == 0) c = darker(c, 0.05);
    return c;
  });
  return l;
}

Layer flowScene(const std::filesystem::path& font) {
  Layer l = taskBackdrop(0);
  const Col mixColours[] = {kDotBlue, kDotGreen, kDotRed, kDotMagenta, kDotBlack, kDotWhite};
  // The spout high on the left; its dots fall onto a ramp, roll down it and drop into a cup.
  stoneBlock(l, 0, 22, 32, 38);
  for (int k = 0; k < 8; ++k) dot(l, 44 + (k % 2) * 3, 58 + k * 10.0, 5.0, mixColours[k % 6]);
  spout(l, 44, 30, 17);
  const Points ramp = {{22, 140}, {206, 162}, {206, 174}, {22, 152}};
  Layer slab(320, 200);
  slab.coverShaded(
      [&](double x, double y) { return insidePolygon(ramp, x, y); },
      [&](double x, double y) { return mix(kStone, kStoneLight, 0.35 * tiledNoise(x, y, 6, 36, 9)); });
  withInk(l, slab, 1.4);
  strokePath(l, {{24, 141.5}, {204, 163.5}}, 0.8, kStoneLight);
  for (int k = 0; k < 6; ++k) {
    const double x = 78 + k * 22.0;
    const double y = 140 + (x - 22) * 22 / 184 - 6.2;
    // A short trail behind each rolling dot.
    l.capsule(x - 14, y - 1.7, x - 6, y - 0.7, 1.0, kWhite, 0.7);
    dot(l, x, y, 5.2, mixColours[(k + 2) % 6]);
  }
  dot(l, 218, 150, 5.2, kDotBlue);
  // The cup, dots gathering in it, and its count sign.
  stoneBlock(l, 228, 116, 238, 188);
  stoneBlock(l, 298, 116, 308, 188);
  stoneBlock(l, 228, 180, 308, 190);
  for (int k = 0; k < 15; ++k) {
    const int row = k / 6, column = k % 6;
    dot(l, 244 + column * 10.5 + row * 5, 174 - row * 9.5, 5.0, mixColours[(k * 5) % 6]);
  }
  l.roundRect(238, 84, 298, 106, 6, kInk);
  l.roundRect(239.2, 85.2, 296.8, 104.8, 5, col(255, 250, 228));
  l.polygon({{262, 105.5}, {274, 105.5}, {268, 112}}, kInk);
  l.polygon({{263.5, 104.5}, {272.5, 104.5}, {268, 109.5}}, col(255, 250, 228));
  const Layer count = fittedText("100", font, 13, 52);
  l.paintCoverage(count, 268 - count.width() / 2, 95 - count.height() / 2, kInk);
  return l;
}

Layer switchesScene(const std::filesystem::path& font) {
  Layer l = taskBackdrop(1);
  // Dots pressing one button lights its wire; the AND box waits for the other button, so the
  // goal star is still dark.
  spout(l, 44, 24, 14);
  for (int k = 0; k < 5; ++k) dot(l, 44 + (k % 2) * 2.5, 46 + k * 10.0, 4.8, k % 2 ? kDotGreen : kDotBlue);
  pushButton(l, 26, 98, 36, true);
  stoneBlock(l, 12, 134, 78, 146);
  pushButton(l, 26, 150, 36, false);
  stoneBlock(l, 12, 186, 78, 198);
  wire(l, {{62, 116}, {110, 116}, {110, 94}, {140, 94}}, true);
  wire(l, {{62, 168}, {122, 168}, {122, 116}, {140, 116}}, false);
  logicBox(l, 140, 82, 54, 46, "AND", false, font);
  wire(l, {{194, 105}, {218, 105}}, false);
  logicBox(l, 218, 92, 42, 26, "OR", false, font);
  wire(l, {{260, 105}, {274, 105}}, false);
  Layer goal(320, 200);
  const Points s = star(294, 105, 19, 8);
  goal.coverShaded([&](double x, double y) { return insidePolygon(s, x, y); },
                   [&](double x, double y) {
                     return mix(col(150, 156, 170), col(226, 230, 238), litOn(x, y, 294, 105, 16));
                   });
  withInk(l, goal, 1.4);
  // A counter box, its bar a third full, feeding the OR box.
  logicBox(l, 200, 150, 80, 26, "", false, font);
  l.rect(210, 157, 270, 169, kInk);
  l.rect(211, 158, 269, 168, col(255, 234, 234));
  l.rect(211, 158, 231, 168, col(255, 200, 200));
  wire(l, {{240, 150}, {240, 118}}, false);
  // Bolts of light along the lit wire.
  for (const double x : {80.0, 96.0}) l.disc(x, 116, 2.2, kWhite, 0.9);
  return l;
}

Layer machinesScene() {
  Layer l = taskBackdrop(2);
  // A conveyor carries dots from the spout; a piston pushes a block along the floor; an arm
  // lifts its paddle; a platform stands on two rods.
  spout(l, 40, 24, 14);
  for (int k = 0; k < 4; ++k) dot(l, 40 + (k % 2) * 2.5, 45 + k * 10.0, 4.8, k % 2 ? kDotMagenta : kDotRed);
  conveyor(l, 24, 168, 98, 7.5);
  for (int k = 0; k < 6; ++k) dot(l, 62 + k * 18.0, 85.5, 5.0, kConfetti[k % 4]);
  arrow(l, 70, 130, 114, 1.6, col(118, 98, 180));
  stoneBlock(l, 0, 178, 320, 200);
  piston(l, 16, 158, 50, 36, 24);
  stoneBlock(l, 112, 134, 152, 178);
  dot(l, 124, 128, 5.0, kDotGreen);
  dot(l, 140, 128, 5.0, kDotBlue);
  // The arm on its pivot, its paddle up.
  arm(l, 250, 150, 290, 70, 5);
  l.roundRect(276, 54, 306, 72, 4, kInk);
  l.roundRect(277.4, 55.4, 304.6, 70.6, 3, kPlayer);
  l.rect(279, 57, 300, 59, lighter(kPlayer, 0.5));
  // The platform on two rods.
  stoneBlock(l, 184, 40, 240, 52);
  for (const int x : {194, 226}) {
    l.rect(x, 52, x + 5, 178, kInk);
    l.rect(x + 1, 52, x + 4, 178, kSteelLight);
  }
  dot(l, 212, 34, 5.0, kDotGreen);
  return l;
}

}  // namespace

void makeCampaignPictures(PictureWriter& out) {
  const std::filesystem::path bold = pictureFont(out.folder(), true);

  // The task menu.
  for (int task = 0; task < 3; ++task)
    out.save(keyedPicture(taskHeader(task, bold)), "uitaskhead" + std::to_string(task) + ".png");
  for (int n = 1; n <= 10; ++n)
    out.save(keyedPicture(levelTile(n, bold)), "uitile" + std::to_string(n) + ".png");
  out.save(keyedPicture(tileHighlight()), "uitilehi.png");
  for (int g = 0; g < 4; ++g) out.save(keyedPicture(starImage(g)), "uistar" + std::to_string(g) + ".png");
  const std::pair<ArrowKind, const char*> arrows[] = {{ArrowKind::Next, "uitasknext"},
                                                      {ArrowKind::Locked, "uitasklocked"},
                                                      {ArrowKind::Prev, "uitaskprev"},
                                                      {ArrowKind::Back, "uitaskback"}};
  for (const auto& [kind, name] : arrows)
    for (int hover = 0; hover < 2; ++hover)
      out.save(keyedPicture(arrowButton(kind, hover == 1, bold)),
               std::string(name) + std::to_string(hover) + ".png");

  // The completion screens: the tally's headings cover one another, so they are opaque.
  const Col panelFace = lighter(kPanel, 0.5);
  for (int k = 0; k < 3; ++k)
    out.save(tallyHeading(k, bold).opaque(panelFace), "uitallyhead" + std::to_string(k) + ".png");
  out.save(keyedPicture(lostMark()), "uilost.png");
  for (int g = 0; g < 4; ++g)
    out.save(keyedPicture(verdict(g, bold)), "uiverdict" + std::to_string(g) + ".png");
  for (int g = 0; g < 5; ++g) out.save(keyedPicture(grade(g)), "uigrade" + std::to_string(g) + ".png");

  for (int k = 0; k < 3; ++k)
    out.save(keyedPicture(notice(k, bold)), "uinotice" + std::to_string(k) + ".png");

  // The task pictures go beside the picture folder, one per task folder.
  const Layer scenes[3] = {flowScene(bold), switchesScene(bold), machinesScene()};
  for (int task = 0; task < 3; ++task)
    out.saveJpeg(scenes[task].opaque(),
                 std::filesystem::path("..") / "levels" / ("task" + std::to_string(task + 1)) / "task.jpg",
                 90);
}

}  // namespace fizz::gen
