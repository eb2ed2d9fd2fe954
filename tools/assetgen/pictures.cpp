// Block pictures: the ten tile sets (fills, borders and masks, four variants of the solid
// kinds and two of the areas), the Simple block detail pictures and the drop shadow.
//
// A border picture is a 3 x 3 grid of 20-pixel pieces cut out again by the block drawing:
// a 10-pixel block keeps only 5 or 6 pixels of each corner, so every rim here is at most
// 4 pixels deep, and the border's inside is transparent where a fill shows through. The
// fills repeat every 60 pixels and the area hatches every 10, so neighbouring pieces join
// without a seam.
#include "pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "render/sprites.h"

namespace fizz::gen {

using namespace palette;

void PictureWriter::save(const Surface& s, std::string_view name) {
  const std::filesystem::path file = folder_ / std::string(name);
  if (!s.savePng(file)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
    ok_ = false;
  }
}

void PictureWriter::saveJpeg(const Surface& s, const std::filesystem::path& file, int quality) {
  const std::filesystem::path path = (folder_ / file).lexically_normal();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // SDL2_image writes JPEG from an SDL view of the surface's own pixels (XRGB8888 is SDL's
  // RGB888); it needs no display.
  SDL_Surface* view = s.empty() ? nullptr
                                : SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(s.pixels()), s.width(), s.height(),
                                                                     32, s.pitch(), SDL_PIXELFORMAT_RGB888);
  const bool ok = view && IMG_SaveJPG(view, path.c_str(), quality) == 0;
  if (view) SDL_FreeSurface(view);
  if (!ok) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    ok_ = false;
  }
}

void PictureWriter::slot(int n, const Surface& s) { save(s, tileFileName(n)); }

void PictureWriter::maskedSlots(int spriteSlot, int maskSlot, const Layer& l) {
  Surface spr, mask;
  l.sprite(spr, mask);
  slot(spriteSlot, spr);
  slot(maskSlot, mask);
}

std::filesystem::path pictureFont(const std::filesystem::path& folder, bool bold) {
  const std::filesystem::path candidates[] = {
      bold ? "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf" : "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
      folder.parent_path() / "Quicksand-Light.ttf",
      "/usr/share/fonts/truetype/quicksand/Quicksand-Light.ttf",
      bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      folder.parent_path() / "DejaVuSans.ttf",
  };
  std::error_code ec;
  for (const auto& c : candidates)
    if (std::filesystem::exists(c, ec)) return c;
  return {};
}

bool generatePictures(const std::filesystem::path& folder) {
  PictureWriter out(folder);
  makeBlockPictures(out);
  makeObjectSprites(out);
  makeScreenPictures(out);
  makeUiPictures(out);
  makeCampaignPictures(out);
  makeOnlinePictures(out);
  return out.ok();
}

