// Screen pictures: the background tiles of each mode, the title logo and the intro logo,
// the HUD's icons, small buttons and volume icons, the palette's frame, texture and badges,
// and the settings panel's rows and border.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "render/sprites.h"

namespace fizz::gen {

using namespace palette;

namespace {

// ---- backgrounds: 30 x 30, light enough for dark text, each mode its own tint ----

Layer backgroundTile(Col base, int seed, int gridStep, double gridStrength, bool dots) {
  Layer l(30, 30);
  l.paint([&](int x, int y) {
    Col c = mix(base, lighter(base, 0.5), 0.25 * tiledNoise(x, y, 10, 30, seed));
    if (gridStep > 0 && (x % gridStep == 0 || y % gridStep == 0)) c = darker(c, gridStrength);
    if (gridStep > 0 && x % 30 == 0 && y % 30 == 0) c = darker(c, gridStrength);
    if (dots && x % 15 == 7 && y % 15 == 7) c = darker(c, 0.05);
    if (dots && x % 15 == 6 && y % 15 == 6) c = lighter(c, 0.4);
    return c;
  });
  return l;
}

// ---- the logo ----

// The word "Fizzmarsh" in bold type, with bubbles, as a coverage layer of w x h.
Layer logoCoverage(const std::filesystem::path& font, int w, int h, double size) {
  Layer out(w, h);
  if (!font.empty()) {
    // The word fills the width, whatever the font's proportions.
    Layer word = textLayer("Fizzmarsh", font, size);
    for (int k = 0; k < 30 && word.width() > w - 18; ++k) word = textLayer("Fizzmarsh", font, size *= 0.95);
    const Layer text = dilate(word, 1.0);
    out.blit(text, (w - text.width()) / 2, (h - text.height()) / 2 + 4);
  }
  // Dots falling into the word, as the game's own dots do.
  const double bubbles[][3] = {{0.16, 0.16, 4.5}, {0.24, 0.08, 3}, {0.80, 0.12, 5}, {0.88, 0.24, 3.2}, {0.72, 0.06, 2.4}};
  for (const auto& b : bubbles) out.disc(b[0] * w, b[1] * h + 4, b[2] * h / 100.0 * 1.4, kWhite);
  return out;
}

Layer titleLogo(const std::filesystem::path& font) {
  // Combined by OR onto the background of the play field, under the dots: a faint etching
  // of the word, white on one diagonal line in five and black elsewhere, so that it lifts
  // the background by a fifth of its distance to white and a dot of any colour reads over
  // it as well as beside it.
  const Layer cover = logoCoverage(font, 265, 100, 46);
  Layer l(265, 100);
  l.paint([&](int x, int y) { return cover.alpha(x, y) >= 0.5 && (x + y) % 5 == 0 ? kWhite : col(0, 0, 0); });
  return l;
}

}  // namespace

Layer colouredLogo(const std::filesystem::path& font, int w, int h, double size) {
  const Layer cover = logoCoverage(font, w, h, size);
  const Layer outline = dilate(cover, 3.0);
  Layer band(w, h);
  // Ink outline, then the word shaded from teal at the top to blue at the bottom.
  for (int y = 0; y < outline.height(); ++y)
    for (int x = 0; x < outline.width(); ++x) band.put(x - 3, y - 3, kInk, outline.alpha(x, y));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double t = static_cast<double>(y) / h;
      Col c = mix(col(80, 210, 200), col(60, 110, 220), t);
      if (y < h * 0.45) c = lighter(c, 0.25);
      band.put(x, y, c, cover.alpha(x, y));
    }
  return band;
}

