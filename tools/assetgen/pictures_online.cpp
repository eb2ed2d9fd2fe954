// The player-level screens' pictures: the catalogue's level tiles (plain and highlighted),
// its tabs and difficulty toggles, the paged list's tiles, options and small stars (filled
// from the left a pixel at a time, for the fractional star of a rating), and the vote
// panel's stars and difficulty boxes. The catalogue's result icons are the campaign's medal
// stars ("uistar1".."uistar3").
//
// They wear the controls' look: rounded raised boxes in ink, light from the top left, the
// hovered copies warm with an amber glow; saved keyed like the controls' pictures.
#include <string>

#include "pictures.h"

namespace fizz::gen {

using namespace palette;

namespace {

// A level tile of the catalogue: a raised card with a soft stripe where the medals sit.
Layer catalogueTile(bool hot) {
  constexpr int kW = 300, kH = 100;
  Raised look = hot ? hoverRaised() : plainRaised();
  if (!hot) {
    look.top = col(250, 251, 255);
    look.bottom = col(232, 236, 246);
  }
  Layer l = raisedBox(kW, kH, 9, look);
  // A fine rule between the title block and the rating line.
  for (int x = 14; x < kW - 14; ++x) l.put(x, 61, hot ? kAmber : kPanelDark, 0.55);
  return l;
}

// A paged-list tile: a wider, cooler card, the title's light copy reading on its face.
Layer pagedTile() {
  constexpr int kW = 460, kH = 92;
  Raised look = plainRaised();
  look.top = col(236, 238, 255);
  look.bottom = col(206, 210, 238);
  look.light = col(250, 250, 255);
  look.shade = col(140, 146, 190);
  return raisedBox(kW, kH, 8, look);
}

// A tab or a toggle: a small raised button.
Layer smallButton(int w, int h, bool hot) { return raisedBox(w, h, 6, hot ? hoverRaised() : plainRaised()); }

// A vote star, 40 x 40: pale and empty, or gold and lit.
Layer voteStar(bool full) {
  constexpr int kS = 40;
  Layer l(kS, kS);
  const double cx = kS / 2.0, cy = kS / 2.0 + 1.5;
  const Points body = star(cx, cy, 17.5, 7.5);
  Layer shape(kS, kS);
  if (full) {
    shape.coverShaded(
        [&](double x, double y) { return insidePolygon(body, x, y); },
        [&](double x, double y) { return mix(kAmberDark, col(255, 240, 150), litOn(x, y, cx, cy, 15)); });
  } else {
    shape.coverShaded(
        [&](double x, double y) { return insidePolygon(body, x, y); },
        [&](double x, double y) { return mix(col(200, 204, 214), kPanelLight, litOn(x, y, cx, cy, 15)); });
  }
  withInk(l, shape, 1.2);
  if (full) l.disc(cx - 4, cy - 5, 2.2, kWhite, 0.7);
  return l;
}

// A difficulty box of the vote, 80 x 40: three rising bars, as many filled as the level is
// hard (1..3); warm and lit when chosen.
Layer voteDifficulty(int level, bool lit) {
  constexpr int kW = 80, kH = 40;
  Layer l = raisedBox(kW, kH, 7, lit ? hoverRaised() : plainRaised());
  for (int k = 0; k < 3; ++k) {
    const double x0 = 24 + k * 12, h = 8 + k * 6;
    const bool filled = k < level;
    const Col bar = !filled ? col(236, 238, 244) : lit ? (level == 3 ? kTramp : kAmber) : col(150, 156, 170);
    l.roundRect(x0 - 1, kH - 9 - h - 1, x0 + 9, kH - 8, 2, filled ? kInk : kPanelDark);
    l.roundRect(x0, kH - 9 - h, x0 + 8, kH - 9, 1.5, bar);
  }
  return l;
}

// A paged-list star, 12 x 12: the empty star with its left `filled` pixels gold.
Layer pagedStar(int filled) {
  constexpr int kS = 12;
  Layer l(kS, kS);
  const double cx = 6, cy = 6.5;
  const Points outer = star(cx, cy, 6.0, 2.5);
  const Points inner = star(cx, cy, 4.6, 1.8);
  l.polygon(outer, col(150, 150, 170));
  l.polygon(inner, col(236, 236, 246));
  Layer gold(kS, kS);
  gold.polygon(outer, kAmberDark);
  gold.coverShaded(
      [&](double x, double y) { return insidePolygon(inner, x, y); },
      [&](double x, double y) { return mix(kAmber, col(255, 236, 140), litOn(x, y, cx, cy, 5)); });
  for (int y = 0; y < kS; ++y)
    for (int x = 0; x < filled; ++x)
      if (gold.alpha(x, y) > 0) l.put(x, y, gold.colour(x, y), gold.alpha(x, y));
  return l;
}

}  // namespace

void makeOnlinePictures(PictureWriter& out) {
  out.save(keyedPicture(catalogueTile(false)), "uicattile.png");
  out.save(keyedPicture(catalogueTile(true)), "uicattilehi.png");
  for (int hot = 0; hot < 2; ++hot) {
    out.save(keyedPicture(smallButton(90, 28, hot == 1)),
             std::string("uicattab") + std::to_string(hot) + ".png");
    out.save(keyedPicture(smallButton(80, 28, hot == 1)),
             std::string("uicattoggle") + std::to_string(hot) + ".png");
    out.save(keyedPicture(smallButton(110, 28, hot == 1)),
             std::string("uipagedopt") + std::to_string(hot) + ".png");
    out.save(keyedPicture(voteStar(hot == 1)), std::string("uivotestar") + std::to_string(hot) + ".png");
    for (int level = 1; level <= 3; ++level)
      out.save(keyedPicture(voteDifficulty(level, hot == 1)),
               std::string("uivotediff") + std::to_string(level) + std::to_string(hot) + ".png");
  }
  out.save(keyedPicture(pagedTile()), "uipagedtile.png");
  for (int k = 0; k <= 12; ++k)
    out.save(keyedPicture(pagedStar(k)), std::string("uipstar") + std::to_string(k) + ".png");
}

}  // namespace fizz::gen