namespace {

constexpr int kSize = 60;

// ---- materials ----

// How a tile set looks: its rim (the border picture) and its fill.
struct Material {
  Col base, light, dark, outline;
  int rim;                                         // bevel depth inside the outline, 1..3
  std::function<Col(int x, int y, int variant)> fill;  // 60 x 60, repeating
  std::function<void(Layer&, int variant)> rimExtra;   // marks on the rim (may be empty)
};

Col tintForVariant(Col c, int variant) { return variant == 3 ? mix(c, kPlayer, 0.38) : c; }

// Which edge a pixel of the 60 x 60 rim belongs to, and how deep in: the bevel is lit on
// the top and left, shaded on the bottom and right.
struct RimPlace {
  int depth;   // 0 = the outline ring
  bool lit;    // top or left
};
RimPlace rimPlace(int x, int y) {
  const int top = y, left = x, bottom = kSize - 1 - y, right = kSize - 1 - x;
  const int d = std::min({top, left, bottom, right});
  // Corners split along their diagonal, so the top-right and bottom-left corners are half lit.
  bool lit;
  if (d == top && d == right) lit = x + y < kSize - 1;
  else if (d == bottom && d == left) lit = x + y < kSize - 1;
  else lit = d == top || d == left;
  return {d, lit};
}

// The border picture of a solid material: outline, bevel, transparent inside.
Layer blockBorder(const Material& m, int variant) {
  Layer l(kSize, kSize);
  const Col base = tintForVariant(m.base, variant), light = tintForVariant(m.light, variant),
            dark = tintForVariant(m.dark, variant), outline = tintForVariant(m.outline, variant);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const RimPlace r = rimPlace(x, y);
      if (r.depth == 0) {
        l.set(x, y, outline);
      } else if (r.depth <= m.rim) {
        const double k = 1.0 - 0.45 * (r.depth - 1) / std::max(1, m.rim);
        l.set(x, y, r.lit ? mix(base, light, 0.85 * k) : mix(base, dark, 0.8 * k));
      }
    }
  // Rounded outer corners: the corner pixel of the outline is left out.
  for (int cy : {0, kSize - 1})
    for (int cx : {0, kSize - 1}) l.erase(cx, cy);
  if (m.rimExtra) m.rimExtra(l, variant);
  return l;
}

Layer blockFill(const Material& m, int variant) {
  Layer l(kSize, kSize);
  l.paint([&](int x, int y) { return tintForVariant(m.fill(x, y, variant), variant); });
  return l;
}

// ---- the five solid materials ----

Material stone() {
  Material m{kStone, kStoneLight, kStoneDark, darker(kStoneDark, 0.45), 3, nullptr, nullptr};
  m.fill = [](int x, int y, int v) {
    const int seed = 11 + (v % 3) * 7;
    const double n = 0.6 * tiledNoise(x, y, 10, 60, seed) + 0.4 * tiledNoise(x, y, 30, 60, seed + 1);
    Col c = mix(mix(kStoneDark, kStone, 0.55), mix(kStone, kStoneLight, 0.35), n);
    const double h = hash01(x, y, seed + 2);
    if (h < 0.035) c = darker(c, 0.18);
    else if (h > 0.975) c = lighter(c, 0.2);
    return c;
  };
  m.rimExtra = [](Layer& l, int v) {
    // A few chips in the lit edge, in different places per variant.
    for (int k = 0; k < 3; ++k) {
      const int x = 8 + static_cast<int>(hash01(k, v, 91) * 44);
      l.set(x, 1, mix(kStone, kStoneDark, 0.3));
      l.set(1, x, mix(kStone, kStoneDark, 0.3));
    }
  };
  return m;
}

Material ice() {
  Material m{kIce, kIceLight, kIceDark, darker(kIceDark, 0.4), 3, nullptr, nullptr};
  m.fill = [](int x, int y, int v) {
    Col c = mix(kIce, kIceLight, 0.15 + 0.25 * tiledNoise(x, y, 20, 60, 31));
    // Glossy streaks running up to the right, the same in every variant so pieces join.
    const int u = (x + y) % 60;
    if (u >= 10 && u <= 13) c = mix(c, kIceLight, u == 11 || u == 12 ? 0.85 : 0.5);
    if (u == 17) c = mix(c, kIceLight, 0.45);
    const int w = (x + y + 30) % 60;
    if (w == 4) c = mix(c, kIceLight, 0.3);
    // Frost sparkles, placed per variant.
    if (hash01(x, y, 40 + v) > 0.992) c = kIceLight;
    return c;
  };
  m.rimExtra = [](Layer& l, int) {
    // A bright glint on the top-left rim.
    for (int k = 2; k < 9; ++k) l.set(k, 1, kIceLight);
    for (int k = 2; k < 7; ++k) l.set(1, k, kIceLight);
  };
  return m;
}