namespace {

// Four bands of the intro logo stacked: the whole logo, then three steps of it dissolving.
void introLogo(const std::filesystem::path& font, Surface& picture, Surface& mask) {
  const int w = 420, bh = 140;
  const Layer band = colouredLogo(font, w, bh, 66);
  Layer all(w, 4 * bh);
  for (int k = 0; k < 4; ++k) {
    const double keep = 1.0 - 0.25 * k;
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < w; ++x)
        if (band.alpha(x, y) > 0 && hash01(x, y, 7) < keep) all.set(x, y + k * bh, band.colour(x, y), band.alpha(x, y));
  }
  all.sprite(picture, mask);
}

// ---- HUD icons (sprite and mask slots) ----

Layer clockIcon() {
  Layer l(13, 13);
  l.disc(6.5, 6.5, 6.4, kInk);
  l.disc(6.5, 6.5, 5.2, kWhite);
  l.capsule(6.5, 6.5, 6.5, 3.0, 0.7, kInk);
  l.capsule(6.5, 6.5, 9.0, 6.5, 0.7, kInk);
  return l;
}

Layer entitiesIcon() {
  Layer l(10, 13);
  l.rect(0, 2, 10, 12, kInk);
  l.rect(1, 3, 9, 11, kStone);
  l.rect(1, 3, 9, 4, kStoneLight);
  l.rect(1, 3, 2, 11, kStoneLight);
  l.rect(3, 5, 7, 9, kPlayer);
  return l;
}

Layer efficiencyIcon() {
  Layer l(13, 13);
  const Points tip = {{6.5, 0.5}, {2.2, 7.5}, {10.8, 7.5}};
  l.cover([&](double x, double y) { return std::hypot(x - 6.5, y - 8.2) <= 4.8 || insidePolygon(tip, x, y); }, kInk);
  l.cover([&](double x, double y) { return std::hypot(x - 6.5, y - 8.2) <= 3.7 || (insidePolygon(tip, x, y + 1.3) && y > 2.4); },
          col(90, 170, 240));
  l.disc(5.0, 7.6, 1.0, kWhite, 0.9);
  return l;
}

Layer speedArrow() {
  Layer l(13, 15);
  l.polygon({{0.5, 0.5}, {8.5, 7.5}, {0.5, 14.5}}, kInk);
  l.polygon({{1.6, 2.8}, {6.8, 7.5}, {1.6, 12.2}}, col(110, 200, 120));
  return l;
}

Layer pauseIcon() {
  Layer l(13, 15);
  l.rect(1, 1, 6, 14, kInk);
  l.rect(7, 1, 12, 14, kInk);
  l.rect(2, 2, 5, 13, kGold);
  l.rect(8, 2, 11, 13, kGold);
  return l;
}

Layer editIcon() {
  Layer l(13, 15);
  l.capsule(3, 12, 10.5, 3.5, 2.3, kInk);
  l.capsule(3.6, 11.4, 9.9, 4.1, 1.2, kAmber);
  l.capsule(9.8, 4.2, 10.6, 3.4, 1.2, col(230, 120, 130));
  l.polygon({{0.5, 14.5}, {1.4, 10.6}, {4.4, 13.6}}, kInk);
  return l;
}

// ---- buttons and panels: opaque, bevelled ----

Layer bevelPanel(int w, int h, Col base, int bevel = 2) {
  Layer l(w, h);
  l.paint([&](int x, int y) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return darker(base, 0.55);
    const int d = std::min({x, y, w - 1 - x, h - 1 - y});
    if (d <= bevel) {
      const bool lit = (y == d && x < w - 1 - d) || (x == d && y < h - 1 - d);
      return lit ? lighter(base, 0.6) : darker(base, 0.18);
    }
    return mix(lighter(base, 0.15), base, static_cast<double>(y) / h);
  });
  return l;
}

Layer smallButton(bool hover) { return bevelPanel(60, 24, hover ? col(214, 232, 252) : kPanel); }

