// Object sprites: the point kinds, the spout, pistons and nails, the logic boxes with their
// plate and type labels, the conveyor and push arrows, the area icons and the port
// pictures. Sprites come with masks; each has an ink outline so it reads on any backdrop.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "render/sprites.h"

namespace fizz::gen {

using namespace palette;

// Outlines a shape: it is dilated by width into a ring, the ring is drawn in ink shifted up and
// left by ceil(width), and the shape is then blitted over it at the origin, so only the grown rim
// stays ink.
void withInk(Layer& l, const Layer& shape, double width, Col ink) {
  const Layer ring = dilate(shape, width);
  const int r = static_cast<int>(std::ceil(width));
  for (int y = 0; y < ring.height(); ++y)
    for (int x = 0; x < ring.width(); ++x) l.put(x - r, y - r, ink, ring.alpha(x, y));
  l.blit(shape, 0, 0);
}

// Light comes from the top-left: the value is 0.55 at the centre and depends only on dx + dy over
// 2.4 r. For r = 10, a point 6 left and 6 up gives 0.55 + 12 / 24 = 1.05, clamped to 1; a point 6
// right and 6 down gives 0.05.
double litOn(double x, double y, double cx, double cy, double r) {
  return std::clamp(0.55 - ((x - cx) + (y - cy)) / (2.4 * r), 0.0, 1.0);
}

// Ten vertices 36 degrees apart starting straight up, with even k on the outer radius and odd k on
// the inner, make a five-pointed star with its tip at the top.
Points star(double cx, double cy, double outer, double inner) {
  Points p;
  for (int k = 0; k < 10; ++k) {
    const double a = -kPi / 2 + k * kPi / 5;
    const double r = k % 2 ? inner : outer;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return p;
}

// Joins consecutive points with capsules and leaves the path open; with fewer than two points
// nothing is drawn.
void strokePath(Layer& l, const Points& pts, double r, Col c, double a) {
  for (size_t k = 1; k < pts.size(); ++k)
    l.capsule(pts[k - 1].first, pts[k - 1].second, pts[k].first, pts[k].second, r, c, a);
}

namespace {

// A shaded ball with a highlight: the magnets.
Layer orb(int size, Col base, Col lightC, Col darkC) {
  Layer shape(size, size);
  // The radius is 1.1 short of half the size so the one-pixel ink rim from withInk still fits:
  // size 10 gives c = 5 and r = 3.9.
  const double c = size / 2.0, r = size / 2.0 - 1.1;
  shape.coverShaded([&](double x, double y) { return std::hypot(x - c, y - c) <= r; },
                    [&](double x, double y) {
                      // Above k = 0.5 the colour runs from base toward lightC, reaching only 0.8
                      // of the way at k = 1; below, it runs from darkC up to base, so base sits
                      // exactly at k = 0.5.
                      const double k = litOn(x, y, c, c, r);
                      return k > 0.5 ? mix(base, lightC, (k - 0.5) * 1.6) : mix(darkC, base, k * 2);
                    });
  Layer l(size, size);
  withInk(l, shape, 1.0);
  l.disc(c - r * 0.38, c - r * 0.38, r * 0.3, kWhite, 0.9);
  return l;
}

Layer fanSprite() {
  Layer shape(11, 11);
  const double c = 5.5;
  // Three blades 120 degrees apart, the whole set turned by 0.35 radians, each an ellipse centred
  // 2.6 from the hub.
  for (int b = 0; b < 3; ++b) {
    const double a = -kPi / 2 + b * 2 * kPi / 3 + 0.35;
    const double bx = c + std::cos(a) * 2.6, by = c + std::sin(a) * 2.6;
    shape.coverShaded(
        [&](double x, double y) {
          const double dx = x - bx, dy = y - by;
          // u runs along the blade and v across it, so the ellipse stays 2.9 long and 1.7 wide at
          // any angle.
          const double u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
          return (u * u) / (2.9 * 2.9) + (v * v) / (1.7 * 1.7) <= 1;
        },
        [&](double x, double y) { return mix(col(70, 110, 170), col(170, 210, 250), litOn(x, y, c, c, 4.5)); });
  }
  // The hub goes into the shape before outlining, so it shares the blades' outline rather than
  // getting its own.
  shape.disc(c, c, 1.5, kSteelLight);
  Layer l(11, 11);
  withInk(l, shape, 0.8);
  return l;
}

Layer labelMarker() {
  Layer l(11, 11);
  // No withInk here: the outer ink rounded rectangle is the border and the smaller one drawn over
  // it is the face.
  l.roundRect(0.2, 0.2, 10.8, 10.8, 2.0, kInk);
  l.roundRect(1.2, 1.2, 9.8, 9.8, 1.4, col(255, 240, 170));
  l.rect(2, 2, 9, 3, col(255, 252, 224));
  l.rect(3, 3, 8, 5, kInk);
  l.rect(5, 5, 6, 9, kInk);
  return l;
}

Layer spoutPicture() {
  Layer l(30, 30);
  const double c = 15;
  // Concentric discs, each painting over the middle of the last: ink to 14.6, shaded steel to
  // 13.6, an ink ring to 9.6, then the mouth to 8.6.
  l.disc(c, c, 14.6, kInk);
  l.coverShaded([&](double x, double y) { return std::hypot(x - c, y - c) <= 13.6; },
                [&](double x, double y) { return mix(kSteelDark, kSteelLight, litOn(x, y, c, c, 13.6)); });
  l.disc(c, c, 9.6, kInk);
  // The mouth: dark, lit on its far (bottom-right) inside wall.
  l.coverShaded([&](double x, double y) { return std::hypot(x - c, y - c) <= 8.6; },
                [&](double x, double y) { return mix(col(70, 110, 150), col(18, 26, 40), litOn(x, y, c, c, 8.6)); });
  l.capsule(8.5, 6.5, 12.5, 3.8, 0.9, kWhite, 0.7);
  return l;
}

Layer steelBlock(bool head) {
  Layer l(10, 10);
  // The shaded fill covers only 1 to 9, so a one-pixel ink border remains; the head gets rounder
  // corners and blue tones, the base steel greys.
  l.roundRect(0, 0, 10, 10, head ? 3.0 : 1.2, kInk);
  l.coverShaded(
      [&](double x, double y) { return x > 1 && x < 9 && y > 1 && y < 9; },
      [&](double x, double y) {
        const double k = litOn(x, y, 5, 5, 4);
        return head ? mix(col(92, 130, 180), col(196, 224, 255), k) : mix(kSteelDark, kSteel, k);
      });
  if (!head) {
    // Base only: a dark dot with a small light spot up and left of its centre.
    l.disc(5, 5, 1.6, darker(kSteelDark, 0.3));
    l.disc(4.6, 4.6, 0.7, kSteelLight);
  } else {
    l.rect(2, 2, 5, 3, col(230, 244, 255));
  }
  return l;
}

Layer nailHead() {
  Layer shape(10, 10);
  shape.coverShaded([](double x, double y) { return std::hypot(x - 5, y - 5) <= 3.9; },
                    [](double x, double y) { return mix(col(150, 104, 36), col(252, 214, 120), litOn(x, y, 5, 5, 3.9)); });
  Layer l(10, 10);
  withInk(l, shape, 1.0);
  l.capsule(3.3, 5, 6.7, 5, 0.55, darker(col(150, 104, 36), 0.3));
  l.capsule(5, 3.3, 5, 6.7, 0.55, darker(col(150, 104, 36), 0.3));
  return l;
}

Layer goalBox(bool on) {
  // The star sits 0.6 below the centre so it fits with its 1.1 outline: the top tip is at 10.6 -
  // 8.9 = 1.7 and the lower tips at about 10.6 + 8.9 × sin 54° ≈ 17.8, leaving 2.2 below.
  const Points s = star(10, 10.6, 8.9, 3.9);
  Layer shape(20, 20);
  shape.coverShaded([&](double x, double y) { return insidePolygon(s, x, y); },
                    [&](double x, double y) {
                      const double k = litOn(x, y, 10, 10.6, 8);
                      return on ? mix(col(232, 150, 20), col(255, 240, 150), k) : mix(col(150, 156, 170), col(226, 230, 238), k);
                    });
  Layer l(20, 20);
  withInk(l, shape, 1.1);
  // Only the lit star gets the glint, which lies inside the star, so both states cover the same
  // pixels.
  if (on) l.disc(7.6, 7.8, 1.4, kWhite, 0.85);
  return l;
}

Layer pushButtonBox(bool on) {
  Layer l(30, 30);
  // Both states fill this same rounded rectangle and draw everything else inside it, so their
  // masks match.
  l.roundRect(0.5, 0.5, 29.5, 29.5, 5, kInk);
  l.coverShaded([](double x, double y) { return x > 2 && x < 28 && y > 2 && y < 28; },
                [](double x, double y) { return mix(col(64, 70, 84), col(120, 128, 146), litOn(x, y, 15, 15, 13)); });
  if (on) {
    // Pressed in and lit.
    l.disc(15, 15.6, 10.6, col(255, 236, 160), 0.55);
    // The translucent halo is drawn first; the ink disc and the face then cover all of it but a
    // 1.2-pixel glowing rim.
    l.disc(15, 15.6, 9.4, kInk);
    l.coverShaded([](double x, double y) { return std::hypot(x - 15, y - 15.6) <= 8.4; },
                  [](double x, double y) { return mix(col(255, 150, 40), col(255, 246, 190), litOn(x, y, 15, 15.6, 8.4)); });
  } else {
    // Raised state: a dark red disc 2.2 below the face shows as the button's side, and the face
    // sits at 14.4 instead of the pressed 15.6.
    l.disc(15, 16.6, 9.6, darker(kRed, 0.55));
    l.disc(15, 14.4, 9.6, kInk);
    l.coverShaded([](double x, double y) { return std::hypot(x - 15, y - 14.4) <= 8.6; },
                  [](double x, double y) { return mix(darker(kRed, 0.35), col(255, 150, 140), litOn(x, y, 15, 14.4, 8.6)); });
    l.disc(11.8, 11.2, 2.0, kWhite, 0.8);
  }
  return l;
}

// A 10 x 10 arrow pointing right (or left), white with an ink outline.
void smallArrow(Layer& l, int ox, bool right) {
  Layer shape(10, 10);
  // Mirrors x about 10 when the arrow points left, so one set of coordinates draws both
  // directions.
  const auto x = [&](double v) { return right ? v : 10 - v; };
  shape.capsule(x(2), 5, x(7.6), 5, 0.85, kWhite);
  shape.capsule(x(7.8), 5, x(5.2), 2.4, 0.85, kWhite);
  shape.capsule(x(7.8), 5, x(5.2), 7.6, 0.85, kWhite);
  Layer framed(10, 10);
  withInk(framed, shape, 1.0);
  // The outlined arrow lands at column ox; the callers step ox by 10 to lay arrows side by side.
  l.blit(framed, ox, 0);
}

// Eight 20 x 20 frames: an arrow turned clockwise from up in eighths.
Layer pushArrows(Col body) {
  Layer l(160, 20);
  for (int f = 0; f < 8; ++f) {
    // Frame f turns f × 45 degrees. With y growing downward this turns clockwise: for f = 2 the
    // tip (0, -7.2) maps to x = 10 + 7.2 = 17.2, y = 10, pointing right.
    const double a = f * kPi / 4;
    const double ca = std::cos(a), sa = std::sin(a);
    const auto at = [&](double u, double v) {  // (u, v) in the up-pointing arrow, centred on 10, 10
      return std::pair<double, double>{20 * f + 10 + u * ca - v * sa, 10 + u * sa + v * ca};
    };
    // A fresh full-strip shape per frame, already offset by 20 f, lets withInk draw it at the
    // origin of l.
    Layer shape(160, 20);
    // The tip is at v = -7.2, the tail at 6.8, and the barb ends 5.2 to each side at v = -2.0.
    const auto [t0, t1] = at(0, -7.2);
    const auto [s0, s1] = at(0, 6.8);
    const auto [l0, l1] = at(-5.2, -2.0);
    const auto [r0, r1] = at(5.2, -2.0);
    shape.capsule(s0, s1, t0, t1, 1.5, body);
    shape.capsule(t0, t1, l0, l1, 1.5, body);
    shape.capsule(t0, t1, r0, r1, 1.5, body);
    withInk(l, shape, 1.1);
  }
  return l;
}

Layer droplet(Col base) {
  Layer shape(20, 20);
  const Points tip = {{10, 2.2}, {5.2, 10.5}, {14.8, 10.5}};
  // A disc low in the cell joined with a triangle reaching up to 2.2 gives the drop its point.
  const auto in = [&](double x, double y) { return std::hypot(x - 10, y - 12.6) <= 5.6 || insidePolygon(tip, x, y); };
  shape.coverShaded(in, [&](double x, double y) { return mix(darker(base, 0.35), lighter(base, 0.35), litOn(x, y, 10, 11, 6.5)); });
  Layer l(20, 20);
  withInk(l, shape, 1.1);
  l.capsule(7.6, 10.2, 8.2, 13.6, 0.8, kWhite, 0.75);
  return l;
}

Layer bolt(Col base) {
  const Points p = {{12.5, 1.2}, {4.2, 11.2}, {9.2, 11.2}, {7.0, 18.8}, {15.8, 8.2}, {10.8, 8.2}, {13.8, 1.2}};
  Layer shape(20, 20);
  shape.coverShaded([&](double x, double y) { return insidePolygon(p, x, y); },
                    [&](double x, double y) { return mix(darker(base, 0.2), lighter(base, 0.5), litOn(x, y, 10, 10, 8)); });
  Layer l(20, 20);
  withInk(l, shape, 1.1);
  return l;
}

Layer inAreaIcon(Col c) {
  Layer l(10, 10);
  l.disc(5, 5, 4.9, kInk);
  l.disc(5, 5, 3.9, kWhite);
  l.disc(5, 5, 2.7, c);
  l.disc(5, 5, 1.2, kInk);
  return l;
}

Layer noBuildIcon(Col c) {
  Layer l(10, 10);
  l.disc(5, 5, 4.9, kInk);
  l.disc(5, 5, 4.0, c);
  l.disc(5, 5, 2.5, kWhite);
  l.capsule(3.2, 3.2, 6.8, 6.8, 0.9, c);
  return l;
}

Layer logicPlate() {
  Layer l(61, 11);
  // The plate starts as ink; columns 0, 12, 48 and 60 and rows 0 and 10, which no later paint
  // touches, stay ink as borders and separators.
  l.fill(kInk);
  const auto terminal = [&](int x0, int x1, Col c) {
    // Pixels outside the terminal keep their colour; inside, the top row and left column are
    // lightened and the bottom row and right column darkened, giving a bevel.
    l.paint([&](int x, int y) {
      if (x < x0 || x > x1 || y < 1 || y > 9) return l.colour(x, y);
      if (y == 1 || x == x0) return lighter(c, 0.45);
      if (y == 9 || x == x1) return darker(c, 0.25);
      return c;
    });
  };
  terminal(1, 11, darker(kInput, 0.08));
  terminal(49, 59, kOutput);
  // x 6.5 is the centre of column 6, midway between the terminal's columns 1 and 11.
  l.disc(6.5, 5.5, 1.6, kInk);
  l.disc(54.5, 5.5, 1.6, kInk);
  l.paint([&](int x, int y) {
    if (x < 13 || x > 47 || y < 1 || y > 9) return l.colour(x, y);
    return y == 1 ? kPanelLight : kPanel;
  });
  return l;
}

Layer logicLabel(int width, std::string_view text) {
  Layer l(width, 11);
  l.fill(col(247, 247, 247));  // the transparent key colour of the labels
  // Centred by integer division from row 3; text wider than width gives a negative start.
  pixelText(l, (width - pixelTextWidth(text)) / 2, 3, text, kInk);
  return l;
}

Layer portPicture(Col c, bool plus) {
  Layer l(30, 15);
  l.paint([&](int x, int y) {
    if (x == 0 || y == 0 || x == 29 || y == 14) return kInk;
    if (x == 1 || y == 1) return lighter(c, 0.55);
    if (x == 28 || y == 13) return darker(c, 0.22);
    return c;
  });
  // A horizontal bar makes a minus; plus adds the vertical bar through its middle.
  l.capsule(10, 7.5, 20, 7.5, 1.4, kInk);
  if (plus) l.capsule(15, 2.8, 15, 12.2, 1.4, kInk);
  return l;
}

}  // namespace

void makeObjectSprites(PictureWriter& out) {
  out.maskedSlots(slot::kRepel, slot::kRepel + 1, orb(10, kRed, col(255, 170, 160), darker(kRed, 0.45)));
  out.maskedSlots(slot::kAttract, slot::kAttract + 1, orb(10, kGreen, col(170, 240, 170), darker(kGreen, 0.45)));
  out.maskedSlots(slot::kFan, slot::kFan + 1, fanSprite());
  out.maskedSlots(slot::kLabelMarker, slot::kLabelMarker + 1, labelMarker());
  out.maskedSlots(slot::kSpout, slot::kSpout + 1, spoutPicture());
  out.maskedSlots(slot::kHydraulicBase, slot::kHydraulicBase + 1, steelBlock(false));
  out.maskedSlots(slot::kHydraulicHead, slot::kHydraulicHead + 1, steelBlock(true));
  out.maskedSlots(slot::kHub, slot::kHub + 1, nailHead());

  // Goal and push-button boxes: the on and off sprites share one mask.
  Surface spr, mask;
  // sprite() overwrites spr and mask, so each spr is stored before the next call. Only the off
  // state's mask is written, which works because both states cover the same pixels.
  goalBox(true).sprite(spr, mask);
  out.slot(slot::kGoalOn, spr);
  goalBox(false).sprite(spr, mask);
  out.slot(slot::kGoalOff, spr);
  out.slot(slot::kGoalMask, mask);
  pushButtonBox(true).sprite(spr, mask);
  out.slot(slot::kPushButtonOn, spr);
  pushButtonBox(false).sprite(spr, mask);
  out.slot(slot::kPushButtonOff, spr);
  out.slot(slot::kPushButtonMask, mask);

  // Conveyor arrows: clockwise top and bottom, then counter-clockwise top and bottom.
  Layer arrows(40, 10);
  // Offsets 0, 10, 20 and 30 give four 10-pixel cells, pointing right, left, left and right in the
  // order the comment above gives.
  smallArrow(arrows, 0, true);
  smallArrow(arrows, 10, false);
  smallArrow(arrows, 20, false);
  smallArrow(arrows, 30, true);
  out.maskedSlots(slot::kConveyorArrows, slot::kConveyorArrows + 1, arrows);

  // Area centres: sprite, mask, and the player's sprite.
  const auto areaIcons = [&](int set, const Layer& normal, const Layer& player) {
    // Only the normal icon's mask is stored. Each player icon comes from the same drawing function
    // with another colour, so it has the same shape and mask.
    normal.sprite(spr, mask);
    out.slot(slot::areaIcon(set), spr);
    out.slot(slot::areaIconMask(set), mask);
    player.sprite(spr, mask);
    out.slot(slot::areaIconPlayer(set), spr);
  };
  // Player colours are a half mix with kPlayer, except the push arrows, which use a fixed colour,
  // and the in-area icon, which uses kPlayer itself.
  areaIcons(5, pushArrows(kWhite), pushArrows(col(214, 196, 255)));
  areaIcons(6, droplet(col(168, 84, 60)), droplet(mix(col(168, 84, 60), kPlayer, 0.5)));
  areaIcons(7, bolt(col(250, 214, 50)), bolt(mix(col(250, 214, 50), kPlayer, 0.5)));
  areaIcons(8, inAreaIcon(kGreen), inAreaIcon(kPlayer));
  areaIcons(9, noBuildIcon(kRed), noBuildIcon(mix(kRed, kPlayer, 0.5)));

  // The plate, labels and ports go to opaque slots, and no mask is written for them.
  out.opaqueSlot(slot::kLogicPlate, logicPlate());
  const struct {
    int width;
    std::string_view text;
  } labels[7] = {{14, "NOT"}, {14, "AND"}, {14, "OR"}, {14, "XOR"}, {24, "COUNT"}, {24, "TIMER"}, {25, "BUFFER"}};
  for (int k = 0; k < 7; ++k) out.opaqueSlot(slot::kLogicLabels + k, logicLabel(labels[k].width, labels[k].text));

  out.opaqueSlot(slot::kInputPort, portPicture(kInput, true));
  out.opaqueSlot(slot::kOutputPort, portPicture(kOutput, false));
}

}  // namespace fizz::gen