Material conveyor() {
  Material m{kRubber, kRubberLight, darker(kRubber, 0.35), darker(kRubber, 0.6), 3, nullptr, nullptr};
  m.fill = [](int x, int y, int v) {
    // Steel rollers every 20 pixels under the belt.
    const double cx = (x % 20) + 0.5 - 10, cy = (y % 20) + 0.5 - 10;
    const double d = std::hypot(cx, cy);
    Col frame = mix(kSteelDark, kSteel, 0.35 + 0.05 * v);
    if (d <= 7.6) {
      const double lit = std::clamp(0.5 - (cx + cy) / 18.0, 0.0, 1.0);
      Col c = mix(kSteelDark, kSteelLight, 0.25 + 0.7 * lit);
      if (d > 6.6) c = darker(kSteelDark, 0.3);
      if (d < 1.6) c = darker(kSteelDark, 0.2);
      return c;
    }
    if (d <= 8.6) return darker(frame, 0.25);
    return frame;
  };
  m.rimExtra = [](Layer& l, int v) {
    // Tread ticks along the belt.
    const Col tick = tintForVariant(kRubberLight, v);
    for (int k = 2 + v % 2; k < kSize - 2; k += 4) {
      l.set(k, 2, tick);
      l.set(k, kSize - 3, darker(tick, 0.25));
      l.set(2, k, tick);
      l.set(kSize - 3, k, darker(tick, 0.25));
    }
  };
  return m;
}

Material trampoline() {
  Material m{kTramp, kTrampLight, kTrampDark, darker(kTrampDark, 0.45), 3, nullptr, nullptr};
  m.fill = [](int x, int y, int v) {
    // A dark bed with zigzag springs every 20 pixels.
    Col c = mix(col(54, 58, 72), col(70, 74, 90), tiledNoise(x, y, 20, 60, 51 + v));
    const double py = (y % 20) + 0.5, px = x + 0.5;
    const double tri = std::fabs(std::fmod(px, 10.0) - 5.0) - 2.5;  // -2.5..2.5
    const double spring = 10 + tri * 1.6;
    const double dist = std::fabs(py - spring);
    if (dist < 1.1) return mix(kSteelLight, kSteel, dist);
    if (dist < 1.8) return mix(c, kSteelDark, 0.6);
    return c;
  };
  return m;
}

Material button() {
  Material m{kAmber, kAmberLight, kAmberDark, darker(kAmberDark, 0.5), 3, nullptr, nullptr};
  m.fill = [](int x, int y, int v) {
    Col c = mix(kAmber, kAmberLight, 0.12 + 0.12 * tiledNoise(x, y, 30, 60, 61));
    // A grip of small raised dots every 6 pixels.
    const int gx = x % 6, gy = y % 6;
    if (gx == 2 && gy == 2) c = lighter(c, 0.35);
    else if (gx == 3 && gy == 3) c = darker(c, 0.12);
    if (hash01(x, y, 70 + v) > 0.995) c = lighter(c, 0.2);
    return c;
  };
  return m;
}

// The ineffective trampoline (variant 2) has lost its colour.
Material greyed(Material m) {
  const auto fill = m.fill;
  m.fill = [fill](int x, int y, int v) { return lighter(grey(fill(x, y, v), 0.85), 0.15); };
  m.base = lighter(grey(m.base, 0.85), 0.1);
  m.light = lighter(grey(m.light, 0.85), 0.1);
  m.dark = grey(m.dark, 0.85);
  m.outline = grey(m.outline, 0.85);
  return m;
}

// ---- the area sets: hatches with transparent gaps ----

struct AreaLook {
  Col line, outline;
  bool cross;      // cross-hatch (both diagonals) instead of upward diagonals
};

