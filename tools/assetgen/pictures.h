// The game's pictures: every `Tile` slot at its size and grid, the named pictures of the
// HUD, the palette, the settings panel and the intro (render/sprites.h lists them), the
// controls' pictures (ui/ui_pictures.h lists them), the campaign's screens' pictures, and
// each campaign task's illustration (its folder's task.jpg, beside the picture folder).
//
// One look for all of them: a single palette (below), light from the top left (highlights
// on top and left edges, shade on the bottom and right), a dark ink outline round every
// sprite so it reads on any backdrop, and materials told apart by colour and texture:
// stone-grey mottled blocks, glossy pale-blue ice, a red rubber trampoline over springs, a
// rubber belt round steel rollers, a raised amber button. The player's own objects in
// play-edit take a violet tint. Areas are hatches with transparent gaps, so the level
// shows through them. Everything is drawn here in code with fixed seeds, so every build
// writes the same files.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "paint.h"

namespace fizz::gen {

// Writes every picture into folder; false (with a message on stderr) when one could not
// be written.
bool generatePictures(const std::filesystem::path& folder);

// ---- shared by the picture files ----

namespace palette {
constexpr Col kInk = col(40, 46, 58);
constexpr Col kWhite = col(255, 255, 255);
constexpr Col kStone = col(152, 156, 164), kStoneLight = col(208, 211, 216), kStoneDark = col(100, 104, 114);
constexpr Col kIce = col(184, 222, 244), kIceLight = col(246, 252, 255), kIceDark = col(106, 164, 206);
constexpr Col kSteel = col(166, 172, 184), kSteelLight = col(226, 230, 238), kSteelDark = col(98, 104, 118);
constexpr Col kRubber = col(58, 62, 72), kRubberLight = col(110, 116, 128);
constexpr Col kTramp = col(230, 86, 64), kTrampLight = col(255, 168, 138), kTrampDark = col(150, 44, 36);
constexpr Col kAmber = col(242, 176, 58), kAmberLight = col(255, 228, 146), kAmberDark = col(170, 102, 26);
constexpr Col kPlayer = col(156, 124, 236);  // the tint of the player's own objects
constexpr Col kRed = col(214, 62, 58), kGreen = col(58, 168, 86), kGold = col(250, 196, 48);
constexpr Col kInput = col(255, 236, 40), kOutput = col(255, 156, 84);
constexpr Col kPanel = col(238, 240, 244), kPanelLight = col(252, 253, 255), kPanelDark = col(170, 176, 188);
}  // namespace palette

class PictureWriter {
 public:
  explicit PictureWriter(const std::filesystem::path& folder) : folder_(folder) {}
  void save(const Surface& s, std::string_view name);
  void slot(int n, const Surface& s);
  void opaqueSlot(int n, const Layer& l) { slot(n, l.opaque()); }
  // A sprite slot and its mask slot from one layer.
  void maskedSlots(int spriteSlot, int maskSlot, const Layer& l);
  // An opaque JPEG at the given quality, the folder made first; file is relative to the
  // picture folder and may climb out of it ("../levels/...").
  void saveJpeg(const Surface& s, const std::filesystem::path& file, int quality);
  bool ok() const { return ok_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  bool ok_ = true;
};

// The font for text in pictures: bold when the system has it.
std::filesystem::path pictureFont(const std::filesystem::path& folder, bool bold);

// ---- shapes shared by the picture files ----

constexpr double kPi = 3.14159265358979;

// Paints shape over l with an ink outline of the given width all round it.
void withInk(Layer& l, const Layer& shape, double width = 1.0, Col ink = palette::kInk);
// How lit a point is on a round body of centre (cx, cy) and radius r, light from the top left.
double litOn(double x, double y, double cx, double cy, double r);
// A five-pointed star, point up.
Points star(double cx, double cy, double outer, double inner);
// A stroke of half-width r through the given points.
void strokePath(Layer& l, const Points& pts, double r, Col c, double a = 1);

// ---- the controls' look, shared by the controls and the campaign's screens ----

// The layer as a keyed picture: nearly bare pixels become the key colour, the others are
// laid over the light colour of the screens the controls stand on.
Surface keyedPicture(const Layer& l);

// Where a point lies in a rounded box: how deep inside the outline (negative outside) and
// how far the nearest edge faces the light (1 on the top and left, 0 on the bottom and
// right, between the two round the corners).
struct BoxPoint {
  double depth, lit;
};

struct RoundBox {
  double x0, y0, x1, y1, r;

  BoxPoint at(double x, double y) const {
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    const double dx = x - cx, dy = y - cy;
    if (dx != 0 && dy != 0) {
      const double d = std::hypot(dx, dy);
      return {r - d, std::clamp(0.5 - 0.5 * (dx + dy) / d, 0.0, 1.0)};
    }
    const double left = x - x0, right = x1 - x, top = y - y0, bottom = y1 - y;
    const double depth = std::min({left, right, top, bottom});
    return {depth, depth == top || depth == left ? 1.0 : 0.0};
  }
};

// Paints a rounded box: shade(point, y) gives the colour of each sample inside it, at 4 x 4
// samples a pixel; the samples outside leave the pixel bare.
template <typename F>
void paintBox(Layer& l, const RoundBox& box, F shade) {
  for (int y = 0; y < l.height(); ++y)
    for (int x = 0; x < l.width(); ++x) {
      Col sum{};
      int n = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const double sx = x + (i + 0.5) / 4, sy = y + (j + 0.5) / 4;
          const BoxPoint p = box.at(sx, sy);
          if (p.depth < 0) continue;
          const Col c = shade(p, sy);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
          ++n;
        }
      if (n) l.put(x, y, {sum.r / n, sum.g / n, sum.b / n}, n / 16.0);
    }
}

// A raised box: an outline, a bevel lit on the top and left, and a face.
struct Raised {
  Col outline, light, shade, top, bottom;  // face from top to bottom
  Col glow{};                               // a ring inside the bevel, when glowing
  bool glowing = false;
};
Layer raisedBox(int w, int h, double r, const Raised& s);
Raised plainRaised();
// The hovered copy: warm and lighter, with an amber glow round the inside of the bevel.
Raised hoverRaised();

void makeBlockPictures(PictureWriter& out);   // tile sets, Simple pictures, shadow
void makeObjectSprites(PictureWriter& out);   // point kinds, machines, logic, ports, icons
void makeScreenPictures(PictureWriter& out);  // backgrounds, logo, HUD, palette, panel, intro
void makeUiPictures(PictureWriter& out);      // the controls' boxes, buttons, marks and title
// The task menu's, completion screens' and milestone notices' pictures in the folder, and
// each task's illustration in the levels folder beside it.
void makeCampaignPictures(PictureWriter& out);
// The player-level screens' pictures: catalogue and paged-list tiles, tabs, vote stars.
void makeOnlinePictures(PictureWriter& out);

// The game's name in bold type with its bubbles, outlined in ink and shaded from teal to
// blue, on a transparent w x h layer (the intro's logo and the main menu's title).
Layer colouredLogo(const std::filesystem::path& font, int w, int h, double size);

}  // namespace fizz::gen