// lit: every bar of the scale lit (the game covers the bars above the volume with the
// unlit picture's).
Layer volumeIcon(bool music, bool lit) {
  Layer l = bevelPanel(90, 24, kPanel);
  if (music) {
    l.disc(10, 16, 3.4, kInk);
    l.disc(19, 14, 3.4, kInk);
    l.capsule(12.6, 16, 12.6, 5, 0.9, kInk);
    l.capsule(21.6, 14, 21.6, 4, 0.9, kInk);
    l.capsule(12.6, 5, 21.6, 4, 1.3, kInk);
  } else {
    l.polygon({{5, 9}, {9, 9}, {15, 4}, {15, 20}, {9, 15}, {5, 15}}, kInk);
    // Two sound waves in front of the speaker.
    for (const double r : {4.6, 8.0})
      l.cover([&](double x, double y) {
        const double d = std::hypot(x - 15, y - 12);
        return x > 16.5 && d >= r && d <= r + 1.3;
      }, kInk);
  }
  // A rising row of bars: the volume's scale; an unlit bar is a hollow, faint outline.
  for (int k = 0; k < kVolumeBars; ++k) {
    const int x = kVolumeBarLeft + kVolumeBarStep * k, top = 18 - 2 * k;
    l.rect(x, top, x + 6, 20, lit ? kInk : kPanelDark);
    l.rect(x + 1, top + 1, x + 5, 19, lit ? mix(col(110, 200, 120), kGold, k / 5.0) : kPanelLight);
  }
  return l;
}

Layer frame13() {
  Layer l(13, 13);
  l.paint([](int x, int y) {
    const int d = std::min({x, y, 12 - x, 12 - y});
    if (d == 0) return kInk;
    if (d == 1) return (x == 1 || y == 1) && x < 11 && y < 11 ? kPanelLight : kPanelDark;
    if (d == 2) return col(214, 206, 190);
    return col(236, 230, 216);
  });
  return l;
}

Layer paletteTexture() {
  Layer l(30, 30);
  l.paint([](int x, int y) {
    Col c = mix(col(236, 230, 216), col(246, 242, 232), tiledNoise(x, y, 10, 30, 83));
    if ((x + 2 * y) % 15 == 0) c = darker(c, 0.03);
    return c;
  });
  return l;
}

Layer playEditPicture(const std::filesystem::path& font) {
  Layer l(160, 60);
  l.paint([](int, int y) { return mix(col(246, 242, 232), col(230, 222, 204), y / 60.0); });
  // A toolbox.
  l.roundRect(8, 22, 56, 52, 3, kInk);
  l.roundRect(10, 24, 54, 50, 2, col(198, 72, 60));
  l.rect(10, 34, 54, 36, darker(col(198, 72, 60), 0.35));
  l.roundRect(22, 13, 42, 25, 3, kInk);
  l.roundRect(25, 16, 39, 25, 2, col(246, 242, 232));
  l.rect(28, 31, 36, 39, kInk);
  l.rect(29, 32, 35, 38, kGold);
  if (!font.empty()) {
    const Layer words[2] = {textLayer("your", font, 15), textLayer("parts", font, 15)};
    for (int k = 0; k < 2; ++k)
      for (int y = 0; y < words[k].height(); ++y)
        for (int x = 0; x < words[k].width(); ++x) l.put(64 + x, 8 + 20 * k + y, kInk, words[k].alpha(x, y));
  }
  return l;
}

// Shift and Alt badges, 8 x 8.
Layer badge(bool shift) {
  Layer l(8, 8);
  l.roundRect(0, 0, 8, 8, 1.6, kInk);
  if (shift) {
    l.polygon({{4, 1.2}, {7.2, 4.6}, {5.4, 4.6}, {5.4, 7}, {2.6, 7}, {2.6, 4.6}, {0.8, 4.6}}, kWhite);
  } else {
    pixelText(l, 2, 1, "A", kWhite);
  }
  return l;
}