// 60 x 60 border picture of an area: a dashed rim and a hatch every 10 pixels.
Layer areaBorder(const AreaLook& a) {
  Layer l(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const RimPlace r = rimPlace(x, y);
      if (r.depth == 0) {
        const int along = (y == 0 || y == kSize - 1) ? x : y;
        if (along % 10 < 6) l.set(x, y, a.outline);
      } else if (r.depth == 1) {
        const int along = (y == 1 || y == kSize - 2) ? x : y;
        if (along % 10 < 6) l.set(x, y, lighter(a.outline, 0.45));
      } else {
        const bool up = (x + y) % 10 == 0;
        const bool down = a.cross && ((x - y + 60) % 10 == 0);
        if (up || down) l.set(x, y, a.line);
        else if (a.cross && (x % 10 == 5) && (y % 10 == 0)) l.set(x, y, lighter(a.line, 0.3));
      }
    }
  return l;
}

// ---- Simple block detail: an opaque 30 x 30 frame of 10-pixel pieces ----

Layer simplePicture(Col base, Col light, Col dark, Col outline) {
  Layer l(30, 30);
  l.paint([&](int x, int y) {
    if (x == 0 || y == 0 || x == 29 || y == 29) return outline;
    if (x == 1 || y == 1) return mix(base, light, 0.7);
    if (x == 28 || y == 28) return mix(base, dark, 0.6);
    return base;
  });
  return l;
}

}  // namespace

void makeBlockPictures(PictureWriter& out) {
  const Material materials[5] = {stone(), ice(), conveyor(), trampoline(), button()};
  for (int t = 0; t < 5; ++t) {
    for (int v = 0; v < 4; ++v) {
      const Material m = (t == 3 && v == 2) ? greyed(materials[t]) : materials[t];
      out.opaqueSlot(slot::tileFill(t, v), blockFill(m, v));
      out.maskedSlots(slot::tileBorder(t, v), slot::tileMask(t, v), blockBorder(m, v));
    }
    const Material& m = materials[t];
    out.opaqueSlot(slot::kSimpleBase + t,
                   simplePicture(mix(m.base, m.light, t == 2 ? 0.15 : 0.0), m.light, m.dark, m.outline));
  }

  // Areas: variant 0 is the look while switched off (pale), variant 1 while acting.
  struct AreaSet {
    int set;
    AreaLook off, on;
  };
  const AreaSet areas[] = {
      {5, {col(196, 196, 200), col(160, 160, 166), false}, {col(128, 130, 138), col(92, 94, 104), false}},
      {6, {col(222, 184, 180), col(204, 164, 160), false}, {col(170, 96, 84), col(140, 58, 50), false}},
      {7, {col(178, 220, 180), col(160, 204, 164), false}, {col(72, 160, 80), col(40, 120, 52), false}},
      {8, {col(150, 200, 150), col(80, 170, 90), true}, {col(70, 170, 80), col(30, 130, 44), true}},
      {9, {col(200, 150, 150), col(170, 110, 110), true}, {col(196, 92, 88), col(150, 48, 48), true}},
  };
  for (const AreaSet& a : areas) {
    out.maskedSlots(slot::tileBorder(a.set, 0), slot::tileMask(a.set, 0), areaBorder(a.off));
    out.maskedSlots(slot::tileBorder(a.set, 1), slot::tileMask(a.set, 1), areaBorder(a.on));
  }

  // The drop shadow: a flat grey under the block whose last two pixels fade out.
  const Col shade = col(170, 176, 186);
  Layer fill(kSize, kSize);
  fill.fill(shade);
  out.opaqueSlot(slot::kShadowFill, fill);
  Layer border(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int d = std::min(kSize - 1 - x, kSize - 1 - y);
      if (d == 0) border.set(x, y, mix(shade, col(226, 230, 236), 0.65));
      else if (d == 1) border.set(x, y, mix(shade, col(226, 230, 236), 0.3));
    }
  for (int k = 0; k < 2; ++k) {
    border.erase(kSize - 1, k);
    border.erase(k, kSize - 1);
  }
  border.erase(kSize - 1, kSize - 1);
  out.maskedSlots(slot::tileBorder(kShadowSet, 0), slot::tileMask(kShadowSet, 0), border);
}

}  // namespace fizz::gen
