// The control toolkit's pictures: the boxes cut in nine (buttons, panels, text fields, the
// menu bar and its drop-downs, the slider's groove, the menu column's items) and the small
// pictures drawn as they are (check boxes, the slider's knob, arrows, the check mark, the
// "RECORD" box and the main menu's title).
//
// Every picture is saved opaque: the pixels outside its rounded outline are the key colour,
// and the toolkit copies it with that colour left out. A box cut in nine is painted from
// its outline inwards, so each ring keeps one colour all along a straight edge and a
// stretched edge looks as the short one did; the face inside is flat or shaded gently from
// top to bottom.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "ui/ui_pictures.h"

namespace fizz::gen {

using namespace palette;

namespace {

// What the half-covered pixels of a rounded outline are blended with: the light screens
// the controls stand on.
constexpr Col kFringe = col(232, 234, 238);

}  // namespace

Surface keyedPicture(const Layer& l) {
  Surface s(l.width(), l.height(), uipic::kKey);
  for (int y = 0; y < l.height(); ++y)
    for (int x = 0; x < l.width(); ++x) {
      const double a = l.alpha(x, y);
      if (a >= 0.3) s.setPixel(x, y, toRgb(mix(kFringe, l.colour(x, y), a)));
    }
  return s;
}

Layer raisedBox(int w, int h, double r, const Raised& s) {
  Layer l(w, h);
  paintBox(l, RoundBox{0, 0, static_cast<double>(w), static_cast<double>(h), r}, [&](BoxPoint p, double y) {
    if (p.depth < 1) return s.outline;
    if (p.depth < 2) return mix(s.shade, s.light, p.lit);
    const Col face = mix(s.top, s.bottom, std::clamp((y - 2) / (h - 4), 0.0, 1.0));
    // The shaded side is two pixels deep: the box stands up from the screen.
    if (p.depth < 3 - p.lit) return mix(s.shade, face, 0.45);
    if (s.glowing && p.depth < 4) return mix(s.glow, face, (p.depth - 2) / 2);
    return face;
  });
  return l;
}

Raised plainRaised() {
  return {kInk, kPanelLight, kPanelDark, lighter(kPanel, 0.6), darker(kPanel, 0.04)};
}

Raised hoverRaised() {
  return {kInk, col(255, 253, 242), kAmber, col(255, 250, 232), col(255, 228, 166), kAmberLight, true};
}

namespace {

Layer button(bool hover) {
  const uipic::NineSlice& n = uipic::kButton[hover ? 1 : 0];
  return raisedBox(n.width, n.height, 5, hover ? hoverRaised() : plainRaised());
}

// A panel: a rounded, raised frame a few pixels wide round a flat, light face, with a
// fine sunken line where the frame meets the face.
Layer panel() {
  const uipic::NineSlice& n = uipic::kPanel;
  Layer l(n.width, n.height);
  const Col frame = mix(kPanel, kPanelDark, 0.3);
  paintBox(l, RoundBox{0, 0, static_cast<double>(n.width), static_cast<double>(n.height), 8}, [&](BoxPoint p, double y) {
    if (p.depth < 1) return kInk;
    if (p.depth < 2) return mix(kPanelDark, kPanelLight, p.lit);
    if (p.depth < 5) return mix(darker(frame, 0.05), lighter(frame, 0.2), p.lit);
    if (p.depth < 6) return mix(kPanelLight, darker(kPanelDark, 0.08), p.lit);
    return mix(lighter(kPanel, 0.5), kPanel, std::clamp((y - 6) / (n.height - 12), 0.0, 1.0));
  });
  return l;
}

// ---- sunken boxes: the shadow falls inside the top and left edges ----

// A white field in a soft ink outline; the shade inside its top and left edges.
Layer field() {
  const uipic::NineSlice& n = uipic::kField;
  Layer l(n.width, n.height);
  const Col outline = mix(kInk, kPanelDark, 0.3);
  paintBox(l, RoundBox{0, 0, static_cast<double>(n.width), static_cast<double>(n.height), 2.5}, [&](BoxPoint p, double) {
    if (p.depth < 1) return outline;
    if (p.depth < 2) return mix(kWhite, col(196, 201, 212), p.lit);
    if (p.depth < 3) return mix(kWhite, col(230, 233, 239), p.lit);
    return kWhite;
  });
  return l;
}

// The slider's groove: a rounded trough lying across the middle of the picture.
Layer sliderTrack() {
  const uipic::NineSlice& n = uipic::kSliderTrack;
  Layer l(n.width, n.height);
  const Col outline = mix(kInk, kPanelDark, 0.3);
  const Col top = col(184, 190, 202), bottom = col(214, 218, 226);
  const double y0 = 2, y1 = n.height - 2;
  paintBox(l, RoundBox{0, y0, static_cast<double>(n.width), y1, 5}, [&](BoxPoint p, double y) {
    if (p.depth < 1) return outline;
    const Col face = mix(top, bottom, std::clamp((y - y0 - 1) / (y1 - y0 - 2), 0.0, 1.0));
    if (p.depth < 2) return mix(lighter(face, 0.55), darker(face, 0.22), p.lit);
    if (p.depth < 3) return mix(face, darker(face, 0.1), p.lit);
    return face;
  });
  return l;
}

// ---- flat boxes ----

// A strip along the top of the window: light at the top, a dark line along its foot.
Layer menuBar() {
  const uipic::NineSlice& n = uipic::kMenuBar;
  Layer l(n.width, n.height);
  const int h = n.height;
  l.paint([&](int, int y) {
    if (y == 0) return kPanelLight;
    if (y == h - 1) return mix(kInk, kPanelDark, 0.45);
    if (y == h - 2) return kPanelDark;
    return mix(lighter(kPanel, 0.5), darker(kPanel, 0.03), (y - 1.0) / (h - 3));
  });
  return l;
}

// A drop-down's background: a near-white sheet in ink, lit on its top and left edges.
Layer menuPopup() {
  const uipic::NineSlice& n = uipic::kMenuPopup;
  Layer l(n.width, n.height);
  paintBox(l, RoundBox{0, 0, static_cast<double>(n.width), static_cast<double>(n.height), 3}, [&](BoxPoint p, double) {
    if (p.depth < 1) return kInk;
    if (p.depth < 2) return mix(mix(kPanel, kPanelDark, 0.3), kWhite, p.lit);
    return kPanelLight;
  });
  return l;
}

// The menu column's items: a pale pill with a soft outline, as if the screen showed
// through it; the hovered one bright amber in ink.
Layer columnItem(bool hover) {
  const uipic::NineSlice& n = uipic::kMenuColumn[hover ? 1 : 0];
  if (hover)
    return raisedBox(n.width, n.height, 9, Raised{kInk, col(255, 246, 214), kAmberDark, col(255, 226, 130), kAmber});
  Layer l(n.width, n.height);
  const Col outline = mix(kInk, kPanelDark, 0.55);
  paintBox(l, RoundBox{0, 0, static_cast<double>(n.width), static_cast<double>(n.height), 9}, [&](BoxPoint p, double y) {
    if (p.depth < 1) return outline;
    if (p.depth < 2) return mix(col(214, 222, 234), kWhite, p.lit);
    return mix(col(246, 249, 253), col(222, 230, 242), std::clamp((y - 2) / (n.height - 4), 0.0, 1.0));
  });
  return l;
}

// ---- small pictures ----

// A white, sunken check box; checked, a green tick in it.
Layer checkBox(bool checked) {
  Layer l(20, 20);
  paintBox(l, RoundBox{0, 0, 20, 20, 3}, [&](BoxPoint p, double) {
    if (p.depth < 1) return kInk;
    if (p.depth < 2) return mix(kWhite, col(196, 201, 212), p.lit);
    if (p.depth < 3) return mix(kWhite, col(230, 233, 239), p.lit);
    return kWhite;
  });
  if (checked) {
    const Points pts = {{5.2, 10.2}, {8.6, 13.8}, {14.8, 6.0}};
    strokePath(l, pts, 2.5, kInk);
    strokePath(l, pts, 1.5, kGreen);
  }
  return l;
}

// The slider's knob: a raised rounded block with three grip lines across its middle.
Layer sliderThumb() {
  Layer l = raisedBox(14, 24, 4, plainRaised());
  for (const int y : {9, 12, 15}) {
    l.rect(4, y - 1, 10, y, kPanelDark);
    l.rect(4, y, 10, y + 1, kPanelLight);
  }
  return l;
}

// A small raised button with an ink arrow pointing left or right.
Layer arrowButton(bool right) {
  Layer l = raisedBox(16, 16, 3, plainRaised());
  const auto px = [&](double x) { return right ? 16 - x : x; };
  l.polygon({{px(5), 8}, {px(10.5), 3.5}, {px(10.5), 12.5}}, kInk);
  return l;
}

Layer dropArrow() {
  Layer l(12, 8);
  l.polygon({{1.5, 1.5}, {10.5, 1.5}, {6, 7}}, kInk);
  return l;
}

Layer checkMark() {
  Layer l(12, 12);
  strokePath(l, {{1.8, 6.6}, {4.6, 9.6}, {10.4, 2.4}}, 1.3, kInk);
  return l;
}

// "RECORD" in white on a small red box, a check square on its left; on, the box glows a
// little brighter and the square holds a tick.
Layer recordBox(bool on, const std::filesystem::path& font) {
  constexpr int kH = 16;
  Layer l(86, kH);
  const Col top = on ? col(246, 104, 88) : col(228, 80, 70), bottom = on ? col(206, 56, 48) : col(184, 44, 40);
  l.blit(raisedBox(86, kH, 4, Raised{kInk, kTrampLight, kTrampDark, top, bottom}), 0, 0);
  // The check square.
  paintBox(l, RoundBox{3, 2, 15, 14, 1.5}, [&](BoxPoint p, double) {
    if (p.depth < 1) return kInk;
    if (p.depth < 2) return mix(kWhite, col(200, 204, 214), p.lit);
    return kWhite;
  });
  if (on) strokePath(l, {{5.2, 8.2}, {7.8, 11.0}, {12.6, 4.6}}, 1.1, kInk);
  // The word, with a dark red shadow under it.
  const int left = 18, right = 82;
  const Layer word = fittedText("RECORD", font, 10, right - left + 4);
  const int x = left + (right - left - word.width()) / 2, y = (kH - word.height()) / 2;
  l.paintCoverage(word, x + 1, y + 1, kTrampDark, font.empty() ? 1.0 : 0.8);
  l.paintCoverage(word, x, y, kWhite);
  return l;
}

}  // namespace

void makeUiPictures(PictureWriter& out) {
  const std::filesystem::path bold = pictureFont(out.folder(), true);

  for (int k = 0; k < 2; ++k) {
    out.save(keyedPicture(button(k == 1)), uipic::kButton[k].file);
    out.save(keyedPicture(columnItem(k == 1)), uipic::kMenuColumn[k].file);
    out.save(keyedPicture(checkBox(k == 1)), uipic::kCheck[k]);
    out.save(keyedPicture(arrowButton(k == 1)), uipic::kArrow[k]);
    out.save(keyedPicture(recordBox(k == 1, bold)), uipic::kRecord[k]);
  }
  out.save(keyedPicture(panel()), uipic::kPanel.file);
  out.save(keyedPicture(field()), uipic::kField.file);
  out.save(keyedPicture(menuBar()), uipic::kMenuBar.file);
  out.save(keyedPicture(menuPopup()), uipic::kMenuPopup.file);
  out.save(keyedPicture(sliderTrack()), uipic::kSliderTrack.file);
  out.save(keyedPicture(sliderThumb()), uipic::kSliderThumb);
  out.save(keyedPicture(dropArrow()), uipic::kDropArrow);
  out.save(keyedPicture(checkMark()), uipic::kCheckMark);
  out.save(keyedPicture(colouredLogo(bold, 300, 90, 44)), uipic::kMenuTitle);
}

}  // namespace fizz::gen
