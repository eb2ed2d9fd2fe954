/*
 * Turns each Platform row into pixels on either the window or the static layer, as surfaceFor
 * picks from the caller's toStatic flag. drawPlatform first culls with visible, then dispatches on
 * the row's kind to a per-kind helper. Blocks go through drawBlock, or drawSimpleBlock under
 * Simple detail, which ask chooseVariant for each piece's picture from the row's texture string;
 * fillTexture fills that string on first use. drawShadow and drawConveyorBelt reuse visible,
 * drawBlock and drawBeltDots for the shadow pass and the per-frame belt dots. Selection marks are
 * drawn last, on the same surface as the object.
 */
#include "render/platform_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numeric.h"
#include "render/render_state.h"
#include "render/sprites.h"
#include "sim/area_effects.h"
#include "sim/kind_classes.h"

namespace fizz {

namespace {

// Length of each row's texture string; every character is '0' plus floor(rnd() * 3).
constexpr int kTextureDigits = 11;

// Every drawing helper picks its target here, so toStatic alone decides between the static layer
// and the window.
Surface& surfaceFor(RenderContext& game, bool toStatic) {
  return toStatic ? game.render.staticlayer : game.render.window;
}

// Positions handed to a pixel copy are rounded half to even.
int pix(double v) { return roundToInt(v); }

// True both for the one row held in selplatform and for each row flagged selected on its own.
bool isSelected(const RenderContext& game, int i) {
  return i == game.selection.selplatform || game.level.platforms[i].selected;
}

// Player-placed objects in GameEdit take their own pictures: variant 3 in chooseVariant and
// areaIconPlayer in drawBlock.
bool playerPlacedInEdit(const RenderContext& game, const Platform& p) {
  return p.playerplaced && game.loop.mode == Mode::GameEdit;
}

// A sprite at its own size through its mask.
void maskedSprite(Surface& s, const Sprites& sp, double x, double y, int sprite, int mask) {
  const Surface& pic = sp.at(sprite);
  s.copyMasked(pix(x), pix(y), pic.width(), pic.height(), pic, sp.at(mask), 0, 0);
}

// Step 1 and 2 of drawPlatform, shared with the shadow and the belt: false when the
// object is not drawn at all this time.
bool visible(const RenderContext& game, int index) {
  const Platform& p = game.level.platforms[index];
  // On the main menu, row 1 is hidden unless it is a spout.
  if (game.loop.mode == Mode::Menu && index == 1 && p.kind != Kind::Spout) return false;
  if (game.loop.levelcomplete) return false;
  // Hydraulics, labels and selected rows are drawn without the off-screen test below.
  if (p.kind == Kind::Hydraulic || p.kind == Kind::Label || isSelected(game, index)) return true;
  // Off-screen test on screen coordinates: with x = -50, viewx = 20 and w = 20 the right edge sits
  // at -10, so the row is skipped.
  const double sx = static_cast<double>(p.x) + game.level.info.viewx;
  const double sy = static_cast<double>(p.y) + game.level.info.viewy;
  return !(sx + p.w < 0 || sy + p.h < 0 || sx > game.view.drawwidth || sy > game.view.drawheight);
}

// The result is always in 0..m-1 for positive m, unlike %: positiveMod(-5, 12) is 7.
int positiveMod(int a, int m) { return ((a % m) + m) % m; }

// The belt's dots run round the outside of the block, clockwise or not, one every 12 units.
void drawBeltDots(RenderContext& game, Surface& s, int index) {
  const Platform& p = game.level.platforms[index];
  const LevelInfo& info = game.level.info;
  // Clockwise dots start at the top-left corner and run in +x and +y; anticlockwise ones start
  // from the right or bottom edge (ox, oy) and run backwards.
  const bool clockwise = hasOption(p, Option::Clockwise);
  const double d = clockwise ? 1 : -1;
  const double ox = clockwise ? 0 : p.w, oy = clockwise ? 0 : p.h;
  int phase = 0;
  // Ineffective belts keep phase 0, so their dots stand still. Otherwise the frame count, scaled
  // by a factor from power, sets the offset: power 360 gives factor 6, so frame 5 yields 30 mod 12
  // = 6.
  if (isEffective(p))
    phase = positiveMod(positiveMod(game.loop.longframecount, 12) * floorInt(p.power / 360.0 * 5 + 1), 12);
  const double x = p.x, y = p.y, w = p.w, h = p.h, vx = info.viewx, vy = info.viewy;
  const Rgb c = rgb(60, 60, 60);
  // Enough steps to cover the edge plus the phase; positions outside the edge are filtered inside
  // the loop.
  const int nx = floorInt((w + phase) / 12), ny = floorInt((h + phase) / 12);
  for (int i = 0; i <= nx; ++i) {
    const double run = d * (phase + 12.0 * i);
    const double a = x + ox + run;
    // Each top-edge dot at offset a - x gets a partner on the bottom edge mirrored across the
    // width, so the two edges move in opposite directions; both sit one pixel outside the block.
    if (a - x >= 0 && a - x < w) {
      s.dot(pix(a + vx), pix(y + vy - 1), c, 4);
      s.dot(pix(x - ox + w - run + vx), pix(y + vy + h + 1), c, 4);
    }
  }
  // The same for the sides: the right edge at x + w + 1 and the mirrored left edge at x - 1.
  for (int i = 0; i <= ny; ++i) {
    const double run = d * (phase + 12.0 * i);
    const double b = y + oy + run;
    if (b - y >= 0 && b - y < h) {
      s.dot(pix(x + vx + w + 1), pix(b + vy), c, 4);
      s.dot(pix(x + vx - 1), pix(y - oy + h - run + vy), c, 4);
    }
  }
}

// The conveyor's direction arrows, only on the player's own belts.
void drawConveyorArrows(RenderContext& game, int index, bool toStatic, double sx, double sy) {
  const Platform& p = game.level.platforms[index];
  // Blocks of 10 or less on either side, and level-owned belts, get no arrows.
  if (!(p.w > 10 && p.h > 10 && p.playerplaced)) return;
  // Arrows go to the static layer only when asked and the static layer is on; otherwise to the
  // window.
  Surface& s = surfaceFor(game, toStatic && game.redraw.staticOn);
  const Sprites& sp = game.render.sprites;
  const bool clockwise = hasOption(p, Option::Clockwise);
  // Columns of the arrow strip, 10 pixels each: clockwise uses 0 at the top-left and 10 at the
  // bottom-right, anticlockwise uses 20 and 30.
  const int u = clockwise ? 0 : 20, v = clockwise ? 10 : 30;
  const Surface& pic = sp.at(slot::kConveyorArrows);
  const Surface& mask = sp.at(slot::kConveyorArrows + 1);
  s.copyMasked(pix(sx + 6), pix(sy + 4), 10, 10, pic, mask, u, 0);
  s.copyMasked(pix(sx + p.w - 16), pix(sy + p.h - 14), 10, 10, pic, mask, v, 0);
}

// The button's pressure bar: how far the dots have pushed it toward its threshold.
void drawPressureBar(RenderContext& game, int index, double sx, double sy) {
  const Platform& p = game.level.platforms[index];
  // Always the window, whatever toStatic the caller had.
  Surface& s = game.render.window;
  // The fill fraction is capped at 1 and is 0 when power is 0: param 3, power 4 and w 44 give r =
  // 0.75 and a bar from sx + 2 to sx + 32.
  const double r = p.power == 0 ? 0 : static_cast<double>(std::min(p.param, p.power)) / p.power;
  if (p.param > 0)
    s.box(pix(sx + 2), pix(sy + 3), pix(sx + 2 + r * (p.w - 4)), pix(sy + 6), rgb(40, 120, 40), Pen{},
          Fill{FillStyle::Solid, rgb(10, 200, 60)});
}

// The three choices that differ per area kind: hatch pattern, dashed outline colour and hatch
// colour.
struct HatchLook {
  FillStyle fill;
  Rgb outline, inside;
};

// The dashed, hatched box of an area: the look of every area with Simple block detail,
// and of water always.
void drawHatch(RenderContext& game, int index, Surface& s, double sx, double sy) {
  const Platform& p = game.level.platforms[index];
  const bool simple = game.render.blockdetail == 1;
  // Under full detail only water takes this path; the other areas draw their tile pictures in
  // drawBlock.
  if (p.kind != Kind::Water && !simple) return;
  // Effective areas get the darker pair of colours.
  const bool eff = isEffective(p);
  constexpr FillStyle kLines = FillStyle::Horizontal, kDiagonals = FillStyle::UpwardDiagonal;
  constexpr FillStyle kCross = FillStyle::CrossHatch;
  Pen pen{1, PenStyle::Dashed};
  HatchLook look{};
  switch (p.kind) {
    case Kind::Water: look = {kLines, rgb(40, 40, 100), rgb(178, 178, 255)}; break;
    case Kind::Push:
      look = eff ? HatchLook{kDiagonals, rgb(110, 110, 110), rgb(188, 188, 188)}
                 : HatchLook{kDiagonals, rgb(150, 150, 150), rgb(228, 228, 228)};
      break;
    case Kind::Boost:
      look = eff ? HatchLook{kDiagonals, rgb(66, 164, 66), rgb(120, 148, 120)}
                 : HatchLook{kDiagonals, rgb(180, 210, 180), rgb(220, 255, 220)};
      break;
    case Kind::Sludge:
      look = eff ? HatchLook{kDiagonals, rgb(164, 66, 66), rgb(148, 120, 120)}
                 : HatchLook{kDiagonals, rgb(210, 180, 180), rgb(255, 220, 220)};
      break;
    case Kind::InArea: {
      // The in-area's hatch brightens as dots are counted toward its threshold.
      const int g = std::clamp(p.power == 0 ? 111 : roundToInt(static_cast<double>(p.param) / p.power * 40 + 111), 0, 255);
      look = {kCross, rgb(30, 200, 30), rgb(80, g, 80)};
      // An InArea that is on also darkens its outline's green to g / 4 and thickens the pen; param
      // 5 of power 10 gives g = 131 and outline green 32.
      if (p.on) {
        look.outline = rgb(30, g / 4, 30);
        pen.width = 2;
      }
      break;
    }
    case Kind::NoBuild:
      // Simple detail has no picture for no-build areas: a red-grey hatch like the others.
      look = {kCross, rgb(150, 96, 96), rgb(196, 150, 150)};
      break;
    // Other kinds draw no hatch.
    default: return;
  }
  s.box(pix(sx), pix(sy), pix(sx + p.w), pix(sy + p.h), look.outline, pen, Fill{look.fill, look.inside});
}

// Whether a piston's or a nail's fixed parts go onto this surface: always onto the static
// layer; onto the window only while there is no static layer or the object moves.
bool machineBodyShown(const RenderContext& game, int index, bool toStatic) {
  const Platform& p = game.level.platforms[index];
  // Selected rows and rows with something attached also go onto window passes while a static layer
  // exists.
  return toStatic || !game.redraw.staticOn || isSelected(game, index) || p.hasattached;
}

// A piston's moving head, on the window only; it stays put while paused unless it moved.
bool machineHeadShown(const RenderContext& game, int index, bool toStatic) {
  const Platform& p = game.level.platforms[index];
  // The head is drawn only on window passes; the palette preview row always shows it.
  return !toStatic && (game.loop.speed != -1 || (p.x == p.lastx && p.y == p.lasty) || index == kPalettePreviewRow);
}

void drawMachine(RenderContext& game, int index, bool toStatic, double sx, double sy) {
  const Platform& p = game.level.platforms[index];
  Surface& s = surfaceFor(game, toStatic);
  const Sprites& sp = game.render.sprites;
  const LevelInfo& info = game.level.info;
  const bool body = machineBodyShown(game, index, toStatic);
  const bool head = machineHeadShown(game, index, toStatic);
  switch (p.kind) {
    case Kind::Hydraulic:
      if (body) {
        // Hydraulic body: a rod from the base centre to the rest offset (dx, dy), the base sprite,
        // and a head sprite at that offset, all shifted 5 pixels, the same shift
        // drawSelectionMarks uses.
        s.line(pix(sx + 5 + p.dx + p.w / 2.0), pix(sy + 5 + p.dy + p.h / 2.0), pix(sx + 5 + p.w / 2.0),
               pix(sy + 5 + p.h / 2.0), rgb(150, 130, 130));
        maskedSprite(s, sp, sx + 5, sy + 5, slot::kHydraulicBase, slot::kHydraulicBase + 1);
        maskedSprite(s, sp, sx + 5 + p.dx, sy + 5 + p.dy, slot::kHydraulicHead, slot::kHydraulicHead + 1);
      }
      // The live head goes at the simulated position (px, py), moved to screen coordinates.
      if (head)
        maskedSprite(s, sp, static_cast<double>(p.px) + info.viewx + 5, static_cast<double>(p.py) + info.viewy + 5,
                     slot::kHydraulicHead, slot::kHydraulicHead + 1);
      break;
    case Kind::CircleHydraulic:
      if (body) {
        // The circle's radius is the length of (dx, dy): dx 30 and dy 40 give 50. The pen is 2
        // wide when selected.
        s.circle(pix(sx), pix(sy), pix(std::sqrt(static_cast<double>(p.dx) * p.dx + static_cast<double>(p.dy) * p.dy)),
                 rgb(150, 130, 130), Pen{isSelected(game, index) ? 2 : 1});
        maskedSprite(s, sp, sx, sy, slot::kHub, slot::kHub + 1);
      }
      if (head)
        maskedSprite(s, sp, static_cast<double>(p.px) + info.viewx - 5, static_cast<double>(p.py) + info.viewy - 5,
                     slot::kHydraulicHead, slot::kHydraulicHead + 1);
      break;
    case Kind::Nail:
      // Nails have only a fixed hub and no head.
      if (body) maskedSprite(s, sp, sx, sy, slot::kHub, slot::kHub + 1);
      break;
    default: break;
  }
}

// The type label of a plain logic box, in the order of the label pictures; the inverter has
// none of these types.
int logicLabelSlot(const Platform& p) {
  static constexpr Option kTypes[] = {Option::And, Option::Or, Option::Xor, Option::Counter, Option::Timer, Option::Buffer};
  // The first matching option wins, in kTypes order: a Counter gives kLogicLabels + 4; no match
  // gives kLogicLabels itself.
  for (int k = 0; k < 6; ++k)
    if (hasOption(p, kTypes[k])) return slot::kLogicLabels + 1 + k;
  return slot::kLogicLabels;
}

void drawLogicBox(RenderContext& game, int index, bool toStatic, double sx, double sy) {
  const Platform& p = game.level.platforms[index];
  const bool selected = isSelected(game, index);
  // A selected logic box is left off the static layer, so only window passes draw it.
  if (toStatic && selected) return;
  // The palette preview row is shifted 20 pixels left.
  if (index == kPalettePreviewRow) sx -= 20;
  Surface& s = surfaceFor(game, toStatic);
  const Sprites& sp = game.render.sprites;
  // Goal and push-button boxes replace the plate, bar and label with their own on/off sprites.
  if (hasOption(p, Option::Goal)) {
    maskedSprite(s, sp, sx - 5, sy - 5, p.on ? slot::kGoalOn : slot::kGoalOff, slot::kGoalMask);
    return;
  }
  if (hasOption(p, Option::PushButton)) {
    maskedSprite(s, sp, sx, sy, p.on ? slot::kPushButtonOn : slot::kPushButtonOff, slot::kPushButtonMask);
    if (selected) s.box(pix(sx), pix(sy), pix(sx + 30), pix(sy + 30), rgb(10, 10, 100), Pen{3});
    return;
  }
  // The plate's corner is 5 pixels up and left of the object point; the bar, frame and label are
  // placed from it.
  const int qx = floorInt(sx - 5), qy = floorInt(sy - 5);
  const Surface& plate = sp.at(slot::kLogicPlate);
  s.copyFrom(qx, qy, plate.width(), plate.height(), plate, 0, 0);
  // The bar: on, or how far a counter or a timer has got.
  double r = -1;
  // r stays -1 (no bar) unless the box is on or a counter or timer is within its limit; a counter
  // at state 2 of power 4 gives r = 0.5 and a bar 17 pixels long from qx + 13.
  if (p.on) r = 1;
  else if (hasOption(p, Option::Counter) && p.power > 0 && p.power >= p.state) r = static_cast<double>(p.state) / p.power;
  else if (hasOption(p, Option::Timer) && p.param > 0 && p.param >= p.count) r = static_cast<double>(p.count) / p.param;
  if (r >= 0) {
    const int right = pix(qx + 13 + r * 34);
    s.box(qx + 13, qy + 1, right, qy + 9, rgb(200, 150, 150), Pen{}, Fill{FillStyle::Solid, rgb(255, 200, 200)});
    if (p.on) s.box(qx + 13, qy + 1, right, qy + 9, rgb(100, 0, 0), Pen{2});
  }
  // The selection frame spans the 61 x 11 plate and is red-tinted when on.
  if (selected) s.box(qx, qy, qx + 61, qy + 11, p.on ? rgb(170, 30, 60) : rgb(30, 30, 60), Pen{2});
  const Surface& label = sp.at(logicLabelSlot(p));
  // The label is centred on the 61-pixel plate, with the colour rgb(247, 247, 247) left
  // transparent.
  s.copyKeyed(qx + (61 - label.width()) / 2, qy + 1, label.width(), label.height(), label, 0, 0, rgb(247, 247, 247));
}

void drawLabel(RenderContext& game, int index, bool toStatic, double sx, double sy) {
  const Platform& p = game.level.platforms[index];
  Surface& s = surfaceFor(game, toStatic);
  // Text size grows linearly with power: 0 gives 6, 150 gives 36, 300 gives 66.
  const double size = p.power / 300.0 * 60 + 6;
  const std::string& caption = game.level.strings[index].text;
  // A light grey copy one pixel down and right sits under the coloured text as a shadow.
  s.drawText(pix(sx + 1), pix(sy + 1), caption, rgb(220, 220, 220), size);
  s.drawText(pix(sx), pix(sy), caption, p.color, size);
  // Only in MapEdit, a marker sprite marks the label's point.
  if (game.loop.mode == Mode::MapEdit)
    maskedSprite(s, game.render.sprites, sx, sy, slot::kLabelMarker, slot::kLabelMarker + 1);
}

void drawFanCone(RenderContext& game, int index, Surface& s) {
  const Platform& p = game.level.platforms[index];
  // The three sides of the cone triangle from fanCone, moved from level to screen coordinates by
  // the view offset.
  const FanCone c = fanCone(p, 10);
  const double vx = game.level.info.viewx, vy = game.level.info.viewy;
  const Rgb grey = rgb(60, 60, 60);
  const Pen pen{2};
  s.line(pix(c.ax + vx), pix(c.ay + vy), pix(c.bx + vx), pix(c.by + vy), grey, pen);
  s.line(pix(c.ax + vx), pix(c.ay + vy), pix(c.cx + vx), pix(c.cy + vy), grey, pen);
  s.line(pix(c.bx + vx), pix(c.by + vy), pix(c.cx + vx), pix(c.cy + vy), grey, pen);
}

// Box, corner handles and the vector handle of a selected object.
void drawSelectionMarks(RenderContext& game, int index, Surface& s, double sx, double sy) {
  const Platform& p = game.level.platforms[index];
  // Corners are sorted first, so the right-hand handles, given right to left, still draw as proper
  // boxes.
  const auto box = [&s](double x1, double y1, double x2, double y2, Rgb c) {
    s.box(pix(std::min(x1, x2)), pix(std::min(y1, y2)), pix(std::max(x1, x2)), pix(std::max(y1, y2)), c, Pen{2});
  };
  const double w = p.w, h = p.h;
  // Fixed-size kinds skip the frame and the four 5 x 5 corner handles.
  if (!isFixedSizeKind(p)) {
    box(sx, sy, sx + w, sy + h, rgb(32, 32, 64));
    const Rgb handle = rgb(96, 32, 32);
    box(sx - 5, sy - 5, sx, sy, handle);
    box(sx - 5, sy + h, sx, sy + h + 5, handle);
    box(sx + w + 5, sy - 5, sx + w, sy, handle);
    box(sx + w + 5, sy + h, sx + w, sy + h + 5, handle);
  }
  if (isVectorKind(p)) {
    // Hydraulics add 5, so the vector starts from the same centre their sprites use in
    // drawMachine.
    const double k = p.kind == Kind::Hydraulic ? 5 : 0;
    const double cx = sx + w / 2 + k, cy = sy + h / 2 + k;
    // The handle dot sits at the centre plus (dx, dy), joined to the centre by a line.
    const double hx = cx + p.dx, hy = cy + p.dy;
    s.dot(pix(cx), pix(cy), rgb(96, 32, 32), 8);
    s.line(pix(hx), pix(hy), pix(cx), pix(cy), rgb(64, 32, 32), Pen{2});
    s.dot(pix(hx), pix(hy), rgb(128, 32, 32), 6);
  }
}

// Tile sets by kind; -1 for kinds that are not blocks.
int tileSetOf(Kind k) {
  // Solid through Button map to 0..4, the slots of Simple detail's frames; the area kinds 5..9 are
  // the sets drawSimpleBlock skips.
  switch (k) {
    case Kind::Solid: return 0;
    case Kind::Ice: return 1;
    case Kind::Conveyor: return 2;
    case Kind::Trampoline: return 3;
    case Kind::Button: return 4;
    case Kind::Push: return 5;
    case Kind::Sludge: return 6;
    case Kind::Boost: return 7;
    case Kind::InArea: return 8;
    case Kind::NoBuild: return 9;
    default: return -1;
  }
}

void fillTexture(RenderContext& game, std::string& texture) {
  // It is only called when the texture is empty, so a row keeps its digits from its first draw
  // onward.
  texture.clear();
  for (int k = 0; k < kTextureDigits; ++k) texture += static_cast<char>('0' + floorInt(game.render.looks.rnd() * 3));
}

int digitAt(const std::string& t, int pos1) {  // pos1 counts from 1
  // Out-of-range positions and non-digit characters read as 0; a texture starting 0, 2, 1 gives 2
  // at position 2.
  if (pos1 < 1 || pos1 > static_cast<int>(t.size())) return 0;
  const int d = t[pos1 - 1] - '0';
  return d >= 0 && d <= 9 ? d : 0;
}

}  // namespace

int pushArrowFrame(double dx, double dy) {
  // When both components are beyond 25, a diagonal is chosen: (30, -40) gives 1 (up-right) and
  // (-30, 40) gives 5.
  if (std::fabs(dx) > 25 && std::fabs(dy) > 25) {
    if (dx >= 0) return dy >= 0 ? 3 : 1;
    return dy >= 0 ? 5 : 7;
  }
  // Otherwise the larger component decides, with ties going vertical: (10, -40) gives 0 and (40,
  // 10) gives 2.
  if (std::fabs(dy) >= std::fabs(dx)) return dy >= 0 ? 4 : 0;
  return dx >= 0 ? 2 : 6;
}

int chooseVariant(RenderContext& game, int index, double i, double j) {
  // Out-of-range rows, including the -1 of drop shadows, always get variant 0.
  if (index < 0 || index >= kPlatformRows) return 0;
  const Platform& p = game.level.platforms[index];
  std::string& t = game.level.strings[index].texture;
  if (t.empty()) fillTexture(game, t);
  const bool playerEdit = playerPlacedInEdit(game, p);
  switch (p.kind) {
    case Kind::Solid:
    case Kind::Conveyor:
      // Solid blocks and conveyors use one variant for all their pieces: 3 for the player's own in
      // edit, else the texture's first digit.
      return playerEdit ? 3 : digitAt(t, 1);
    case Kind::Push: case Kind::Sludge: case Kind::Boost: case Kind::InArea: case Kind::NoBuild:
      // Areas only switch between their off (0) and effective (1) pictures.
      return isEffective(p) ? 1 : 0;
    case Kind::Trampoline: {
      if (playerEdit && !p.inactive) return 3;
      int d = 0;
      // Trampolines take the first digit after position 1 that is not 2; if every later digit is
      // 2, d ends as 2.
      for (int k = 2; k <= static_cast<int>(t.size()); ++k) {
        d = digitAt(t, k);
        if (d != 2) break;
      }
      // An ineffective trampoline always shows variant 2.
      return isEffective(p) ? d : 2;
    }
    case Kind::Button:
    case Kind::Ice:
      // Buttons, ice and the remaining kinds fall through to the position hash, except the
      // player's own buttons and ice in edit.
      if (playerEdit) return 3;
      break;
    default: break;
  }
  // The same piece position always picks the same digit of the row's texture.
  const double len = static_cast<double>(t.size());
  // Example with an 11-digit texture and piece (20, 0): s = 26.64, reduced by 11 twice to 4.64,
  // which rounds to position 5.
  double s = std::fabs(1.332 * i - 2.24 * j);
  // The loop keeps s at most len - 1, so the rounded position stays inside the texture; with an
  // empty texture it is skipped and digitAt returns 0.
  if (len > 0)
    while (s + 1 > len) s -= len;
  // digitAt counts from 1, so values below 1 use the first digit.
  if (floorInt(s) == 0) s = 1;
  return digitAt(t, roundToInt(s));
}

void drawSimpleBlock(RenderContext& game, double sx, double sy, double w, double h, int n, bool toStatic) {
  if (n >= 5 && n <= 9) return;  // areas show their hatched boxes instead
  Surface& s = surfaceFor(game, toStatic);
  const Sprites& sp = game.render.sprites;
  // Slots 50..499 are whole sprites, drawn through the next slot as their mask.
  if (n >= 50 && n < 500) {
    maskedSprite(s, sp, sx, sy, n, n + 1);
    return;
  }
  const Surface& pic = sp.at(n);
  // The frame picture is a 3 x 3 grid of 10-pixel cells: corners at the grid corners, edges
  // between them, and the centre cell in the middle.
  const auto put = [&](int srcx, int srcy, int cw, int ch, double x, double y) {
    s.copyFrom(pix(x), pix(y), cw, ch, pic, srcx, srcy);
  };
  // Edge cells step 10 pixels from offset 1 until the next step would reach the far corner: w = 40
  // draws at 1, 11 and 21, and the corner at w - 9 = 31 ends the run.
  for (int k = 0;; ++k) {
    put(10, 20, 10, 10, sx + 1 + 10 * k, sy + h - 9);
    // On a 10-high block the bottom cells start at sy + 1, so the top cell is cut to 10 rows.
    put(10, 0, 10, h == 10 ? 10 : 11, sx + 1 + 10 * k, sy);
    if (!(10 * (k + 2) < w)) break;
  }
  for (int k = 0;; ++k) {
    put(0, 10, 11, 10, sx, sy + 1 + 10 * k);
    put(20, 10, 10, 10, sx + w - 9, sy + 1 + 10 * k);
    if (!(10 * (k + 2) < h)) break;
  }
  // Centre cells fill w - 30 by h - 30 in 10-pixel steps; w = 40 puts them at +10 and +20.
  if (w > 10 || h > 10)
    for (double i = 0; i <= w - 30; i += 10)
      for (double j = 0; j <= h - 30; j += 10) put(10, 10, 11, 11, sx + 10 + i, sy + 10 + j);
  // Corners come last, over the ends of the edge runs.
  put(0, 20, 11, 10, sx, sy + h - 9);
  put(20, 20, 10, 10, sx + w - 9, sy + h - 9);
  put(0, 0, 11, 10, sx, sy);
  put(20, 0, 10, 10, sx + w - 9, sy);
}

void drawBlock(RenderContext& game, double sx, double sy, double w, double h, int t, bool toStatic, int index) {
  // Shadows always use the full-detail pieces, even under Simple detail.
  const bool shadow = t == kShadowSet;
  if (!shadow && game.render.blockdetail == 1) {
    drawSimpleBlock(game, sx, sy, w, h, t, toStatic);
    return;
  }
  if (shadow) {
    if (game.render.dropshadow == 0) return;
    // This -1 and drawShadow's +5 make up the shadow's offset.
    sx -= 1;
    sy -= 1;
    // Blocks under 11 pixels on either side cast no shadow.
    if (w < 11 || h < 11) return;
  }
  Surface& s = surfaceFor(game, toStatic);
  const Sprites& sp = game.render.sprites;
  // Each piece is cut from variant v's border picture through its mask; empty cuts left by corner
  // trimming are skipped.
  const auto piece = [&](int v, int srcx, int srcy, int cw, int ch, double x, double y) {
    if (cw > 0 && ch > 0)
      s.copyMasked(pix(x), pix(y), cw, ch, sp.at(slot::tileBorder(t, v)), sp.at(slot::tileMask(t, v)), srcx, srcy);
  };
  // An empty tag marks a set with fill pictures; tagged sets get no fill and a central icon
  // instead.
  const std::string_view tag = tileTag(slot::tileFill(t, 0));

  // Fill tiles go at every 60-pixel step up to and including w, cropped at the far edge: w = 130
  // gives widths 60, 60 and 10; w = 120 leaves a zero-width last step, which is skipped.
  if (tag.empty())
    for (double px = 0; px <= w; px += 60)
      for (double py = 0; py <= h; py += 60) {
        const int cw = pix(std::min(60.0, w - px)), ch = pix(std::min(60.0, h - py));
        if (cw > 0 && ch > 0)
          s.copyFrom(pix(sx + px), pix(sy + py), cw, ch, sp.at(slot::tileFill(t, chooseVariant(game, index, px, py))), 0, 0);
      }

  // Top and bottom border pieces run in 20-pixel steps while 20 * (k + 2) <= w: w = 60 draws k =
  // 0, 1 and 2 at 0, 20 and 40.
  if (w > 10)
    for (int k = 0;; ++k) {
      const int v = chooseVariant(game, index, k, 0);
      piece(v, 20, 40, 20, 20, sx + 20 * k, sy + h - 19);
      if (!shadow) piece(v, 20, 0, 20, 21, sx + 20 * k, sy);
      if (!(20 * (k + 2) <= w)) break;
    }

  // The vertical loop counts its steps even when it draws nothing: corners and centre
  // pieces take their variant from its last step.
  int last = 0;
  for (int k = 0;; ++k) {
    last = k;
    // Shadows draw only the right side here, as they draw only the bottom edge above.
    if (h > 10) {
      const int v = chooseVariant(game, index, k, 0);
      if (!shadow) piece(v, 0, 20, 21, 20, sx, sy + 20 * k + 1);
      piece(v, 40, 20, 20, 20, sx + w - 19, sy + 20 * k + 1);
    }
    if (!(20 * (k + 2) <= h)) break;
  }
  // Corners and centre share one variant, from the vertical loop's last step, such as
  // chooseVariant(index, 2, 0) when h = 60.
  const int v = chooseVariant(game, index, last, 0);

  // Centre pieces of 21 x 21 overlap their neighbours by one pixel; w = 60 gives one column at
  // +20, since 0 <= 19.
  if (!shadow)
    for (double i = 0; i <= w - 41; i += 20)
      for (double j = 0; j <= h - 41; j += 20) piece(v, 20, 20, 21, 21, sx + 20 + i, sy + 20 + j);

  // Small blocks cut their corners: 10 and 20 pixels wide (or high) keep 5 and 10 of them.
  const int cx = w == 20 ? 10 : w == 10 ? 15 : 0;
  const int cy = h == 20 ? 10 : h == 10 ? 15 : 0;
  // Example w = 20: cx = 10, so the left corners are 11 wide, and the right ones are 10 wide from
  // source x 50 at sx + 11, 21 pixels in all.
  piece(v, 0, 40 + cy, 21 - cx, 20 - cy, sx, sy + h - 19 + cy);
  piece(v, 40 + cx, 40 + cy, 20 - cx, 20 - cy, sx + w - 19 + cx, sy + h - 19 + cy);
  piece(v, 0, 0, 21 - cx, 21 - cy, sx, sy);
  piece(v, 40 + cx, 0, 20 - cx, 21 - cy, sx + w - 19 + cx, sy);

  // Icons are drawn only for tagged sets of real rows, never on shadows.
  if (shadow || tag.empty() || index < 0 || index >= kPlatformRows) return;
  const Platform& p = game.level.platforms[index];
  const int icon = playerPlacedInEdit(game, p) ? slot::areaIconPlayer(t) : slot::areaIcon(t);
  const double ix = sx + w / 2 - 10, iy = sy + h / 2 - 10;
  // Tag "-" takes its frame from the row's vector through pushArrowFrame; other tags use frame 0.
  const int frame = tag == "-" ? pushArrowFrame(p.dx, p.dy) : 0;
  s.copyMasked(pix(ix), pix(iy), 20, 20, sp.at(icon), sp.at(slot::areaIconMask(t)), 20 * frame, 0);
}

void drawShadow(RenderContext& game, int index, bool toStatic) {
  const Platform& p = game.level.platforms[index];
  // Only level-owned solid kinds cast shadows, and only when the row itself would be drawn.
  if (!isSolidKind(p.kind) || p.playerplaced || !visible(game, index)) return;
  // Index -1 makes every piece variant 0.
  drawBlock(game, static_cast<double>(p.x) + game.level.info.viewx + 5, static_cast<double>(p.y) + game.level.info.viewy + 5,
            p.w, p.h, kShadowSet, toStatic, -1);
}

void drawConveyorBelt(RenderContext& game, int index) {
  // Dots only; the belt's block is left to drawPlatform.
  if (game.level.platforms[index].kind != Kind::Conveyor || !visible(game, index)) return;
  drawBeltDots(game, game.render.window, index);
}

void drawPlatform(RenderContext& game, int index, bool toStatic) {
  // Bad indexes and culled rows draw nothing, not even selection marks.
  if (index < 0 || index >= kPlatformRows || !visible(game, index)) return;
  const Platform& p = game.level.platforms[index];
  Surface& s = surfaceFor(game, toStatic);
  const Sprites& sp = game.render.sprites;
  const double sx = static_cast<double>(p.x) + game.level.info.viewx;
  const double sy = static_cast<double>(p.y) + game.level.info.viewy;

  switch (p.kind) {
    case Kind::LogicBox: drawLogicBox(game, index, toStatic, sx, sy); break;
    case Kind::Solid: case Kind::Ice: case Kind::Trampoline:
      drawBlock(game, sx, sy, p.w, p.h, tileSetOf(p.kind), toStatic, index);
      break;
    case Kind::Conveyor:
      // The dots go down before the block, so on this pass the block's pieces go over them.
      drawBeltDots(game, s, index);
      drawBlock(game, sx, sy, p.w, p.h, 2, toStatic, index);
      drawConveyorArrows(game, index, toStatic, sx, sy);
      break;
    case Kind::Button:
      drawBlock(game, sx, sy, p.w, p.h, 4, toStatic, index);
      // The pressure bar always lands on the window, even when the block went to the static layer.
      drawPressureBar(game, index, sx, sy);
      break;
    case Kind::Push: case Kind::Sludge: case Kind::Boost: case Kind::InArea: case Kind::NoBuild:
      // Under Simple detail the hatch draws and drawSimpleBlock skips sets 5..9; under full detail
      // the hatch returns early and the tiled block draws.
      drawHatch(game, index, s, sx, sy);
      drawBlock(game, sx, sy, p.w, p.h, tileSetOf(p.kind), toStatic, index);
      break;
    case Kind::Water: drawHatch(game, index, s, sx, sy); break;
    case Kind::Repel: maskedSprite(s, sp, sx, sy, slot::kRepel, slot::kRepel + 1); break;
    case Kind::Attract: maskedSprite(s, sp, sx, sy, slot::kAttract, slot::kAttract + 1); break;
    case Kind::Fan:
      maskedSprite(s, sp, sx, sy, slot::kFan, slot::kFan + 1);
      if (isSelected(game, index)) drawFanCone(game, index, s);
      break;
    case Kind::Label: drawLabel(game, index, toStatic, sx, sy); break;
    case Kind::Hydraulic: case Kind::CircleHydraulic: case Kind::Nail:
      drawMachine(game, index, toStatic, sx, sy);
      break;
    default: break;  // spouts show their picture with the field displays
  }

  // Marks go last on the same surface, over the object's picture.
  if (isSelected(game, index)) drawSelectionMarks(game, index, s, sx, sy);
}

}  // namespace fizz