// The settings panel's rows: plain, with an empty check box, and the slider's filled track.
Layer panelRows(bool hover) {
  Layer l(122, 78);
  const Col base = hover ? col(226, 236, 250) : kPanel;
  l.paint([&](int x, int y) {
    const int band = y / 26, yy = y % 26;
    Col c = mix(lighter(base, 0.4), base, yy / 26.0);
    if (yy == 25) c = darker(base, 0.12);
    if (yy == 0) c = lighter(base, 0.6);
    if (band == 2) {
      if (x == 121) return kInk;  // the slider's knob line
      c = mix(col(255, 196, 120), col(244, 150, 70), yy / 26.0);
      if (yy == 0) c = col(255, 222, 170);
    }
    return c;
  });
  // The check box round the tick's place (left + 12 .. 15, top + 11 .. 14).
  for (int y = 32; y <= 45; ++y)
    for (int x = 7; x <= 20; ++x) {
      const bool edge = x == 7 || x == 20 || y == 32 || y == 45;
      l.set(x, y, edge ? kInk : (x == 8 || y == 33 ? col(200, 204, 214) : kWhite));
    }
  return l;
}

Layer panelBorder() {
  Layer l(11, 11);
  l.paint([](int x, int y) {
    const int d = std::min({x, y, 10 - x, 10 - y});
    if (d == 0) return kInk;
    if (d == 1) return kPanelLight;
    if (d == 2) return kPanelDark;
    return kPanel;
  });
  return l;
}

}  // namespace

void makeScreenPictures(PictureWriter& out) {
  const std::filesystem::path bold = pictureFont(out.folder(), true);
  const std::filesystem::path plain = pictureFont(out.folder(), false);

  out.opaqueSlot(slot::kBackgroundEdit, backgroundTile(col(228, 238, 232), 1, 10, 0.035, false));
  out.opaqueSlot(slot::kBackgroundOther, backgroundTile(col(222, 232, 242), 2, 0, 0, true));
  out.opaqueSlot(slot::kBackgroundMapEdit, backgroundTile(col(220, 230, 244), 3, 10, 0.05, false));
  out.opaqueSlot(slot::kBackgroundComplete, backgroundTile(col(246, 236, 212), 4, 0, 0, true));
  out.opaqueSlot(slot::kBackgroundGame, backgroundTile(col(236, 236, 228), 5, 0, 0, true));

  out.opaqueSlot(slot::kLogo, titleLogo(bold));
  Surface picture, mask;
  introLogo(bold, picture, mask);
  out.save(picture, kIntroLogoFile);
  out.save(mask, kIntroLogoMaskFile);

  out.maskedSlots(slot::kClock, slot::kClock + 1, clockIcon());
  out.maskedSlots(slot::kSpeedArrow, slot::kSpeedArrow + 1, speedArrow());
  out.maskedSlots(slot::kEntities, slot::kEntities + 1, entitiesIcon());
  out.maskedSlots(slot::kEfficiency, slot::kEfficiency + 1, efficiencyIcon());
  out.maskedSlots(slot::kEditIcon, slot::kEditIcon + 1, editIcon());
  out.maskedSlots(slot::kPauseIcon, slot::kPauseIcon + 1, pauseIcon());
  out.maskedSlots(slot::kShiftBadge, slot::kShiftBadge + 1, badge(true));
  out.maskedSlots(slot::kAltBadge, slot::kAltBadge + 1, badge(false));

  for (int k = 0; k < 2; ++k) {
    out.save(smallButton(k == 1).opaque(), kSmallButtonFile[k]);
    out.save(volumeIcon(k == 1, true).opaque(), kVolumeFile[k]);
    out.save(volumeIcon(k == 1, false).opaque(), kVolumeUnlitFile[k]);
    out.save(panelRows(k == 1).opaque(), kPanelRowFile[k]);
  }
  out.save(frame13().opaque(), kMaterialsMenuFile[0]);
  out.save(paletteTexture().opaque(), kMaterialsMenuFile[1]);
  out.save(playEditPicture(plain).opaque(), kMaterialsMenuFile[2]);
  out.save(panelBorder().opaque(), kPanelBorderFile);
}

}  // namespace fizz::gen
